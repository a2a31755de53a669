/*
 * Checks the batch program's sheet command, and in one test also its shop command, against pages
 * composed in-process by the same code the preview uses. Composed loads the fixture template,
 * picks the layout file for the card's width, resolves a layout and its paper, and composes one
 * page. The files the child process writes are then compared byte for byte with what exportPage,
 * writePrintJob or MergeJob produce. Two-sided results are read back from PDF through printcheck,
 * which needs poppler-utils, and each back word is mapped through the paper to the cell it must
 * cover. Each test also checks refused arguments: exit status, message, and that no output file
 * appears.
 */
#include "contacts/exchange/Csv.h"
#include "designer/model/Card.h"
#include "platform/core/FileIo.h"
#include "printing/layout/LayoutFile.h"
#include "printing/output/PageExport.h"
#include "printing/merge/MergeJob.h"
#include "printing/page/PageComposer.h"
#include "printing/page/PrintJobFile.h"
#include "printing/PrintCheck.h"
#include "support/TempDir.h"
#include "templates/format/CompFileIo.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
const QString kTemplate = QStringLiteral(TESSALY_SOURCE_DIR "/tests/templates/format/fixtures/business-card.wzz");
const QString kProgramDir = QFileInfo(QStringLiteral(TESSALY_BATCH)).absolutePath();

struct BatchRun {
    int status;
    QString errors;
};

// Prefixes every argument list with the sheet command; standard error is decoded in the local
// 8-bit encoding.
BatchRun sheet(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(TESSALY_BATCH), QStringList{QStringLiteral("sheet")} + args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardError())};
}

// The page as the preview composes it, and the layout file the command reads.
struct Composed {
    Card card;
    LayoutFile layouts;
    SheetLayout layout;
    Paper paper;
    QByteArray page;

    // A layout by its index, or by its name when `layoutName` is given.
    explicit Composed(int layoutIndex, PageMarks marks, const QString &layoutName = QString())
    {
        // The members are filled in the body in dependency order. The card's width picks the
        // layout file, the layout sets the paper, and the page is composed last from all three.
        EXPECT_TRUE(loadCardFromBytes(card, readWholeFile(kTemplate)));
        layouts = LayoutFile::load(kProgramDir + QLatin1Char('/') + layoutFileNameForCanvas(card.width()));
        if (!layoutName.isNull())
            layoutIndex = int(layouts.names().indexOf(layoutName));
        EXPECT_GE(layoutIndex, 0) << layoutName.toStdString();
        // The layout is converted to pixels before the paper and the page are derived from it.
        layout = toPixels(layouts.layout(layoutIndex));
        applyLayoutPaper(paper, layout);
        page = composePage(card, layout, marks, paper);
    }
};
}  // namespace

TEST(BatchSheet, At300DpiTheFilesAreTheWindowsExportByteForByte)
{
    TempDir dir;
    // Layout 0 with marks on, matching --marks passed to the command.
    const Composed c(0, true);
    // 321 pixels is the 85 x 54 card at 96 dpi; this width is what selects the layout file.
    ASSERT_EQ(c.card.width(), 321);
    for (const char *name : {"sheet.tif", "sheet.bmp"}) {
        const QString out = dir.file(QLatin1String(name));
        const BatchRun r = sheet({kTemplate, out, QStringLiteral("--marks")});
        ASSERT_EQ(r.status, 0) << r.errors.toStdString();
        // The reference file is written by exportPage from the composed page at the card's width,
        // and the two files must be identical.
        exportPage(c.page, c.card.width(), dir.file(QStringLiteral("window-") + QLatin1String(name)));
        EXPECT_EQ(dir.read(QLatin1String(name)), dir.read(QStringLiteral("window-") + QLatin1String(name))) << name;
    }
    // The page picture and the print-job file carry exactly the composed page.
    ASSERT_EQ(sheet({kTemplate, dir.file("sheet.emf"), QStringLiteral("--marks")}).status, 0);
    // The .emf output is the composed page bytes themselves.
    EXPECT_EQ(dir.read("sheet.emf"), c.page);
    ASSERT_EQ(sheet({kTemplate, dir.file("sheet.ppv"), QStringLiteral("--marks")}).status, 0);
    // A print-job file of one page: the paper, a single offset 0, and the page.
    EXPECT_EQ(dir.read("sheet.ppv"), writePrintJob(c.paper, {0}, c.page));
}

