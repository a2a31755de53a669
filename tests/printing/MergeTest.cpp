#include "contacts/ContactList.h"
#include "designer/model/Card.h"
#include "platform/core/IoError.h"
#include "printing/PrintCheck.h"
#include "printing/layout/SheetLayout.h"
#include "printing/merge/MergeJob.h"
#include "printing/output/PdfExport.h"
#include "printing/page/PageComposer.h"
#include "printing/page/TMetafileList.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>

using namespace tessaly;

namespace {
constexpr double kPt = 72.0 / 96.0;  // points per page unit

// A ten-up A4 portrait stock: two columns of five 340 x 192 cells.
SheetLayout tenUp()
{
    SheetLayout l;
    l.columns = 2;
    l.rows = 5;
    l.cardWidth = 340;
    l.cardHeight = 192;
    l.leftMargin = 40;
    l.topMargin = 20;
    l.paper = QStringLiteral("A4");
    l.orientation = QStringLiteral("0");
    return l;
}

Paper paperOf(const SheetLayout &layout)
{
    Paper paper;
    applyLayoutPaper(paper, layout);
    return paper;
}

// A card with the name (field 1, left) and a centred title (field 2) bound, and a company
// name (field 8) bound but left showing its own text.
struct BoundCard {
    Card card{kCard90x50};
    TKLabel *name, *title, *company;
    BoundCard()
    {
        name = text(QPoint(20, 20), QStringLiteral("Nazwisko"), 1);
        title = text(QPoint(100, 100), QStringLiteral("Stanowisko"), 2);
        title->alignment = taCenter;
        company = text(QPoint(20, 150), QStringLiteral("Własna"), 8);
        company->showHint = false;
    }
    TKLabel *text(QPoint at, const QString &caption, int field)
    {
        TKLabel *t = card.insertText(at);
        CardFont font = t->font();
        font.name = QStringLiteral("Liberation Sans");
        font.setSize(12);
        t->setFont(font);
        t->setCaption(caption);
        t->highlightDepth = field;
        t->showHint = true;
        return t;
    }
};

// Entry i is named OsobaNN; titles alternate between a short and a long word, so that
// re-centring shows.
MergeEntries entries(int n)
{
    MergeEntries e;
    for (int i = 0; i < n; ++i)
        e.persons.push_back({QStringLiteral("Osoba%1").arg(i, 2, 10, QLatin1Char('0')),
                             i % 2 ? QStringLiteral("Kierownik") : QStringLiteral("Dyrektorka-handlowa-regionu")});
    e.company[0] = QStringLiteral("Firma");
    return e;
}

QList<QList<printcheck::Word>> pdfWords(MergeJob &job, const SheetLayout &layout, const TempDir &dir)
{
    QList<QByteArray> pages;
    for (int i = 0; i < job.pageCount(); ++i)
        pages.append(job.composePage(i, paperOf(layout)));
    writePdf(pages, paperOf(layout), dir.file("job.pdf"));
    return printcheck::wordsByPage(dir.file("job.pdf"));
}

// The cell a point (in points) lies in, in drawing order.
int cellAt(const SheetLayout &l, QPointF pt)
{
    const int c = int(std::floor((pt.x() / kPt - l.leftMargin) / l.cardWidth));
    const int r = int(std::floor((pt.y() / kPt - l.topMargin) / l.cardHeight));
    return c * l.rows + r;
}
}  // namespace

TEST(MergedSheets, OneEntryPerCardFillsCellsInDrawingOrderAcrossPages)
{
    ASSERT_TRUE(printcheck::havePoppler()) << "poppler-utils are not installed";
    BoundCard b;
    const QRect titleBox = b.title->rect();
    const SheetLayout layout = tenUp();
    MergeJob job(b.card, layout, false, MergeMode::PerCard, entries(23));
    ASSERT_EQ(job.pageCount(), 3);
    EXPECT_EQ(job.entryAt(0, 1), 1);  // cell 1 is the second row of the first column
    EXPECT_EQ(job.entryAt(2, 2), 22);
    EXPECT_EQ(job.entryAt(2, 3), -1);

    TempDir dir;
    const auto pages = pdfWords(job, layout, dir);
    ASSERT_EQ(pages.size(), 3);
    const QPointF origin0 = QPointF(cellOrigin(layout, 0, 0)) * kPt;
    QList<int> names(3, 0);
    QList<double> titleCentres;
    for (int page = 0; page < 3; ++page) {
        for (const printcheck::Word &w : pages[page]) {
            const int cell = cellAt(layout, w.box.center());
            const QPointF shift = QPointF(cellOrigin(layout, cell / layout.rows, cell % layout.rows)) * kPt - origin0;
            if (w.text.startsWith(QLatin1String("Osoba"))) {
                ++names[page];
                // Each name in the cell of its entry, where the name element stands on the card.
                EXPECT_EQ(w.text.mid(5).toInt(), page * 10 + cell) << w.text.toStdString();
                EXPECT_NEAR(w.box.left() - shift.x(), (40 + 20) * kPt, 4) << w.text.toStdString();
                EXPECT_NEAR(w.box.top() - shift.y(), (20 + 20) * kPt, 4) << w.text.toStdString();
            } else if (w.text == QLatin1String("Kierownik") || w.text.startsWith(QLatin1String("Dyrektorka"))) {
                titleCentres.append(w.box.center().x() - shift.x());
            } else {
                // The element that keeps its own text shows it; no company entry was bound in.
                EXPECT_EQ(w.text, QString::fromUtf8("Własna"));
            }
        }
    }
    EXPECT_EQ(names, QList<int>({10, 10, 3}));
    // Centred texts of any length keep the element's centre.
    ASSERT_EQ(titleCentres.size(), 23);
    for (double c : titleCentres)
        EXPECT_NEAR(c, titleCentres.first(), 3);
    EXPECT_NEAR(titleCentres.first(), (40 + titleBox.center().x()) * kPt, 6);
    // The card itself is as it was.
    EXPECT_EQ(b.name->caption(), QStringLiteral("Nazwisko"));
    EXPECT_EQ(b.title->rect(), titleBox);
}

