/*
 * Shows a plain-text message and clears it when a single-shot timer fires; each new message
 * restarts the timer, so it gets its full time.
 */
#include "platform/widgets/StatusLine.h"

namespace tessaly {
StatusLine::StatusLine(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &StatusLine::clearMessage);
}

void StatusLine::showMessage(const QString &text, int ms)
{
    setText(text);
    setToolTip(text);  // a long file name may be cut off by the window's edge
    timer_.start(ms);
}

void StatusLine::clearMessage()
{
    timer_.stop();
    clear();
    setToolTip(QString());
}

QString StatusLine::sizeText(qint64 bytes)
{
    constexpr qint64 kKilo = 1024, kMega = kKilo * kKilo;
    if (bytes < kKilo)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 10 * kMega)
        return QStringLiteral("%1 KB").arg((bytes + kKilo / 2) / kKilo);
    return QStringLiteral("%1 MB").arg((bytes + kMega / 2) / kMega);
}
}  // namespace tessaly
