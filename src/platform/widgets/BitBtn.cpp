/*
 * Draws a push button whose bevel comes from the current style, with the glyph and caption painted
 * over it by the button itself. The glyph is kept as a pixmap and greyed only at paint time, when
 * the button is a toggle that is off or is disabled. The on and off state never changes by itself:
 * setOn is the only way in, and each setter calls update() so the next paint shows the change.
 */
#include "platform/widgets/BitBtn.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>

namespace tessaly {
BitBtn::BitBtn(QWidget *parent) : QPushButton(parent)
{
    // Keyboard tab only, so clicking the button does not move focus away from another widget.
    setFocusPolicy(Qt::TabFocus);
}

BitBtn::BitBtn(Glyph glyph, const QString &caption, QWidget *parent) : BitBtn(parent)
{
    setText(caption);
    setGlyph(glyph);
}

void BitBtn::setGlyph(Glyph glyph)
{
    setGlyphPixmap(glyphPixmap(glyph));
}

void BitBtn::setGlyphPixmap(const QPixmap &pixmap)
{
    glyph_ = pixmap;
    update();
}

void BitBtn::setToggle(bool toggle)
{
    toggle_ = toggle;
    update();
}

void BitBtn::setOn(bool on)
{
    // An unchanged state skips the repaint.
    if (on_ == on)
        return;
    on_ = on;
    update();
}

QSize BitBtn::sizeHint() const
{
    // An empty caption is measured as "X", so a button with only a glyph still gets one text
    // line's height; a 60-pixel caption with a glyph gives 60 + 20 + 12 = 92 wide.
    const QString caption = text().isEmpty() ? QStringLiteral("X") : text();
    const QSize t = fontMetrics().size(Qt::TextShowMnemonic, caption);
    return QSize(t.width() + (glyph_.isNull() ? 0 : 20) + 12, qMax(t.height(), 16) + 8);
}

void BitBtn::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // Text and icon are cleared so the style draws only the bevel; everything inside it is painted
    // below.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);

    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    // State_On also counts, so a checked button's content shifts one pixel down and right like a
    // pressed one.
    const bool sunken = opt.state & (QStyle::State_Sunken | QStyle::State_On);
    const QPoint shift = sunken ? QPoint(1, 1) : QPoint(0, 0);
    QPixmap pm = glyph_;
    if (!pm.isNull() && ((toggle_ && !on_) || !isEnabled()))
        pm = greyedPixmap(pm);
    const QSize pmSize = pm.isNull() ? QSize() : pm.deviceIndependentSize().toSize();

    const QString caption = text();
    if (caption.isEmpty()) {
        if (!pm.isNull())
            p.drawPixmap(QRect(QPoint(), pmSize).translated(area.center() - QPoint(pmSize.width() / 2, pmSize.height() / 2) + shift), pm);
        return;
    }

    // Lay the caption out in the room beside the glyph, up to two lines.
    const int gap = pm.isNull() ? 0 : 4;
    // With an 80-pixel contents area and a 16-pixel glyph, the text gets 80 - 16 - 4 = 60 pixels
    // and wraps past that.
    const int textRoom = qMax(10, area.width() - pmSize.width() - gap);
    const QFontMetrics fm = fontMetrics();
    // The 1000-pixel height only gives wrapping room; just the measured width is used.
    const QRect one = fm.boundingRect(QRect(0, 0, textRoom, 1000), Qt::TextWordWrap | Qt::AlignCenter, caption);
    const int textWidth = qMin(textRoom, one.width());
    const int blockWidth = pmSize.width() + gap + textWidth;
    const int left = area.left() + (area.width() - blockWidth) / 2;
    if (!pm.isNull())
        p.drawPixmap(QRect(QPoint(left, area.center().y() - pmSize.height() / 2 + 1) + shift, pmSize), pm);
    const QRect textRect(QPoint(left + pmSize.width() + gap, area.top()) + shift, QSize(textWidth, area.height()));
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, caption);
}
}  // namespace tessaly
