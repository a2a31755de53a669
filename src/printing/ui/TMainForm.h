#pragma once
#include <QWidget>

namespace tessaly {
class TMainForm : public QWidget {
    Q_OBJECT
public:
    explicit TMainForm(const QString &programDir, QWidget *parent = nullptr);

private:
    QString programDir_;
};
}  // namespace tessaly