TEST(MergedSheets, OneSheetPerEntryShowsThatEntryInEveryCell)
{
    ASSERT_TRUE(printcheck::havePoppler()) << "poppler-utils are not installed";
    BoundCard b;
    const SheetLayout layout = tenUp();
    MergeJob job(b.card, layout, true, MergeMode::PerSheet, entries(3));
    ASSERT_EQ(job.pageCount(), 3);
    TempDir dir;
    const auto pages = pdfWords(job, layout, dir);
    ASSERT_EQ(pages.size(), 3);
    for (int page = 0; page < 3; ++page) {
        QStringList names;
        for (const printcheck::Word &w : pages[page])
            if (w.text.startsWith(QLatin1String("Osoba")))
                names << w.text;
        EXPECT_EQ(names, QStringList(10, QStringLiteral("Osoba%1").arg(page, 2, 10, QLatin1Char('0')))) << page;
    }
}

TEST(MergedSheets, UnmergedAndUnboundPagesAreTheSheetOfToday)
{
    BoundCard b;
    const SheetLayout layout = tenUp();
    const Paper paper = paperOf(layout);
    const QByteArray today = composePage(b.card, layout, true, paper);
    ASSERT_FALSE(today.isEmpty());
    MergeJob off(b.card, layout, true, MergeMode::Off, entries(5));
    ASSERT_EQ(off.pageCount(), 1);
    EXPECT_EQ(off.composePage(0, paper), today);

    // A card without bound texts merged over a full sheet is drawn cell by cell exactly as
    // the one card on every cell.
    Card plain(kCard90x50);
    plain.insertShape(QPoint(10, 10))->setRect(QRect(10, 10, 80, 40));
    TKLabel *t = plain.insertText(QPoint(120, 40));
    t->setCaption(QStringLiteral("Bez pola"));
    MergeJob full(plain, layout, true, MergeMode::PerCard, entries(10));
    ASSERT_EQ(full.pageCount(), 1);
    EXPECT_EQ(full.composePage(0, paper), composePage(plain, layout, true, paper));
}

TEST(MergedSheets, PageCounts)
{
    struct Case {
        MergeMode mode;
        qsizetype entries;
        int cells;
        int pages;
    } cases[] = {
        {MergeMode::Off, 0, 10, 1},       {MergeMode::Off, 40, 10, 1},     {MergeMode::PerCard, 0, 10, 0},
        {MergeMode::PerCard, 10, 10, 1},  {MergeMode::PerCard, 11, 10, 2}, {MergeMode::PerCard, 1000, 10, 100},
        {MergeMode::PerCard, 5, 0, 1},    {MergeMode::PerSheet, 0, 10, 0}, {MergeMode::PerSheet, 3, 10, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mergePageCount(c.mode, c.entries, c.cells), c.pages) << int(c.mode) << " " << c.entries << " " << c.cells;
}

TEST(MergedSheets, JobsPastTheStoreAreRefusedBeforeComposing)
{
    const qint64 cap = TMetafileList::kMaxStreamBytes;
    EXPECT_NO_THROW(checkJobFitsStore(1000, 100, 110000));
    EXPECT_THROW(checkJobFitsStore(1000, 101, 110000), IoError);
    // 100,000 pages of 25 kB are past 2 GB however the product is formed.
    try {
        checkJobFitsStore(25000, 100000, cap);
        FAIL();
    } catch (const IoError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("100000"))) << e.text().toStdString();
    }
    EXPECT_NO_THROW(checkJobFitsStore(25000, 100, cap));
}

TEST(MergedSheets, EntriesComeFromContactFilesVCardsAndCsv)
{
    TempDir dir;
    ContactList list;
    list.append(ContactRecord::fromTexts({QStringLiteral("Nowak"), QStringLiteral("Kierownik")}));
    list.append(ContactRecord::fromTexts({QString::fromUtf8("Żak")}));
    // A name the record form cannot hold comes from the exact texts beside the contact file.
    list.append(ContactRecord::fromTexts({QString::fromUtf8("Ελένη Παπαδοπούλου"), QString::fromUtf8("王小明 🌸")}));
    SaveContactList(list, dir.file("osoby.adb"));
    dir.write("osoby.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jan Nowak\r\nTITLE:Szef\r\nEND:VCARD\r\n");
    dir.write("osoby.txt", "Nowak\r\n");

    const auto adb = readMergeFile(dir.file("osoby.adb"), ContactKind::Person);
    ASSERT_EQ(adb.size(), 3u);
    EXPECT_EQ(adb[0][1], QStringLiteral("Kierownik"));
    EXPECT_EQ(adb[1][0], QString::fromUtf8("Żak"));
    EXPECT_EQ(adb[2][0], QString::fromUtf8("Ελένη Παπαδοπούλου"));
    EXPECT_EQ(adb[2][1], QString::fromUtf8("王小明 🌸"));
    const auto vcf = readMergeFile(dir.file("osoby.vcf"), ContactKind::Person);
    ASSERT_EQ(vcf.size(), 1u);
    EXPECT_EQ(vcf[0][0], QStringLiteral("Jan Nowak"));
    EXPECT_THROW(readMergeFile(dir.file("osoby.txt"), ContactKind::Person), IoError);
    EXPECT_THROW(readMergeFile(dir.file("brak.adb"), ContactKind::Person), IoError);
}
