#pragma once
#include "designer/model/Elements.h"

#include <QString>
#include <array>

namespace tessaly {
class Card;

// The texts of the fourteen bindable contact fields, in field-number order: index 0 is field 1
// (the personal name), index 7 is field 8 (the company name).
using ContactFieldTexts = std::array<QString, TKLabel::kContactFieldCount>;

// Whether the side of the contact panel that holds the field shows an entry: its name field
// holds text (every entry has a name; an empty list, or an entry being added before its name
// is typed, shows none).
bool showsEntry(const ContactFieldTexts &fields, int field);

// Gives a bound text element a new text, laid out from its anchor: a left-aligned text keeps
// the left edge it had when it was placed or bound, a right-aligned one its right edge, and a
// centred one its centre (the halved width change truncating towards zero). The element is then
// fitted into the canvas, also when the text did not change; the anchor stays where it was.
void setBoundText(const Card &card, TKLabel &label, const QString &text);

// Applies a bound element's field to it: when the element is bound to a field 1..14, takes that
// field's text and the field's side shows an entry, its text becomes its pattern filled with the
// field's text. Without an entry the element keeps the text it has. Returns whether it was
// applied.
bool applyFieldText(const Card &card, TKLabel &label, const ContactFieldTexts &fields);

// Every text element of the card, in ownership order, that is bound and takes its field's text
// gets that text; all fourteen fields are applied each time. Returns how many were applied.
int RefreshBoundTexts(Card &card, const ContactFieldTexts &fields);

// Patterns. A stored pattern marks the value's place by the field's name in the program's own
// language ("tel. {Telefon}"), so a template means the same under every interface language;
// the text panel shows and takes the interface's name for it instead.

// The field's name in stored patterns: its caption on the contact panel without the colon.
QString fieldName(int field);
// "{name}".
QString placeholder(const QString &name);
// Whether the pattern marks a place for the value of the field.
bool hasPlace(const QString &pattern, int field);
// What a text with the pattern shows for the value: the pattern with the value in each of its
// places, the bare value when the pattern marks no place of the field; nothing for an empty
// value (the words around a value do not stand alone).
QString fillPattern(const QString &pattern, int field, const QString &value);
// The pattern of an element being bound to the field, `fields` holding the contact panel's
// texts. A text that shows its old field's value keeps only its pattern's words, the new field
// in the old one's place (none when the value was the whole text). Any other text keeps its
// own words: a place written into it
// ("{name}", by the stored or the shown name), else the new field's value in it, else the old
// field's value in it, becomes the place; a text holding none of these gets the place at
// `cursor` (the text panel's cursor, -1 for none) or at its end. Empty when the place is the
// whole text.
QString patternWhenBound(const TKLabel &label, int field, const ContactFieldTexts &fields,
                         const QString &shownName = QString(), qsizetype cursor = -1);
// The pattern as the text panel shows it, the place named `shownName`.
QString patternShown(const TKLabel &label, const QString &shownName);
// Text typed into the text panel for an element that takes its field's text. When it marks the
// value's place (by `shownName` or by the stored name) it is the element's new pattern, and the
// element shows the pattern filled while the field's side shows an entry; otherwise the element
// has no pattern. Either way, without an entry, or without a place, it shows what was typed.
struct TypedText {
    QString pattern;
    QString text;
};
TypedText patternTyped(const QString &typed, int field, const QString &shownName, const ContactFieldTexts &fields);
}  // namespace tessaly
