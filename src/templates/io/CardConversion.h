#pragma once
#include "designer/model/Card.h"

#include <QString>

#include <memory>

namespace tessaly {

inline const QString kFormat90x50 = QStringLiteral("90 x 50");
inline const QString kFormat85x54 = QStringLiteral("85 x 54");

// Brings a card read from a template to the canvas geometry of its format, told by its width:
// 340 is "90 x 50" (a card saved from the fresh 340 x 189 canvas grows to 192, and its
// full-height shapes, pictures and background with it), 321 is "85 x 54"; other widths stay.
void normaliseCard(Card &card);

// Converts a normalised card to the other format when the target differs from the card's own
// ("90 x 50" or "85 x 54"): the canvas takes the target geometry; elements that reach beyond
// the new canvas, or touch the old right edge, move by fixed amounts; full-size ones stretch.
// Returns false when nothing was converted.
bool convertCard(Card &card, const QString &cardFormat);

// A card with no elements on the canvas of a format as a template of that format opens:
// "85 x 54" is 321 x 204 at 243, 65; anything else "90 x 50", 340 x 192 at 233, 73.
std::unique_ptr<Card> blankCard(const QString &cardFormat);

}  // namespace tessaly
