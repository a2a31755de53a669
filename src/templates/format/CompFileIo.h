#pragma once
#include "designer/model/Card.h"

#include <QString>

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

}  // namespace tessaly
