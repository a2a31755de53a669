#pragma once
#include "designer/model/Card.h"

#include <QString>

#include <memory>

namespace tessaly {

// Writes the card as a template file (text form, or the "TPF0" binary form when asked),
// in one piece and atomically. withName puts the canvas's name in the root header.
// Returns false when the file could not be written; shows nothing and throws nothing.
bool SaveContainerToFile(const Card &card, const QString &fileName, bool binary = false, bool withName = false);

// Reads a template (text or binary form) into the card: the canvas lines first, then the
// elements, on top of any already on it. False when the file is missing, unreadable, not a
// template, or faulty part-way (the elements before the fault stay). Shows nothing and throws
// nothing.
bool LoadContainerFromFile(Card &card, const QString &fileName);

// The same over bytes in memory. *error gets the reason of a false result.
QByteArray saveCardToBytes(const Card &card, bool binary = false, bool withName = false);
bool loadCardFromBytes(Card &card, const QByteArray &bytes, QString *error = nullptr);

// A two-sided template is the front's whole template followed by the back's, in the same form.
// Every reader of the form stops after the first root object, so it sees the front; a card
// without a back (none, or one with no element) gives exactly the one-sided bytes.
QByteArray saveTwoSidedToBytes(const Card &front, const Card *back, bool binary = false);

// The back part of a template as read.
struct TemplateBack {
    std::unique_ptr<Card> card;  // the back, null when the template has none or it was not read
    QString error;               // why a back part present could not be read; empty otherwise
    bool unreadable() const { return !error.isEmpty(); }
};
// Reads the front like loadCardFromBytes; when it was read whole and anything but blanks follows
// its root object, that rest is read as the back's template. A back that cannot be read whole
// is given no card, only its error: the front is read all the same.
bool loadTwoSidedFromBytes(Card &front, TemplateBack &back, const QByteArray &bytes, QString *error = nullptr);
// Whether a template's bytes carry a back part after a readable front, as written: a second
// template starting a line of its own (cheap when there is none; what it holds is not read).
bool hasBackPart(const QByteArray &bytes);

}  // namespace tessaly
