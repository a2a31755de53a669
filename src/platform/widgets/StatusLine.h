#pragma once
#include <QLabel>
#include <QTimer>

namespace tessaly {
// A line at the foot of a window that says for a few seconds what was just done (a file
// written, a job handed to the printer) and then clears itself.
class StatusLine : public QLabel {
    Q_OBJECT
public:
    static constexpr int kShownMs = 5000;

    explicit StatusLine(QWidget *parent = nullptr);

    void showMessage(const QString &text, int ms = kShownMs);
    void clearMessage();

    // A file's size for a message: "512 B", "45 KB", below ten megabytes in kilobytes, above
    // in whole megabytes.
    static QString sizeText(qint64 bytes);

private:
    QTimer timer_;
};
}  // namespace tessaly
