#pragma once
#include <QWidget>

namespace tessaly {
class TForm11 : public QWidget {
    Q_OBJECT
public:
    explicit TForm11(const QString &programDir, QWidget *parent = nullptr);

private:
    QString programDir_;
};
}  // namespace tessaly
