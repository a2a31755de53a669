/*
 * Holds the two sides of the card and the side shown on the canvas, and tells listeners what
 * happened: changed() for edits in place, replaced() after both sides are swapped for new cards,
 * and sideShown() after only the shown side switched.
 */
#include "designer/model/CardDocument.h"

namespace tessaly {

CardDocument::CardDocument(QSize size, QObject *parent)
    : QObject(parent), front_(std::make_unique<Card>(size)), back_(std::make_unique<Card>(size))
{
    setObjectName(QStringLiteral("CardDocument"));
}

CardDocument::~CardDocument() = default;

void CardDocument::replace(std::unique_ptr<Card> card, std::unique_ptr<Card> back)
{
    if (!card)
        card = std::make_unique<Card>();
    if (!back)
        back = std::make_unique<Card>(card->size());
    // The old cards stay in these locals until the function returns, so they outlive every
    // listener of replaced() emitted below.
    std::unique_ptr<Card> oldFront = std::exchange(front_, std::move(card));
    std::unique_ptr<Card> oldBack = std::exchange(back_, std::move(back));
    side_ = CardSide::Front;
    emit replaced();
}

const Card *CardDocument::printedBack() const { return back_->count() > 0 ? back_.get() : nullptr; }

void CardDocument::showSide(CardSide side)
{
    if (side == side_)
        return;
    side_ = side;
    emit sideShown();
}

void CardDocument::notifyChanged() { emit changed(); }

void CardDocument::notifyChangedNotAStep()
{
    NotAStep guard(*this);
    emit changed();
}

}  // namespace tessaly
