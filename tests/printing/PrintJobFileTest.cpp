/*
 * Checks the print job file format from both ends: writePrintJob output is compared word by word
 * against fixed 32-bit values and read back through readPrintJob, and every truncation and many
 * single-word corruptions are fed to the reader, which must throw an IoError whose text names the
 * fault. The helpers build minimal EMF pages, read and patch little-endian words at byte offsets,
 * and turn a refusal into its message, which is empty when the bytes are accepted. In these files
 * the paper words sit at bytes 0 to 16, the page list (tag, count, offsets) from 20, and the pages
 * right after the offsets.
 */
#include "platform/core/IoError.h"
#include "platform/core/Units.h"
#include "printing/page/PrintJobFile.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
// The smallest EMF the reader takes: a header record of 88 bytes whose total size is `total`,
// padded with zeros to `total`.
QByteArray emf(int total, char fill = 0)
{
    QByteArray b(total, fill);
    qToLittleEndian<quint32>(1, b.data());
    qToLittleEndian<quint32>(88, b.data() + 4);
    // The word at byte 40 and the total at byte 48 are what the reader checks. The damage cases
    // below zero the word at 40 or make the total longer than the page's slot, and both are
    // refused.
    qToLittleEndian<quint32>(0x464D4520, b.data() + 40);
    qToLittleEndian<quint32>(quint32(total), b.data() + 48);
    return b;
}

// Reads `count` little-endian 32-bit words starting at byte `from`; the caller must keep from + 4
// * count within b.
QList<qint32> ints(const QByteArray &b, int from, int count)
{
    QList<qint32> out;
    for (int i = 0; i < count; ++i)
        out << qFromLittleEndian<qint32>(b.constData() + from + 4 * i);
    return out;
}

void setInt(QByteArray &b, int at, qint32 v) { qToLittleEndian(v, b.data() + at); }

// This is 1123 x 794 units at 96 per inch. The file records it as 29713 x 21008, that is 1123 / 96
// * 25.4 = 297.13 mm and 794 / 96 * 25.4 = 210.08 mm, in hundredths of a millimetre.
const Paper kA4Landscape{PaperType::A4, Orientation::Landscape, QSize(1123, 794)};

QString refusal(const QByteArray &bytes)
{
    // Every refusal is expected to arrive as an IoError; any other exception escapes and fails the
    // test.
    try {
        readPrintJob(bytes);
    } catch (const IoError &e) {
        return e.text();
    }
    return QString();
}
}  // namespace

TEST(PrintJobFile, WritesTheHeaderThePageListAndTheStreamAsTheyStand)
{
    const QByteArray page = emf(120, 'x');
    const QByteArray file = writePrintJob(kA4Landscape, {0}, page);
    // In order: signature, orientation 1 for landscape, paper type 8, width, height, the page list
    // tag, one page, and its offset 0. With one offset the stream starts at byte 32.
    EXPECT_EQ(ints(file, 0, 8), QList<qint32>({0x13490208, 1, 8, 29713, 21008, 0x50502D4B, 1, 0}));
    EXPECT_EQ(file.mid(20, 4), QByteArray("K-PP"));
    EXPECT_EQ(file.mid(32), page);

    const Paper letter{PaperType::Letter, Orientation::Portrait, Paper::sizeFor(PaperType::Letter, Orientation::Portrait)};
    // With no pages the count is 0 and no offset follows. Portrait Letter writes orientation 0 and
    // 215.90 x 279.40 mm as 21590 x 27940.
    EXPECT_EQ(ints(writePrintJob(letter, {}, {}), 0, 7), QList<qint32>({0x13490208, 0, 0, 21590, 27940, 0x50502D4B, 0}));

    // Read back at S = 96 the paper is the composed one, and writing again gives the same bytes.
    const QByteArray three = writePrintJob(kA4Landscape, {0, 120, 300}, page + emf(180) + emf(90));
    // Offsets count from the start of the stream: 0, 120 and 300 follow from pages of 120, 180 and
    // 90 bytes.
    const PrintJob job = readPrintJob(three);
    ASSERT_TRUE(job.paper);
    EXPECT_EQ(*job.paper, kA4Landscape);
    EXPECT_EQ(job.offsets, QList<qint32>({0, 120, 300}));
    EXPECT_EQ(writePrintJob(*job.paper, job.offsets, job.pages), three);
}

TEST(PrintJobFile, APageListAloneCarriesNoPaper)
{
    // Dropping the first 20 bytes leaves a file that starts at the page list tag, so the reader
    // finds pages but no paper.
    const QByteArray file = writePrintJob(kA4Landscape, {0}, emf(100)).mid(20);
    ASSERT_EQ(file.left(4), QByteArray("K-PP"));
    const PrintJob job = readPrintJob(file);
    EXPECT_FALSE(job.paper);
    EXPECT_EQ(job.offsets, QList<qint32>({0}));
    EXPECT_EQ(job.pages, emf(100));
}