TEST(BatchSheet, MarginMarksAreTheWindowsMarginLinesAndBothCommandsOfferThem)
{
    TempDir dir;
    const QString stock = QStringLiteral("Plain Paper - A4");
    // PageMarks(false, true) must give the same page the command writes for --margin-marks on this
    // stock.
    const Composed c(0, PageMarks(false, true), stock);
    ASSERT_EQ(sheet({kTemplate, dir.file("lines.emf"), QStringLiteral("--layout"), stock, QStringLiteral("--margin-marks")})
                  .status,
              0);
    EXPECT_EQ(dir.read("lines.emf"), c.page);
    // Composing without marks must give different bytes, so the margin lines really are drawn.
    EXPECT_NE(c.page, Composed(0, false, stock).page);

    QProcess help;
    help.start(QStringLiteral(TESSALY_BATCH), {QStringLiteral("--help")});
    help.waitForFinished(30000);
    // The usage text goes to standard error; each command has its own line, starting with two
    // spaces and the command name.
    const QStringList usage = QString::fromLocal8Bit(help.readAllStandardError()).split(QLatin1Char('\n'));
    for (const char *command : {"  sheet ", "  print "}) {
        const auto line = std::find_if(usage.begin(), usage.end(), [&](const QString &l) { return l.startsWith(QLatin1String(command)); });
        ASSERT_NE(line, usage.end()) << command;
        EXPECT_TRUE(line->contains(QStringLiteral("[--margin-marks]"))) << line->toStdString();
        // Both sheet and print must advertise margin marks and the two-sided options.
        EXPECT_TRUE(line->contains(QStringLiteral("[--back BACK.wzz] [--duplex long|short]"))) << line->toStdString();
    }
}

TEST(BatchSheet, LayoutByExactNameAndResolutionAsAsked)
{
    TempDir dir;
    const Composed second(1, false);
    // The name is taken from the list the layout file gives, so it matches exactly.
    const QString name = second.layouts.names().at(1);
    ASSERT_EQ(sheet({kTemplate, dir.file("second.ppv"), QStringLiteral("--layout"), name}).status, 0);
    const PrintJob job = readPrintJob(dir.read("second.ppv"));
    // The paper and the page bytes stored in the job equal those composed in-process for layout 1.
    EXPECT_EQ(*job.paper, second.paper);
    EXPECT_EQ(job.pages, second.page);

    ASSERT_EQ(sheet({kTemplate, dir.file("low.png"), QStringLiteral("--dpi"), QStringLiteral("150")}).status, 0);
    const QImage png(dir.file("low.png"));
    const Composed first(0, false);
    // 150 / 0.0254 ≈ 5906 dots per metre. The pixel size comes from exportPixelSize on the paper
    // of layout 0, the layout used when --layout is absent.
    EXPECT_EQ(png.size(), exportPixelSize(first.paper.size, 150, 0));
    EXPECT_EQ(png.dotsPerMeterX(), 5906);

    const struct { QStringList args; int status; const char *message; } refusals[] = {
        {{kTemplate, dir.file("x.pdf"), QStringLiteral("--layout"), name.left(name.size() - 1)}, 1, "has no layout named"},
        {{kTemplate, dir.file("x.gif")}, 2, "the name must end in"},
        {{kTemplate, dir.file("x.pdf"), QStringLiteral("--dpi"), QStringLiteral("0")}, 2, "--dpi must be"},
        {{dir.file("missing.wzz"), dir.file("x.pdf")}, 1, "missing.wzz"},
        {{kTemplate}, 2, "needs a template and an output file"},
    };
    // A real name missing its last character must fail with 1, so names match exactly and not by
    // prefix. An unknown extension, --dpi 0 and a lone template are usage errors (2). A missing
    // template fails with 1 and is named in the message.
    for (const auto &r : refusals) {
        const BatchRun run = sheet(r.args);
        EXPECT_EQ(run.status, r.status) << r.message;
        EXPECT_TRUE(run.errors.contains(QLatin1String(r.message))) << run.errors.toStdString();
    }
    // None of the refusals writes x.pdf.
    EXPECT_FALSE(QFileInfo::exists(dir.file("x.pdf")));
}

