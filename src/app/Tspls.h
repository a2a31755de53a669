#pragma once
#include "platform/widgets/ProgressBar.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace tessaly {
// The splash window "spls": a picture, the version, and a progress bar that start-up fills to
// 100 of 150 while it creates the windows; once the event loop runs, the timer counts the
// rest and the splash hides itself at 150.
class Tspls : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarMaximum = 150;
    static constexpr int kRampSteps = 200000;

    explicit Tspls(QWidget *parent = nullptr);

    // Moves the bar from k to k + 20 in 200,001 steps without processing any events; the bar
    // repaints itself only when what it shows changes.
    void ramp(int from);
    // The bar value of ramp step i (0..200000) from k: i / 10000 + k, halves to even.
    static int rampValue(int from, int step);

    QLabel *Image1;
    ProgressBar *pgb1;
    QLabel *Label1;
    QTimer *Timer1;

public slots:
    void Timer1Timer();

private:
    void pgb1Done();
};
}  // namespace tessaly
