#pragma once
#include <QPointer>
#include <QWidget>

#include <QLineEdit>
class QToolButton;

namespace tessaly {
// The up/down arrows beside a number field: each press moves the position by the increment
// within the range and writes the new number into the associated field, which then runs its
// own change handler as if the user had typed it. The field stays a separate control with its
// own name, so the pair behaves as two controls, as the windows expect.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget *parent = nullptr);

    void setRange(int min, int max);
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    void setIncrement(int step) { step_ = step; }
    int increment() const { return step_; }
    int position() const { return pos_; }
    void setPosition(int pos);

    // Binds the arrows to a field; the field takes the present position at once.
    void associate(QLineEdit *edit);
    QLineEdit *associate() const { return edit_; }

    // What one press on an arrow does (public so tests and keyboard handlers can use it).
    void stepBy(int steps);

signals:
    void positionChanged(int position);

private:
    int min_ = 0, max_ = 100, step_ = 1, pos_ = 0;
    QPointer<QLineEdit> edit_;
    QToolButton *up_, *down_;
};
}  // namespace tessaly