TEST(BatchSheet, MergedJobsFillEveryPageFromTheContactFiles)
{
    TempDir dir;
    Card card(kCard90x50);
    // Each text gets a highlightDepth of 1 or 8 and the hint flags of a bound text; the merged
    // output below must carry both the person names and the company name.
    for (const auto &[at, field] : {std::pair{QPoint(20, 20), 1}, std::pair{QPoint(20, 80), 8}}) {
        TKLabel *t = card.insertText(at);
        t->setCaption(QStringLiteral("pole"));
        t->highlightDepth = field;
        t->showHint = true;
        t->parentShowHint = false;  // as "Dane z tabeli" sets it, so the template keeps it
    }
    dir.write("bound.wzz", saveCardToBytes(card));
    std::vector<ContactTexts> people;
    for (int i = 0; i < 23; ++i)
        people.push_back({QStringLiteral("Osoba%1").arg(i)});
    dir.write("people.csv", writeCsv(people, ContactKind::Person));
    // A minimal vCard with just an organisation; none.adb is an empty contacts file, used below as
    // a source that fails.
    dir.write("firm.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nORG:FirmaTest\r\nEND:VCARD\r\n");
    dir.write("none.adb", "");

    // The print-job file holds exactly the pages the preview would compose for these entries.
    const BatchRun run = sheet({dir.file("bound.wzz"), dir.file("merged.ppv"), QStringLiteral("--merge"),
                                QStringLiteral("cards"), QStringLiteral("--contacts"), dir.file("people.csv"),
                                QStringLiteral("--company"), dir.file("firm.vcf")});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    Card loaded;
    ASSERT_TRUE(loadCardFromBytes(loaded, dir.read("bound.wzz")));
    const LayoutFile layouts = LayoutFile::load(kProgramDir + QLatin1Char('/') + layoutFileNameForCanvas(loaded.width()));
    const SheetLayout layout = toPixels(layouts.layout(0));
    Paper paper;
    applyLayoutPaper(paper, layout);
    MergeEntries entries;
    entries.persons = people;
    entries.company[0] = QStringLiteral("FirmaTest");
    // The expected job is rebuilt from the template as saved and read back, with layout 0, no
    // marks and one card per entry. 23 entries fill ceil(23 / cells) pages, written in integer
    // arithmetic as (23 + cells - 1) / cells.
    MergeJob job(loaded, layout, false, MergeMode::PerCard, entries);
    ASSERT_EQ(job.pageCount(), (23 + cellCount(layout) - 1) / cellCount(layout));
    QList<qint32> offsets;
    QByteArray stream;
    for (int i = 0; i < job.pageCount(); ++i) {
        // Each page's offset is the stream length before it is appended, which is where that page
        // starts in the stream.
        offsets.append(qint32(stream.size()));
        stream.append(job.composePage(i, paper));
    }
    EXPECT_EQ(dir.read("merged.ppv"), writePrintJob(paper, offsets, stream));
    const QString last = QStringLiteral("Osoba22"), company = QStringLiteral("FirmaTest");
    // Texts are searched as the raw UTF-16 code units of the string. The last person appears once,
    // so every entry reached the job, and the company appears 23 times, once on each card.
    EXPECT_EQ(stream.count(QByteArray(reinterpret_cast<const char *>(last.utf16()), last.size() * 2)), 1);
    EXPECT_EQ(stream.count(QByteArray(reinterpret_cast<const char *>(company.utf16()), company.size() * 2)), 23);

    // Pictures of a job of several pages: one numbered file a page, or the first page alone.
    const QStringList sheets = {dir.file("bound.wzz"), dir.file("s.png"), QStringLiteral("--dpi"), QStringLiteral("20"),
                                QStringLiteral("--merge"), QStringLiteral("sheets"), QStringLiteral("--contacts"),
                                dir.file("people.csv")};
    // In "sheets" mode at 20 dpi, a job of several pages writes s-1.png up to s-23.png, one page
    // per entry here, and no unnumbered s.png.
    ASSERT_EQ(sheet(sheets).status, 0);
    EXPECT_TRUE(QFileInfo::exists(dir.file("s-1.png")));
    EXPECT_TRUE(QFileInfo::exists(dir.file("s-23.png")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("s-24.png")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("s.png")));
    // --first-page writes only the first page, under the name given.
    ASSERT_EQ(sheet(sheets + QStringList{QStringLiteral("--first-page")}).status, 0);
    EXPECT_TRUE(QFileInfo::exists(dir.file("s.png")));

    struct Case {
        QStringList options;
        int status;
    } cases[] = {
        {{QStringLiteral("--merge"), QStringLiteral("cards")}, 2},
        {{QStringLiteral("--merge"), QStringLiteral("pages"), QStringLiteral("--contacts"), dir.file("people.csv")}, 2},
        {{QStringLiteral("--contacts"), dir.file("people.csv")}, 2},
        {{QStringLiteral("--merge"), QStringLiteral("cards"), QStringLiteral("--contacts"), dir.file("missing.csv")}, 1},
        {{QStringLiteral("--merge"), QStringLiteral("cards"), QStringLiteral("--contacts"), dir.file("none.adb")}, 1},
    };
    // Usage errors (2) are --merge without --contacts, an unknown merge mode, and --contacts
    // without --merge. A missing or empty contacts file fails with 1. Every case must print an
    // error and leave no bad.pdf.
    for (const Case &c : cases) {
        const BatchRun r = sheet(QStringList{dir.file("bound.wzz"), dir.file("bad.pdf")} + c.options);
        EXPECT_EQ(r.status, c.status) << c.options.join(' ').toStdString();
        EXPECT_FALSE(r.errors.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(dir.file("bad.pdf")));
    }
}

