#pragma once
#include <QAbstractSpinBox>

namespace tessaly {
// An integer field with up/down arrows and no bounds. Any text may be typed; text that is not
// an integer counts as 0, so a half-typed number never blocks the user.
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget *parent = nullptr);

    int value() const;
    void setValue(int value);
    void stepBy(int steps) override;

signals:
    // The text changed, by typing, by the arrows or by setValue.
    void changed();
    // The field or its arrows were clicked.
    void clicked();

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    StepEnabled stepEnabled() const override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
}  // namespace tessaly
