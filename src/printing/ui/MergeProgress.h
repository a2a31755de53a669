#pragma once
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tessaly {
// The progress of a long job: a bar and a cancel button in a small modal window that stays in
// front while the pages are made. The job calls step() after each page; the window then takes
// the user's input, so the cancel button and the repainting of the windows work meanwhile.
class MergeProgress : public QWidget {
    Q_OBJECT
public:
    // Jobs of more pages than this show the window.
    static constexpr int kShownAbove = 3;

    explicit MergeProgress(QWidget *parent);

    // A job of `total` pages begins; the window shows when the job is long enough.
    void start(int total);
    // `done` pages are made. False once the user has cancelled.
    bool step(int done);
    void finish();
    bool cancelled() const { return cancelled_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *postepLabel_;
    QProgressBar *postep_;
    QPushButton *przerwij_;
    bool cancelled_ = false;
};
}  // namespace tessaly
