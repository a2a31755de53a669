/*
 * Writes and reads print-job files: writePrintJob always writes the paper header, while
 * readPrintJob accepts files with or without it and then checks the page list, every offset and
 * every page's EMF header in turn. Every check throws IoError through refuse, so a file that fails
 * one gives no PrintJob. loadPrintJob rejects files by size before reading them.
 */
#include "printing/page/PrintJobFile.h"

#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "platform/core/Units.h"
#include "printing/page/PrintTexts.h"
#include "printing/page/TMetafileList.h"

#include <QFileInfo>
#include <QtEndian>

namespace tessaly {
namespace {
constexpr quint32 kEmrHeader = 1;
constexpr quint32 kEmfSignature = 0x464D4520;  // " EMF"
// Also the smallest page, which bounds how many pages a file of a given size can hold in
// loadPrintJob.
constexpr qint64 kEmfHeaderMin = 88;           // the header record without its extensions

void put(QByteArray &out, qint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// Reads four bytes unaligned; the caller must have made sure that pos + 4 lies within the bytes.
qint32 at(const QByteArray &bytes, qint64 pos) { return qFromLittleEndian<qint32>(bytes.constData() + pos); }

[[noreturn]] void refuse(const QString &text) { throw IoError(kInvalidPrintJob, text); }

// Page i's bytes [start, end) must hold one EMF whose header's total size fits them.
void checkPage(const QByteArray &data, qint64 start, qint64 end, int page)
{
    const qint64 slot = end - start;
    // These are standard EMF header fields: the record type at 0, the header record's size at 4,
    // the signature at 40 and the whole file's length at 48. All of them lie inside the slot once
    // the slot holds at least 88 bytes.
    if (slot < kEmfHeaderMin || quint32(at(data, start)) != kEmrHeader || quint32(at(data, start + 40)) != kEmfSignature)
        refuse(printtexts::jobPageNotEmf(page));
    const qint64 recordSize = quint32(at(data, start + 4));
    const qint64 total = quint32(at(data, start + 48));
    // A header record longer than the whole EMF it claims to begin cannot be sound.
    if (recordSize < kEmfHeaderMin || recordSize > total)
        refuse(printtexts::jobPageNotEmf(page));
    // A total shorter than the slot is accepted; bytes after the EMF within its slot are left as
    // they are.
    if (total > slot)
        refuse(printtexts::jobPageTooLong(page));
}
}  // namespace

QByteArray writePrintJob(const Paper &paper, const QList<qint32> &offsets, const QByteArray &pages)
{
    const QSize size = paper.sizeInHundredthsMm();
    QByteArray out;
    // 28 = the 20-byte header + the 4-byte page list signature + the 4-byte count.
    out.reserve(28 + 4 * offsets.size() + pages.size());
    put(out, qint32(kPrintJobSignature));
    // The enum values are written as they stand (Portrait 0 or Landscape 1; Letter 0, A4 8, Custom
    // 66), which the reader's range checks accept.
    put(out, qint32(paper.orientation));
    put(out, qint32(paper.type));
    put(out, size.width());
    put(out, size.height());
    put(out, qint32(kPageListSignature));
    put(out, qint32(offsets.size()));
    for (qint32 o : offsets)
        put(out, o);
    out.append(pages);
    return out;
}

PrintJob readPrintJob(const QByteArray &bytes)
{
    const qint64 size = bytes.size();
    PrintJob job;
    qint64 pos = 0;
    // Without the print-job signature the file is taken as a bare page list: pos stays 0 and
    // job.paper stays empty.
    if (size >= 4 && quint32(at(bytes, 0)) == kPrintJobSignature) {
        if (size < kPrintJobHeaderBytes)
            refuse(printtexts::jobHeaderCut());
        const qint32 orientation = at(bytes, 4), type = at(bytes, 8), w = at(bytes, 12), h = at(bytes, 16);
        // The whole integers are checked, not only their lowest bytes: 257 is no orientation.
        if (orientation != 0 && orientation != 1)
            refuse(printtexts::jobOrientation(orientation));
        if (type < 0 || type >= kPaperTypeCount)
            refuse(printtexts::jobPaperType(type));
        // Sizes that are zero or negative become 0 here, so the pw < 1 test refuses them as well.
        const int pw = w > 0 ? units::fromHundredthsMm(w) : 0, ph = h > 0 ? units::fromHundredthsMm(h) : 0;
        if (pw < 1 || ph < 1 || pw > kMaxPaperUnits || ph > kMaxPaperUnits)
            refuse(printtexts::jobPaperSize(w, h));
        Paper paper;
        paper.orientation = Orientation(orientation);
        paper.type = PaperType(type);
        paper.size = QSize(pw, ph);
        job.paper = paper;
        pos = kPrintJobHeaderBytes;
    }
    if (size - pos < 4 || quint32(at(bytes, pos)) != kPageListSignature)
        refuse(printtexts::notPreviewData());
    pos += 4;
    // A page count field that is missing entirely is reported as a count of 0.
    if (size - pos < 4)
        refuse(printtexts::jobPageCount(0));
    const qint32 n = at(bytes, pos);
    pos += 4;
    // The product is taken in qint64 so a huge count cannot overflow; for example, n = 3 needs 12
    // offset bytes after the count.
    if (n < 0 || qint64(n) * 4 > size - pos)
        refuse(printtexts::jobPageCount(n));
    const qint64 dataStart = pos + qint64(n) * 4;
    const qint64 dataSize = size - dataStart;
    if (dataSize > TMetafileList::kMaxStreamBytes)
        refuse(printtexts::jobTooLarge());
    job.offsets.reserve(n);
    for (qint32 i = 0; i < n; ++i) {
        const qint32 o = at(bytes, pos + 4 * qint64(i));
        // Offsets count from the start of the page data. Refusing an offset equal to dataSize,
        // together with the strict rise checked next, gives every page at least one byte.
        if (o < 0 || o >= dataSize)
            refuse(printtexts::jobPageOutside(i + 1));
        if (i > 0 && o <= job.offsets.back())
            refuse(printtexts::jobPageOrder(i + 1));
        job.offsets.append(o);
    }
    job.pages = bytes.mid(qsizetype(dataStart));
    for (qint32 i = 0; i < n; ++i)
        checkPage(job.pages, job.offsets[i], i + 1 < n ? job.offsets[i + 1] : dataSize, i + 1);
    return job;
}

void savePrintJob(const QString &path, const Paper &paper, const QList<qint32> &offsets, const QByteArray &pages)
{
    writeFileAtomic(path, writePrintJob(paper, offsets, pages));
}

PrintJob loadPrintJob(const QString &path)
{
    // Nothing of a file past the store's limit could be kept; do not read gigabytes to say so.
    const QFileInfo info(path);
    // The bound allows 28 bytes of header and list, the largest stream, and 4 offset bytes for
    // each page of at least 88 bytes the stream could hold. A path that is not a file goes on to
    // readWholeFile, which reports it.
    if (info.isFile() && info.size() > 28 + TMetafileList::kMaxStreamBytes + 4 * qint64(TMetafileList::kMaxStreamBytes / kEmfHeaderMin))
        refuse(printtexts::jobTooLarge());
    return readPrintJob(readWholeFile(path));
}
}  // namespace tessaly
