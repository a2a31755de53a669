#pragma once
#include "contacts/exchange/ContactTexts.h"

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace tessaly {
// Reads every card of a vCard 2.1, 3.0 or 4.0 file (UTF-8 unless a property names its charset;
// folded lines; quoted-printable and backslash-escaped values) into entries of one kind:
//   person:  FN (else N) -> 1, TITLE -> 2, TEL work/voice/untyped -> 3, TEL cell -> 4,
//            EMAIL -> 5, URL -> 6, NOTE -> 7;
//   company: ORG (else FN) -> 1, ADR street -> 2, ADR postcode + locality -> 3, TEL -> 4,
//            EMAIL -> 5, URL -> 6, NOTE -> 7.
// The first property of each kind counts. A card whose END line is missing ends where the next
// card begins (or at the file's end) and is read as far as it goes; a BEGIN right after an
// empty AGENT line starts the agent's card inside it (vCard 2.1), which is not an entry.
// Throws IoError when the bytes hold no card at all.
ReadEntries readVCardEntries(QByteArrayView bytes, ContactKind kind);
std::vector<ContactTexts> readVCards(QByteArrayView bytes, ContactKind kind);

// Writes the entries as vCard 4.0 in UTF-8 with the same mapping, lines folded at 75 octets.
// Empty fields are left out.
QByteArray writeVCards(const std::vector<ContactTexts> &entries, ContactKind kind);
}  // namespace tessaly
