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
    if (card_)
        drawCard(p, *card_, QRectF(0, 0, card_->width(), card_->height()));
}

}  // namespace tessaly