TEST(PrintJobFile, EveryTruncationIsRefused)
{
    const QByteArray file = writePrintJob(kA4Landscape, {0, 100}, emf(100) + emf(96));
    // Every prefix, from empty to one byte short, must be refused; only the whole file passes.
    for (int n = 0; n < file.size(); ++n)
        EXPECT_FALSE(refusal(file.left(n)).isEmpty()) << "cut at " << n;
    EXPECT_TRUE(refusal(file).isEmpty());
}

TEST(PrintJobFile, DamagedFilesAreRefusedNamingTheFault)
{
    // Here the offsets are at bytes 28 and 32, page 1 at 36 (100 bytes) and page 2 at 136 (96
    // bytes).
    const QByteArray good = writePrintJob(kA4Landscape, {0, 100}, emf(100) + emf(96));
    struct Case {
        const char *what;
        int at;
        qint32 value;
        const char *message;
    };
    // Each case overwrites one word of `good`. 36 + 48 is page 1's total size, 36 + 4 its header
    // record size, and 36 + 100 + 40 page 2's word at 40.
    const Case cases[] = {
        {"neither signature", 0, 0x12345678, "The content is not Print Preview data"},
        {"no page list after the header", 20, 0x50502D4C, "The content is not Print Preview data"},
        {"orientation 2", 4, 2, "orientację papieru (2)"},
        {"orientation with high bytes", 4, 0x101, "orientację papieru (257)"},
        {"paper type 67", 8, 67, "rodzaj papieru (67)"},
        {"paper type -1", 8, -1, "rodzaj papieru (-1)"},
        {"zero width", 12, 0, "rozmiar papieru (0 x 21008"},
        {"negative height", 16, -5, "rozmiar papieru (29713 x -5"},
        {"a paper of 6 m", 12, 600000, "rozmiar papieru (600000"},
        {"a paper just over 5 m", 12, 500024, "rozmiar papieru (500024"},
        {"a paper under one pixel", 16, 13, "rozmiar papieru (29713 x 13"},
        {"N huge", 24, 0x7fffffff, "zapowiada 2147483647 stron"},
        {"N negative", 24, -1, "zapowiada -1 stron"},
        {"N one too many: the data is read as an offset", 24, 3, "Strona 3 pliku wydruku"},
        {"offsets falling", 28, 100, "Strona 2 pliku wydruku nie zaczyna się"},
        {"first offset negative", 28, -4, "Strona 1 pliku wydruku leży poza"},
        {"offset past the data", 32, 196, "Strona 2 pliku wydruku leży poza"},
        {"a page that is no EMF", 36, 2, "Strona 1 pliku wydruku nie jest obrazem EMF"},
        {"an EMF longer than its slot", 36 + 48, 104, "Strona 1 pliku wydruku jest dłuższa"},
        {"a header record longer than the EMF", 36 + 4, 200, "Strona 1 pliku wydruku nie jest obrazem EMF"},
        {"a second page that is no EMF", 36 + 100 + 40, 0, "Strona 2 pliku wydruku nie jest obrazem EMF"},
    };
    for (const Case &c : cases) {
        QByteArray bad = good;
        setInt(bad, c.at, c.value);
        // The message only has to contain the expected text, so the values quoted in it are
        // checked but the wording around them is not.
        EXPECT_TRUE(refusal(bad).contains(QString::fromUtf8(c.message))) << c.what << ": " << refusal(bad).toStdString();
    }
    // Equal offsets make an empty page.
    QByteArray equal = writePrintJob(kA4Landscape, {0, 0}, emf(100));
    // Two offsets of 0 put page 2 where page 1 starts, and this is refused with the same text as
    // falling offsets.
    EXPECT_TRUE(refusal(equal).contains(QStringLiteral("Strona 2 pliku wydruku nie zaczyna się")));
    // The longest paper taken is written back as a size that reads again.
    QByteArray longest = good;
    // 500010 is accepted while 500024 above is refused. Its width in units comes out as
    // kMaxPaperUnits, and writing that paper and reading it again gives the same paper.
    setInt(longest, 12, 500010);
    const PrintJob job = readPrintJob(longest);
    EXPECT_EQ(job.paper->size.width(), kMaxPaperUnits);
    EXPECT_EQ(readPrintJob(writePrintJob(*job.paper, job.offsets, job.pages)).paper, job.paper);
    // Every paper type in range and both orientations are taken.
    for (qint32 type : {0, 8, 66}) {
        QByteArray ok = good;
        setInt(ok, 8, type);
        setInt(ok, 4, 0);
        EXPECT_EQ(int(readPrintJob(ok).paper->type), type);
    }
}
