// Codes read back by an independent decoder (zbarimg) from what the program exports, and the
// PDF and template forms checked by independent readers (pdfimages, a plain template reader).
#include "contacts/binding/CodeBinding.h"
#include "designer/qrcode/QrElement.h"
#include "platform/core/FileIo.h"
#include "platform/metafile/MetafileRenderer.h"
#include "printing/layout/SheetLayout.h"
#include "printing/merge/MergeJob.h"
#include "printing/output/PageExport.h"
#include "printing/page/PageComposer.h"
#include "support/BatchRun.h"
#include "support/TempDir.h"
#include "templates/format/CompFileIo.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
// What zbarimg reads from a picture: the text of each symbol found.
QStringList decode(const QString &png)
{
    // Runs zbarimg in quiet mode and waits at most a minute for it. If it hangs or is missing, the
    // output is empty and the list comes back empty.
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png});
    p.waitForFinished(60000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QStringList symbols;
    // Splits on the "QR-Code:" prefix rather than on line breaks, so a vCard's inner CRLF lines
    // stay inside one symbol. Only the one newline zbarimg puts after each symbol is chopped. For
    // example, "QR-Code:abc\nQR-Code:d\ne\n" gives "abc" and "d\ne".
    for (const QString &part : out.split(QStringLiteral("QR-Code:"), Qt::SkipEmptyParts))
        symbols << (part.endsWith(QLatin1Char('\n')) ? part.chopped(1) : part);
    return symbols;
}

// Each call writes its own PNG under the given name in the temporary directory. Distinct names per
// cell and page keep earlier pictures from being overwritten while a test runs.
QStringList decode(const QImage &image, const TempDir &dir, const QString &name)
{
    const QString path = dir.file(name + QStringLiteral(".png"));
    image.save(path, "PNG");
    return decode(path);
}

// A4 portrait, two columns of five 90 x 50 mm cards.
SheetLayout tenUp()
{
    // The layout is built with five rows and two columns. toPixels turns it into the units
    // cellOrigin works in, which cellOf scales to export pixels.
    return toPixels(SheetLayout{QStringLiteral("ten"), 9000, 5080, 5, 2, 2150, 1500, 0, 0, QStringLiteral("A4"),
                                QStringLiteral("0"), {}, {}});
}

Paper a4() { return Paper{PaperType::A4, Orientation::Portrait, Paper::sizeFor(PaperType::A4, Orientation::Portrait)}; }

// A page as the export draws it at 300 dpi.
QImage exported(const QByteArray &page, int canvasWidth)
{
    // A page that fails to load is recorded as a test failure, but rendering still goes ahead. The
    // pixel size follows from the page's own units, the export resolution and the adjustment for
    // the card canvas width.
    MetafileRenderer renderer;
    EXPECT_TRUE(renderer.load(page));
    return renderPageForExport(renderer, exportPixelSize(pageUnitsOf(renderer), kExportDpi, exportAdjustment(canvasWidth)),
                               kExportDpi);
}

// Cell `cell` (drawing order: column by column) of a 300-dpi page.
QImage cellOf(const QImage &page, const SheetLayout &layout, int cell, QSize card)
{
    // Cells run down each column first. With five rows, cell 7 is column 7 / 5 = 1, row 7 % 5 = 2.
    const QPoint origin = cellOrigin(layout, cell / layout.rows, cell % layout.rows);
    // k converts layout units to pixels of the 300-dpi page, so the origin and the card size are
    // scaled alike.
    const double k = double(kExportDpi) / units::S;
    // toAlignedRect rounds outward, so a cell whose edges fall between pixels is cropped whole
    // rather than losing its last row or column.
    return page.copy(QRectF(origin.x() * k, origin.y() * k, card.width() * k, card.height() * k).toAlignedRect());
}

ContactFieldTexts person(const QString &name, const QString &phone)
{
    // Index 0 is field 1 and index 2 is field 3: the name and the work phone. All other fields
    // stay empty and so are left out of the vCard.
    ContactFieldTexts f;
    f[0] = name;
    f[2] = phone;
    return f;
}
}  // namespace

