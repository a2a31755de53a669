#pragma once
#include "contacts/exchange/ContactTexts.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <vector>

namespace tessaly {
// RFC 4180 rows of a text: fields separated by the separator, quoted fields with doubled quotes
// and line breaks inside, records ending in CR LF or LF. A quote left open runs to the end.
QList<QStringList> parseCsv(const QString &text, QChar separator);

// Reads a CSV file of entries of one kind: UTF-8 with or without a byte-order mark (a file that
// is not valid UTF-8 is read as Windows-1250, as spreadsheets here save it), comma or semicolon
// found from the header row, and a header row naming the fields in Polish or English (case and
// a trailing colon do not matter), or the columns of an address book's export (Google Contacts'
// "Phone 1 - Value" and its type, Outlook's "Business Phone", "Job Title", ...; a name split into
// parts is joined). A field takes the first column that gives it text in the row. Rows with no
// text for any field are left out; the columns whose text went into no field are named.
// Throws IoError when the header names no field.
ReadEntries readCsvEntries(QByteArrayView bytes, ContactKind kind);
std::vector<ContactTexts> readCsv(QByteArrayView bytes, ContactKind kind);

// UTF-8 with a byte-order mark, comma-separated, CR LF, quoted where RFC 4180 needs it, under a
// header row of the Polish field captions.
QByteArray writeCsv(const std::vector<ContactTexts> &entries, ContactKind kind);
}  // namespace tessaly
