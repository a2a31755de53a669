#pragma once
#include "contacts/ContactList.h"
#include "platform/core/IoError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace tessaly {
// The exact texts of a contact file's entries that its record form cannot hold live in a file
// beside it: baza.adb -> baza.adu. It is UTF-8 JSON:
//   {"format": "tessaly-contact-texts", "version": 1, "records": N,
//    "entries": [{"index": I, "key": K, "texts": [T1, ..., T7]}, ...]}
// one entry per record holding an exact text: I its place in the record file (0-based), K its
// key as the record form holds it, Tn the exact text of field n or null. A program that edits
// the record file alone leaves it stale, so each entry is matched again on reading (see
// applyExactTextBytes) and only texts that still fit their record are used.
QString contactTextsPathOf(const QString &contactFile);

// What reading the exact texts noticed: texts no longer matching their entries were dropped,
// or the file could not be used at all (damaged, unreadable). Empty when all went well.
struct ExactTextNotes {
    QString file;          // the exact texts file, for the message
    QStringList dropped;   // each dropped text once, as it was kept
    QString unusable;      // why the whole file was ignored, empty when it was read
    bool empty() const { return dropped.isEmpty() && unusable.isEmpty(); }
};

// The file's bytes for a list; empty when no entry holds an exact text.
QByteArray exactTextBytes(const ContactList &list);
// Gives the records of `list` (as read from the record file, in file order) the exact texts of
// the bytes that still match them. An entry goes to the record at its index when that record's
// key is its key, otherwise to the first record not yet given texts with that key; each text is
// used only when its record form is exactly that field of the record. Everything else is
// dropped and noted. Takes any bytes without failing.
void applyExactTextBytes(ContactList &list, QByteArrayView bytes, ExactTextNotes *notes);
// The same for the file beside `contactFile`; a missing file is no exact texts.
void applyExactTexts(ContactList &list, const QString &contactFile, ExactTextNotes *notes);

// Writes the record file and then the exact texts beside it, each through a temporary file and
// a rename (an exact texts file no longer needed is removed). Throws IoError when the record file
// cannot be written (both files stay as they were); returns the error when only the exact texts
// could not be written (the record file then holds the nearest letters).
std::optional<IoError> saveContactFiles(const ContactList &list, const QString &contactFile);

// The lines a report shows for the notes (none when they are empty).
QStringList exactTextNoteLines(const ExactTextNotes &notes);
}  // namespace tessaly
