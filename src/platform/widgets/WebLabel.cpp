#include "platform/widgets/WebLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace tessaly {
WebLabel::WebLabel(QWidget *parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    // Link colour of the palette, so every skin shows it readably.
    setForegroundRole(QPalette::Link);
    // Its caption and address come from language strings, not from a key of its own.
    setProperty("translatable", false);
}

bool WebLabel::isOpenableUrl(const QString &url)
{
    const QUrl u = QUrl::fromUserInput(url.trimmed());
    const QString scheme = u.scheme().toLower();
    if (!u.isValid())
        return false;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return u.host().contains(QLatin1Char('.'));  // a real host, not a stray word
    return scheme == QLatin1String("mailto") && !u.path().isEmpty();
}

void WebLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    emit clicked();
    if (isOpenableUrl(url_))
        QDesktopServices::openUrl(QUrl::fromUserInput(url_.trimmed()));
}
}  // namespace tessaly