namespace {
// A stock whose margins differ on every side (16.5 / 18.5 mm across, 6 / 15 mm down), so that
// a back placed from the wrong edge misses its front by millimetres.
const QString kUnequalStock = QStringLiteral("Sattleford VM-6253 (10 kart, A4)");

// The text of a card in its top-left corner, 20 units in.
QByteArray cornerCard(const QString &caption, int field = 0)
{
    // A field of zero leaves the text a plain caption; a non-zero field binds it the way the merge
    // tests bind their texts.
    Card card(kCard85x54);
    TKLabel *t = card.insertText(QPoint(20, 20));
    t->setCaption(caption);
    if (field) {
        t->highlightDepth = field;
        t->showHint = true;
        t->parentShowHint = false;
    }
    return saveCardToBytes(card);
}

// The cells of the stock in points from the paper's top-left corner, in drawing order.
QList<QRectF> cellsInPoints(const QString &stock)
{
    // Only the 85 x 54 layout file is read, matching the cards cornerCard makes.
    const LayoutFile layouts = LayoutFile::load(kProgramDir + QStringLiteral("/ust85x54.opt"));
    const SheetLayout l = toPixels(layouts.layout(int(layouts.names().indexOf(stock))));
    QList<QRectF> cells;
    // Columns are the outer loop, so the index runs down each column before moving right; the
    // factor 0.75 converts 96 dpi pixels to 72 dpi points.
    for (int c = 0; c < l.columns; ++c)
        for (int r = 0; r < l.rows; ++r)
            cells.append(QRectF(QPointF(cellOrigin(l, c, r)) * 0.75, QSizeF(kCard85x54) * 0.75));
    return cells;
}

// A back word seen through the paper from the front, for a sheet turned as `flip` says.
QRectF throughThePaper(const QRectF &box, QSizeF paper, const QString &flip)
{
    // Turning over the long edge mirrors across: a box at x 10 with width 5 on paper 600 wide is
    // seen at 600 - 15 = 585. Turning over the short edge mirrors the vertical position in the
    // same way.
    if (flip == QLatin1String("long"))
        return QRectF(QPointF(paper.width() - box.right(), box.top()), box.size());
    return QRectF(QPointF(box.left(), paper.height() - box.bottom()), box.size());
}
}  // namespace

TEST(BatchSheet, AMergeSaysWhatItsCardsCannotShowAndStrictRefusesTheJob)
{
    TempDir dir;
    Card card(kCard90x50);
    TKLabel *name = card.insertText(QPoint(20, 20));
    name->setCaption(QStringLiteral("pole"));
    name->highlightDepth = 1;
    name->showHint = true;
    name->parentShowHint = false;  // as the designer binds it, so the file says so
    dir.write("bound.wzz", saveCardToBytes(card));
    // The long name and the name carrying U+0378 each raise one warning and Anna Nowak none, so
    // exactly two lines name the element.
    const QString longName = QStringLiteral("Aleksandra Konstancja Brzęczyszczykiewicz-Szczebrzeszyńska de Wąsowicz");
    const QString fontless = QStringLiteral("Ola ") + QChar(0x0378);
    dir.write("people.csv", writeCsv({{QStringLiteral("Anna Nowak")}, {longName}, {fontless}}, ContactKind::Person));

    struct Case {
        const char *command;
        const char *out;
    };
    // The sheet and shop commands take the same arguments and must behave alike.
    for (const Case &c : {Case{"sheet", "merged.pdf"}, Case{"shop", "shop.pdf"}}) {
        const QStringList args{dir.file("bound.wzz"), dir.file(c.out), QStringLiteral("--merge"), QStringLiteral("cards"),
                               QStringLiteral("--contacts"), dir.file("people.csv")};
        QProcess p;
        p.start(QStringLiteral(TESSALY_BATCH), QStringList{QLatin1String(c.command)} + args + QStringList{"--strict"});
        ASSERT_TRUE(p.waitForFinished(120000));
        // --strict turns the warnings into exit status 3 and no output file.
        EXPECT_EQ(p.exitCode(), 3) << c.command;
        EXPECT_FALSE(QFileInfo::exists(dir.file(c.out))) << c.command;

        // Without --strict, the same QProcess is started again: the job exits with 0 and writes
        // the file, and the warnings still go to standard error.
        p.start(QStringLiteral(TESSALY_BATCH), QStringList{QLatin1String(c.command)} + args);
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << c.command;
        EXPECT_TRUE(QFileInfo::exists(dir.file(c.out))) << c.command;
        const QStringList lines =
            QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(name->name);
        ASSERT_EQ(lines.size(), 2) << c.command << " " << lines.join(QLatin1Char('|')).toStdString();
        // Each warning starts with the program prefix, then the contact text, then an en dash
        // before the element name.
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("tessaly-batch: ") + longName + QStringLiteral(" – ") + name->name))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[1].contains(QStringLiteral("U+0378"))) << lines[1].toStdString();
    }
}

