#pragma once
#include "contacts/binding/FieldBinding.h"
#include "designer/qrcode/QrCode.h"

namespace tessaly {
class Card;
class QrPrefetch;

// How bound codes follow the contact: on the designer's card a vCard that does not fit keeps the
// last good code (the panel says why); on a card copied for one contact of a merge, which is only
// drawn, the picture is not recorded again and such a code is left blank, so that no card carries
// another contact's vCard.
enum class CodeRefresh { Designer, Merge };

// Every code element of one side of a card that holds the contact's vCard gets the vCard of the
// fields, as bound texts get their texts. Without any contact field (no entry shown) a code keeps
// what it has. Returns how many codes changed.
// With `prefetch`, the symbols come from there.
int RefreshBoundCodes(Card &card, const ContactFieldTexts &fields, CodeRefresh mode = CodeRefresh::Designer,
                      QrPrefetch *prefetch = nullptr);

// Whether the side has a code that follows the contact.
bool hasBoundCodes(const Card &card);
// Asks `prefetch` to encode ahead what RefreshBoundCodes will need for these fields.
void prefetchBoundCodes(const Card &card, const ContactFieldTexts &fields, QrPrefetch &prefetch);

// The fault a code element's vCard meets for these fields at its present size (None when it fits
// or holds no vCard).
QrFault boundCodeFault(const TKImage &image, const ContactFieldTexts &fields);
}  // namespace tessaly
