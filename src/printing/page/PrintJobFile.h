#pragma once
#include "printing/page/Paper.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tessaly {
// A print-job file (.ppv): an optional paper header, the page list signature "K-PP", the page
// count, one offset per page into the page data, and the page data: the page store's stream.
// All integers are signed 32-bit little-endian.
inline constexpr quint32 kPrintJobSignature = 0x13490208;
inline constexpr quint32 kPageListSignature = 0x50502D4B;  // "K-PP"
inline constexpr int kPrintJobHeaderBytes = 20;
inline constexpr int kPaperTypeCount = 67;
// Paper sides beyond five metres (18898 page units) are no paper; the limit keeps every later
// size sane. It is checked in page units, so a paper read and written again reads again.
inline constexpr int kMaxPaperUnits = 18898;
// The error code of a refused print-job file.
inline constexpr int kInvalidPrintJob = 1001;

struct PrintJob {
    std::optional<Paper> paper;  // absent for a file that is a page list alone
    QList<qint32> offsets;
    QByteArray pages;
};

// The bytes of a print-job file: the paper's orientation, type and size in 1/100 mm, then the
// page list as the store holds it.
QByteArray writePrintJob(const Paper &paper, const QList<qint32> &offsets, const QByteArray &pages);

// Reads and checks a whole print-job file: the header's orientation, paper type and size; a
// page count that fits the bytes present; offsets that rise strictly inside the page data; and
// every page an EMF whose own length fits its place. Anything else throws IoError with a text
// naming the fault ("The content is not Print Preview data" when the page list signature is
// missing), so a refused file changes nothing.
PrintJob readPrintJob(const QByteArray &bytes);

// File forms: saving goes through a temporary file and a rename. Both throw IoError.
void savePrintJob(const QString &path, const Paper &paper, const QList<qint32> &offsets, const QByteArray &pages);
PrintJob loadPrintJob(const QString &path);
}  // namespace tessaly