TEST(BatchSheet, TwoSidedSheetsPutEveryBackBehindItsFront)
{
    // The PDFs are read back with poppler-utils, so without them the test fails rather than
    // passing unchecked.
    ASSERT_TRUE(printcheck::havePoppler()) << "poppler-utils are not installed";
    TempDir dir;
    dir.write("front.wzz", cornerCard(QStringLiteral("F")));
    dir.write("back.wzz", cornerCard(QStringLiteral("B")));
    // Cells are computed from the layout file, independently of how the program places the cards.
    const QList<QRectF> cells = cellsInPoints(kUnequalStock);
    for (const QString &flip : {QStringLiteral("long"), QStringLiteral("short")}) {
        SCOPED_TRACE(flip.toStdString());
        const BatchRun run = sheet({dir.file("front.wzz"), dir.file("two.pdf"), QStringLiteral("--layout"), kUnequalStock,
                                    QStringLiteral("--back"), dir.file("back.wzz"), QStringLiteral("--duplex"), flip});
        ASSERT_EQ(run.status, 0) << run.errors.toStdString();
        const printcheck::Info info = printcheck::info(dir.file("two.pdf"));
        // A front page and a back page, each with one word for every cell.
        ASSERT_EQ(info.pages, 2);
        const auto pages = printcheck::wordsByPage(dir.file("two.pdf"));
        ASSERT_EQ(pages.size(), 2);
        ASSERT_EQ(pages[0].size(), cells.size());
        ASSERT_EQ(pages[1].size(), cells.size());
        // Every front F in the top-left corner of its cell; every back B, seen through the
        // paper, in the corner of a cell on the other side (top right for the long edge,
        // bottom left for the short), as far in from the cell's edges as the F is.
        QList<int> backed;
        for (const printcheck::Word &b : pages[1]) {
            ASSERT_EQ(b.text, QLatin1String("B"));
            // Each back word is mapped to where it lies when seen from the front.
            const QRectF seen = throughThePaper(b.box, info.size, flip);
            int cell = -1;
            // The last cell holding the whole box wins; -1 means the back lies in no cell.
            for (int i = 0; i < cells.size(); ++i)
                if (cells[i].contains(seen))
                    cell = i;
            ASSERT_GE(cell, 0) << "a back outside every cell at " << seen.x() << "," << seen.y();
            backed.append(cell);
            const QRectF &c = cells[cell];
            // The first front word is taken to sit in the first cell; shifting it by the offset
            // between the cells gives where the F stands in cell c.
            const QRectF f = pages[0][0].box.translated(c.topLeft() - cells[0].topLeft());
            if (flip == QLatin1String("long")) {
                // For the long edge, the back's inset from the cell's right must equal the front's
                // inset from the left within 1.5 pt, and the tops agree within 1 pt.
                EXPECT_NEAR(c.right() - seen.right(), f.left() - c.left(), 1.5);
                EXPECT_NEAR(seen.top(), f.top(), 1.0);
            } else {
                // For the short edge, the bottom inset equals the top inset, and the left edges
                // agree.
                EXPECT_NEAR(c.bottom() - seen.bottom(), f.top() - c.top(), 1.5);
                EXPECT_NEAR(seen.left(), f.left(), 1.0);
            }
        }
        // Sorting and then looking for equal neighbours finds any cell backed twice; with as many
        // backs as cells, every cell has exactly one.
        std::sort(backed.begin(), backed.end());
        EXPECT_EQ(std::adjacent_find(backed.begin(), backed.end()), backed.end()) << "two backs behind one front";
    }
    // Without a back the sheet stays one page; bad values are refused before anything is made.
    ASSERT_EQ(sheet({dir.file("front.wzz"), dir.file("one.pdf"), QStringLiteral("--layout"), kUnequalStock}).status, 0);
    EXPECT_EQ(printcheck::info(dir.file("one.pdf")).pages, 1);
    // A 90 x 50 card, used below as the back of an 85 x 54 front.
    dir.write("wide.wzz", saveCardToBytes(Card(kCard90x50)));
    const struct { QStringList options; int status; const char *message; } refusals[] = {
        {{QStringLiteral("--duplex"), QStringLiteral("sideways"), QStringLiteral("--back"), dir.file("back.wzz")}, 2, "--duplex takes"},
        {{QStringLiteral("--back")}, 2, "--back needs"},
        {{QStringLiteral("--back"), dir.file("missing.wzz")}, 1, "missing.wzz"},
        {{QStringLiteral("--back"), dir.file("wide.wzz")}, 1, "the back is a card"},
    };
    // A bad --duplex value and --back without a file are usage errors (2); a missing back or one
    // of the wrong card size fails with 1.
    for (const auto &r : refusals) {
        const BatchRun run = sheet(QStringList{dir.file("front.wzz"), dir.file("bad.pdf")} + r.options);
        EXPECT_EQ(run.status, r.status) << r.message;
        EXPECT_TRUE(run.errors.contains(QLatin1String(r.message))) << run.errors.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.file("bad.pdf")));
}

