#pragma once
#include "contacts/binding/FieldBinding.h"
#include "designer/qrcode/QrCode.h"

namespace tessaly {
class Card;
class QrPrefetch;

// How bound codes follow the contact: on the designer's card the picture is recorded again; a
// card copied for one contact of a merge is only drawn, so its picture is left. Either way a
// vCard that does not fit leaves the code blank (the designer's panel says why), so that no card
// carries another contact's vCard beside its texts.
enum class CodeRefresh { Designer, Merge };

// Every code element of one side of a card that holds the contact's vCard gets the vCard of the
// fields, as bound texts get their texts. On the designer's card, without any contact field (no
// entry shown) a code keeps what it has; in a merge an entry whose vCard is empty gets a blank
// code. A code left blank keeps the vCard that did not fit as its `refused` bytes. Returns how
// many codes changed. With `prefetch`, the symbols come from there.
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
