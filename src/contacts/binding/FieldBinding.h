#pragma once
#include "designer/model/Elements.h"

#include <QString>
#include <array>

namespace tessaly {
class Card;

// The texts of the fourteen bindable contact fields, in field-number order: index 0 is field 1
// (the personal name), index 7 is field 8 (the company name).
using ContactFieldTexts = std::array<QString, TKLabel::kContactFieldCount>;

// Gives a text element a new text. A centred text keeps its centre as far as the halving of the
// width change allows (truncating towards zero); the element is then fitted into the canvas,
// also when the text did not change.
void setBoundText(const Card &card, TKLabel &label, const QString &text);

// Applies a bound element's field to it: when the element is bound to a field 1..14 and takes
// that field's text, its text becomes the field's text. Returns whether it was applied.
bool applyFieldText(const Card &card, TKLabel &label, const ContactFieldTexts &fields);

// Every text element of the card, in ownership order, that is bound and takes its field's text
// gets that text; all fourteen fields are applied each time. Returns how many were applied.
int RefreshBoundTexts(Card &card, const ContactFieldTexts &fields);
}  // namespace tessaly
