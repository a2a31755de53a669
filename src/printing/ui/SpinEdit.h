#pragma once
#include <QAbstractSpinBox>

namespace tessaly {
// An integer field with up/down arrows and no bounds other than an int's. Only a whole number
// can be typed (a leading minus included); while the text is half-typed ("" or "-") the field
// keeps the last whole number it showed, and it shows that number again when editing ends.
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
    void fixup(QString &input) const override;
    StepEnabled stepEnabled() const override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int last_ = 0;
};
}  // namespace tessaly
