#include "designer/canvas/CardCanvas.h"

#include "designer/model/Card.h"
#include "designer/render/CardPainter.h"

#include <QPainter>

namespace tessaly {

CardCanvas::CardCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ScrollBox1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kCard90x50Fresh);
}

void CardCanvas::setCard(Card *card)
{
    card_ = card;
    cardChanged();
}

void CardCanvas::cardChanged()
{
    if (card_ && size() != card_->size())
        resize(card_->size());
    update();
}

void CardCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!card_)
        return;
    drawCard(p, *card_, QRectF(0, 0, card_->width(), card_->height()));
    // A text that shows nothing would be lost on the card: the designer frames where it lies,
    // on the screen only (the card's own drawing, which every output uses, has no frame).
    p.setPen(QPen(QColor(128, 128, 128), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    for (const Element *e : card_->stacking())
        if (e->visible && e->kind() == ElementKind::Label && showsNoText(static_cast<const TKLabel &>(*e)))
            p.drawRect(pressBox(*e, card_->size()).adjusted(0, 0, -1, -1));
}

}  // namespace tessaly