TEST(QrScan, TheExportOfACardBoundToAContactDecodesToItsVCard)
{
    TempDir dir;
    Card card(kCard90x50);
    // The code starts with no payload. Only the refresh below fills it from the contact.
    TKImage *code = insertQrCode(card, QPoint(230, 80), defaultQrSidePixels(), QrSettings{}, QByteArray());
    RefreshBoundCodes(card, person(QStringLiteral("Łukasz Żółć"), QStringLiteral("+48 600 100 200")));
    ASSERT_FALSE(code->code->modules.isNull());
    const SheetLayout layout = tenUp();
    const QImage page = exported(composePage(card, layout, PageMarks(), a4()), card.width());
    const QStringList read = decode(cellOf(page, layout, 0, card.size()), dir, QStringLiteral("cell"));
    ASSERT_EQ(read.size(), 1);
    EXPECT_TRUE(read[0].startsWith(QStringLiteral("BEGIN:VCARD"))) << read[0].toStdString();
    // Inner vCard lines end in CRLF, so a property between "\n" and "\r" must match a whole line,
    // not part of a longer value.
    EXPECT_TRUE(read[0].contains(QStringLiteral("\nFN:Łukasz Żółć\r"))) << read[0].toStdString();
    EXPECT_TRUE(read[0].contains(QStringLiteral("\nTEL;TYPE=WORK,VOICE:+48 600 100 200\r"))) << read[0].toStdString();
}

TEST(QrScan, EveryCardOfAMergedSheetCarriesItsOwnContact)
{
    TempDir dir;
    Card card(kCard90x50);
    insertQrCode(card, QPoint(200, 40), 113, QrSettings{}, QByteArray());
    MergeEntries entries;
    for (int i = 0; i < 23; ++i)
        entries.persons.push_back({QStringLiteral("Osoba Żółta %1").arg(i + 1), QStringLiteral("Specjalistka"),
                                   QStringLiteral("+48 600 %1").arg(100 + i)});
    entries.company[0] = QStringLiteral("Firma");
    const SheetLayout layout = tenUp();
    MergeJob job(card, layout, PageMarks(), MergeMode::PerCard, entries);
    // 23 entries at ten cards a sheet need three pages: 10, 10 and 3.
    ASSERT_EQ(job.pageCount(), 3);
    int read = 0;
    for (int page = 0; page < job.pageCount(); ++page) {
        const QImage picture = exported(job.composePage(page, a4()), card.width());
        for (int cell = 0; cell < cellCount(layout); ++cell) {
            // A negative entry marks a cell past the last contact. Such a cell must show no symbol
            // at all, not a leftover one.
            const qsizetype entry = job.entryAt(page, cell);
            const QStringList symbols =
                decode(cellOf(picture, layout, cell, card.size()), dir, QStringLiteral("p%1c%2").arg(page).arg(cell));
            if (entry < 0) {
                EXPECT_TRUE(symbols.isEmpty());
                continue;
            }
            ASSERT_EQ(symbols.size(), 1) << page << "/" << cell;
            // Entries are counted from 0 and the names from 1, hence entry + 1.
            EXPECT_TRUE(symbols[0].contains(QStringLiteral("\nFN:Osoba Żółta %1\r").arg(entry + 1)))
                << page << "/" << cell << " " << symbols[0].toStdString();
            ++read;
        }
    }
    EXPECT_EQ(read, 23);
    // The merge works from the card without removing its code element.
    EXPECT_TRUE(card.findByName(QStringLiteral("KImage1")) != nullptr);
}

