#pragma once
#include <QWidget>

namespace tessaly {
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(const QString &programDir, QWidget *parent = nullptr);

private:
    QString programDir_;
};
}  // namespace tessaly