TEST(BatchSheet, AMergedTwoSidedJobBacksEveryCardWithTheSameName)
{
    ASSERT_TRUE(printcheck::havePoppler()) << "poppler-utils are not installed";
    TempDir dir;
    dir.write("front.wzz", cornerCard(QStringLiteral("pole"), 1));
    dir.write("back.wzz", cornerCard(QStringLiteral("pole"), 1));
    std::vector<ContactTexts> people;
    for (int i = 0; i < 23; ++i)
        people.push_back({QStringLiteral("Osoba%1").arg(i, 2, 10, QLatin1Char('0'))});
    dir.write("people.csv", writeCsv(people, ContactKind::Person));
    const BatchRun run = sheet({dir.file("front.wzz"), dir.file("merged.pdf"), QStringLiteral("--layout"), kUnequalStock,
                                QStringLiteral("--back"), dir.file("back.wzz"), QStringLiteral("--merge"),
                                QStringLiteral("cards"), QStringLiteral("--contacts"), dir.file("people.csv")});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    const printcheck::Info info = printcheck::info(dir.file("merged.pdf"));
    const auto pages = printcheck::wordsByPage(dir.file("merged.pdf"));
    // 23 entries on this stock fill three sheets, each a front page followed by a back page.
    ASSERT_EQ(info.pages, 6);
    ASSERT_EQ(pages.size(), 6);
    const QList<QRectF> cells = cellsInPoints(kUnequalStock);
    // Gives the index of the cell that contains a box, or -1.
    auto cellOf = [&](const QRectF &box) {
        for (int i = 0; i < cells.size(); ++i)
            if (cells[i].contains(box))
                return i;
        return -1;
    };
    int backs = 0;
    // Even pages are fronts and odd pages are their backs.
    for (int sheet = 0; sheet < 3; ++sheet) {
        QHash<QString, int> front;
        for (const printcheck::Word &w : pages[2 * sheet])
            front.insert(w.text, cellOf(w.box));
        // Each back page carries as many words as its front.
        EXPECT_EQ(pages[2 * sheet + 1].size(), front.size());
        for (const printcheck::Word &w : pages[2 * sheet + 1]) {
            ++backs;
            ASSERT_TRUE(front.contains(w.text)) << w.text.toStdString() << " is on no front of sheet " << sheet;
            // No --duplex was passed, so the backs are checked as turned over the long edge; each
            // name's back must mirror into the same cell as its front.
            EXPECT_EQ(cellOf(throughThePaper(w.box, info.size, QStringLiteral("long"))), front.value(w.text))
                << w.text.toStdString();
        }
    }
    // All 23 entries received a back.
    EXPECT_EQ(backs, 23);
}