TEST(QrScan, ABatchVCardCodeMergedOntoFiveContactsCarriesEachOneInItsOwnCell)
{
    TempDir dir;
    Card blank(kCard90x50);
    TKLabel *name = blank.insertText(QPoint(20, 20));
    name->setCaption(QStringLiteral("pole"));
    name->highlightDepth = 1;
    name->showHint = true;
    // The template holds one text label and no code yet. The "code" run adds a vCard code at
    // 230,80 and writes it to a second file.
    writeFileAtomic(dir.file("bound.wzz"), saveCardToBytes(blank));
    // No contact yet: the template holds a blank code, which must read back as a live one.
    ASSERT_EQ(runBatch(QStringLiteral("code"), {dir.file("bound.wzz"), dir.file("code.wzz"), "--vcard", "--at", "230,80"})
                  .code,
              0);
    const QStringList names{QStringLiteral("Łukasz Żółć"), QStringLiteral("Καλλιόπη Αναστασίου"),
                            QStringLiteral("Дмитрий Соколов"), QStringLiteral("שרה לוי"), QStringLiteral("李静怡")};
    QByteArray vcf;
    for (const QString &n : names)
        vcf += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + n.toUtf8() + "\r\nTEL;TYPE=WORK:+48 600 100 200\r\nEND:VCARD\r\n";
    writeFileAtomic(dir.file("five.vcf"), vcf);

    // The tool's own sheet: five symbols, one for each contact.
    const BatchRun run = runBatch(QStringLiteral("sheet"), {dir.file("code.wzz"), dir.file("sheet.png"), "--merge", "cards",
                                                            "--contacts", dir.file("five.vcf")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // Nothing to report of these cards (Qt's own start-up notes aside).
    const QStringList said = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QStringLiteral("tessaly-batch"));
    EXPECT_TRUE(said.isEmpty()) << run.err.toStdString();
    QStringList read = decode(dir.file("sheet.png"));
    ASSERT_EQ(read.size(), 5) << read.join(QLatin1Char('|')).toStdString();
    for (const QString &n : names)
        EXPECT_EQ(read.filter(QStringLiteral("\nFN:") + n + QLatin1Char('\r')).size(), 1) << n.toStdString();

    // Cell by cell, with a sixth entry that gives the vCard nothing: a blank code there, never
    // the code of the card before it or of the template.
    Card card;
    ASSERT_TRUE(loadCardFromBytes(card, readWholeFile(dir.file("code.wzz"))));
    const auto *code = static_cast<const TKImage *>(card.findByName(QStringLiteral("KImage1")));
    ASSERT_TRUE(code && code->code);
    MergeEntries entries;
    entries.persons = readMergeFile(dir.file("five.vcf"), ContactKind::Person);
    ASSERT_EQ(entries.persons.size(), 5u);
    // An empty contact is pushed in at position 2. Cell 2 has nothing for the vCard, and every
    // later cell moves one place on.
    entries.persons.insert(entries.persons.begin() + 2, ContactTexts());
    const SheetLayout layout = tenUp();
    MergeJob job(card, layout, PageMarks(), MergeMode::PerCard, entries);
    const QImage page = exported(job.composePage(0, a4()), card.width());
    for (int cell = 0; cell < 6; ++cell) {
        read = decode(cellOf(page, layout, cell, card.size()), dir, QStringLiteral("cell%1").arg(cell));
        if (cell == 2) {
            EXPECT_TRUE(read.isEmpty()) << read.join(QLatin1Char('|')).toStdString();
            continue;
        }
        // Cells past the empty one map back one name. Cell 4 reads names[3], for example.
        const QString &n = names[cell < 2 ? cell : cell - 1];
        ASSERT_EQ(read.size(), 1) << cell;
        EXPECT_TRUE(read[0].contains(QStringLiteral("\nFN:") + n + QLatin1Char('\r'))) << cell << read[0].toStdString();
    }
}

TEST(QrScan, BatchCodesDecodeAtTheSmallestSizeAndThePdfHoldsNoImage)
{
    TempDir dir;
    Card blank(kCard90x50);
    writeFileAtomic(dir.file(QStringLiteral("blank.wzz")), saveCardToBytes(blank));

    // A web address at the default size.
    ASSERT_EQ(runBatch(QStringLiteral("code"), {dir.file("blank.wzz"), dir.file("url.wzz"), "--url",
                                                "https://example.com/wizytowka?id=7", "--at", "100,40"})
                  .code,
              0);
    ASSERT_EQ(runBatch(QStringLiteral("render"), {dir.file("url.wzz"), dir.file("url.png")}).code, 0);
    EXPECT_EQ(decode(dir.file("url.png")), QStringList{QStringLiteral("https://example.com/wizytowka?id=7")});

    // The densest text the smallest code holds at level L.
    const int side = minQrSidePixels();
    QString text;
    QrModules m;
    // Grows the run of 'q's one byte at a time until encodeQr refuses it at level L within the
    // largest version this side allows. text keeps the longest run that still encoded.
    for (int n = 1; encodeQr(QByteArray(n, 'q'), QrLevel::L, maxQrVersionForSide(side), &m) == QrFault::None; ++n)
        text = QString(n, QLatin1Char('q'));
    // The seven characters "Zażółć " take 11 UTF-8 bytes and stand in for the first 14 'q's.
    text = QStringLiteral("Zażółć ") + text.mid(14);  // letters of two bytes and their ECI: as full
    ASSERT_EQ(runBatch(QStringLiteral("code"), {dir.file("blank.wzz"), dir.file("small.wzz"), "--text", text, "--size",
                                                QString::number(side), "--level", "L", "--at", "20,20"})
                  .code,
              0);
    ASSERT_EQ(runBatch(QStringLiteral("render"), {dir.file("small.wzz"), dir.file("small.png")}).code, 0);
    EXPECT_EQ(decode(dir.file("small.png")), QStringList{text});
    // One pixel less than the smallest side is refused, as is a text no code of the size holds.
    EXPECT_EQ(runBatch(QStringLiteral("code"), {dir.file("blank.wzz"), dir.file("x.wzz"), "--url", "a.pl", "--size",
                                                QString::number(side - 1)})
                  .code,
              2);
    EXPECT_EQ(runBatch(QStringLiteral("code"), {dir.file("blank.wzz"), dir.file("x.wzz"), "--text", text + "xxxx",
                                                "--size", QString::number(side), "--level", "L"})
                  .code,
              1);

    // A sheet of coded cards as a PDF: vector modules, no image.
    ASSERT_EQ(runBatch(QStringLiteral("sheet"), {dir.file("small.wzz"), dir.file("sheet.pdf")}).code, 0);
    // pdfimages -list prints two heading lines and then one line per image, so a count of 2 means
    // the PDF embeds no raster image.
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), dir.file("sheet.pdf")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QStringList rows = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(rows.size(), 2) << rows.join(QLatin1Char('\n')).toStdString();  // the two heading lines only
    // The modules the page holds are where the symbol needs them: the printed page decodes.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-singlefile"),
                                         QStringLiteral("-png"), dir.file("sheet.pdf"), dir.file("sheet")});
    // With -singlefile, pdftoppm writes the page as the output prefix plus ".png", here sheet.png.
    ASSERT_TRUE(p.waitForFinished(60000));
    const QStringList onPaper = decode(dir.file("sheet.png"));
    // The sheet is made without a merge, so all ten cells repeat the same code. Each of the ten
    // must decode to the same text.
    EXPECT_EQ(onPaper.size(), 10);
    for (const QString &symbol : onPaper)
        EXPECT_EQ(symbol, text);
}

