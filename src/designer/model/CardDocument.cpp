#include "designer/model/CardDocument.h"

namespace tessaly {

CardDocument::CardDocument(QSize size, QObject *parent) : QObject(parent), card_(std::make_unique<Card>(size))
{
    setObjectName(QStringLiteral("CardDocument"));
}

CardDocument::~CardDocument() = default;

void CardDocument::replace(std::unique_ptr<Card> card)
{
    if (!card)
        card = std::make_unique<Card>();
    std::unique_ptr<Card> old = std::exchange(card_, std::move(card));
    emit replaced();
}

void CardDocument::notifyChanged() { emit changed(); }

void CardDocument::notifyChangedNotAStep()
{
    NotAStep guard(*this);
    emit changed();
}

}  // namespace tessaly
