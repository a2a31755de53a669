#pragma once
#include "contacts/binding/FieldBinding.h"
#include "printing/merge/MergeReport.h"

#include <memory>

namespace tessaly {
class Card;
class QrPrefetch;

// One side of a card filled for one entry, as its cell shows it, and what it cannot show right.
struct FilledCard {
    std::unique_ptr<Card> card;
    QList<MergeFinding> findings;
};

// A copy of `side` whose bound texts and codes hold the fields (see RefreshBoundTexts and
// RefreshBoundCodes); with `check`, the findings of the copy for `contact`. The side given is
// never touched. With `codes`, symbols come from there.
FilledCard fillCard(const Card &side, const ContactFieldTexts &fields, const QString &contact, QrPrefetch *codes,
                    bool check);

// What a card cannot show as designed: texts that cross its edge, characters no installed font
// has, codes left blank. `contact` names the card's contact in the findings (empty: the card as
// it stands).
QList<MergeFinding> checkCard(const Card &card, const QString &contact);

// The contact a report names for the fields of entry `entry` (from 0): the person's name, else
// the company's, else the entry's number.
QString contactName(const ContactFieldTexts &fields, qsizetype entry);

}  // namespace tessaly