TEST(QrScan, ATemplateWithACodeIsAPictureToAnIndependentReaderAndALiveCodeToUs)
{
    TempDir dir;
    Card card(kCard90x50);
    QrSettings s;
    s.content = QrContent::Text;
    s.text = QStringLiteral("Łódź; 'cytat'");
    s.level = QrLevel::H;
    insertQrCode(card, QPoint(5, 5), 100, s, fixedPayload(s));
    const QString file = dir.file(QStringLiteral("code.wzz"));
    writeFileAtomic(file, saveCardToBytes(card));

    QProcess p;
    // The Python reader knows only the plain template format. It must list the element as an
    // ordinary EMF picture, with nothing of the code in its way.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(TESSALY_SOURCE_DIR "/tests/templates/read_template.py"), file});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString listed = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(listed, QStringLiteral("KImage1 TKImage 5,5 100x100 picture TMetafile EMF 75x75\n")) << listed.toStdString();

    Card back;
    ASSERT_TRUE(loadCardFromBytes(back, readWholeFile(file)));
    const auto *image = static_cast<const TKImage *>(back.findByName(QStringLiteral("KImage1")));
    ASSERT_TRUE(image && image->code);
    EXPECT_EQ(image->code->settings, s);
    EXPECT_EQ(image->code->payload, s.text.toUtf8());
    // Loading and saving again gives the same bytes, so reading the hint back loses nothing.
    EXPECT_EQ(saveCardToBytes(back), saveCardToBytes(card));

    // A damaged hint: the picture it stores, the hint kept as it was for the next save.
    QByteArray bytes = readWholeFile(file);
    // An unknown level makes the hint unreadable. The element loads as its stored picture, without
    // a code.
    bytes.replace("'level=H'", "'level=Z'");
    Card damaged;
    ASSERT_TRUE(loadCardFromBytes(damaged, bytes));
    const auto *plain = static_cast<const TKImage *>(damaged.findByName(QStringLiteral("KImage1")));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->code);
    EXPECT_TRUE(plain->picture.isMetafile());
    // The damaged hint is written back exactly as it was read, and so are its picture bytes.
    EXPECT_EQ(saveCardToBytes(damaged), bytes);
}
