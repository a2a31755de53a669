#include "designer/model/Card.h"
#include "printing/PrintCheck.h"
#include "printing/layout/SheetLayout.h"
#include "printing/merge/MergeJob.h"
#include "printing/output/PdfExport.h"
#include "printing/page/Duplex.h"
#include "printing/page/DuplexChoices.h"
#include "printing/page/PageComposer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessaly;

namespace {
constexpr double kMmPerUnit = 25.4 / 96;

// A 2 x 5 A4 stock whose left margin (12 mm) is not its right margin (18 mm), nor its top
// margin (21.5 mm) its bottom one, as stored in 1/100 mm.
SheetLayout unequalStock()
{
    SheetLayout l;
    l.columns = 2;
    l.rows = 5;
    l.cardWidth = 9000;
    l.cardHeight = 5080;
    l.leftMargin = 1200;
    l.topMargin = 2150;
    l.columnGap = 0;
    l.rowGap = 0;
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
}  // namespace

// The back of every cell lies where the front cell is when measured from the paper's other
// edge, worked out in millimetres on the stock as sold.
TEST(DuplexSheets, EachBackCellLiesBehindItsFrontCellMeasuredFromTheOtherEdge)
{
    const SheetLayout raw = unequalStock();
    const SheetLayout layout = toPixels(raw);
    const Paper paper = paperOf(layout);
    const QSize card = kCard90x50;
    const double cardW = card.width() * kMmPerUnit, cardH = card.height() * kMmPerUnit;
    const struct {
        DuplexFlip flip;
        const char *name;
    } flips[] = {{DuplexFlip::LongEdge, "long edge"}, {DuplexFlip::ShortEdge, "short edge"}};
    for (const auto &f : flips) {
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 5; ++r) {
                SCOPED_TRACE(testing::Message() << f.name << ", column " << c << ", row " << r);
                // The front cell in millimetres from the left and top edges of the paper.
                const double x = 12.0 + c * 90.0, y = 21.5 + r * 50.8;
                // Seen from the back, the paper's right (long edge) or bottom (short edge)
                // edge is where that distance is measured from.
                const QPointF expected = f.flip == DuplexFlip::LongEdge ? QPointF(210.0 - x - cardW, y)
                                                                        : QPointF(x, 297.0 - y - cardH);
                const QPoint got = backCellOrigin(layout, paper.size, card, f.flip, c, r);
                EXPECT_LE(std::abs(got.x() * kMmPerUnit - expected.x()), kMmPerUnit) << got.x();
                EXPECT_LE(std::abs(got.y() * kMmPerUnit - expected.y()), kMmPerUnit) << got.y();
            }
    }
    // The right margin is 18 mm, so the back's first column starts there, not at 12 mm.
    EXPECT_EQ(backCellOrigin(layout, paper.size, card, DuplexFlip::LongEdge, 1, 0).x(),
              paper.size.width() - cellOrigin(layout, 1, 0).x() - card.width());
    EXPECT_NEAR(backCellOrigin(layout, paper.size, card, DuplexFlip::LongEdge, 1, 0).x() * kMmPerUnit, 18.0, kMmPerUnit);

    // A landscape sheet turned about its long edge turns top to bottom: its rows change sides.
    SheetLayout wide = layout;
    wide.columns = 3;
    wide.rows = 4;
    wide.orientation = QStringLiteral("1");
    const QSize landscape = paperOf(wide).size;
    ASSERT_GT(landscape.width(), landscape.height());
    EXPECT_FALSE(flipMirrorsColumns(DuplexFlip::LongEdge, landscape));
    EXPECT_TRUE(flipMirrorsColumns(DuplexFlip::ShortEdge, landscape));
    const QPoint front = cellOrigin(wide, 2, 0);
    EXPECT_EQ(backCellOrigin(wide, landscape, card, DuplexFlip::LongEdge, 2, 0),
              QPoint(front.x(), landscape.height() - front.y() - card.height()));
    // The mapping of cells is its own inverse.
    for (int cell = 0; cell < 12; ++cell)
        for (DuplexFlip flip : {DuplexFlip::LongEdge, DuplexFlip::ShortEdge})
            EXPECT_EQ(backCellOf(wide, backCellOf(wide, cell, landscape, flip), landscape, flip), cell);
}

// A merged two-sided job: every sheet followed by its back, where each cell's back names the
// same entry as the front it lies behind, and the cut marks go on both sides.
TEST(DuplexSheets, MergedBacksShowTheEntryOfTheFrontTheyLieBehind)
{
    ASSERT_TRUE(printcheck::havePoppler()) << "poppler-utils are not installed";
    TempDir dir;
    const SheetLayout layout = toPixels(unequalStock());
    const Paper paper = paperOf(layout);
    Card front(kCard90x50), back(kCard90x50);
    for (Card *side : {&front, &back}) {
        TKLabel *t = side->insertText(QPoint(side == &front ? 20 : 200, 30));
        t->setCaption(QStringLiteral("pole"));
        t->highlightDepth = 1;
        t->showHint = true;
    }
    MergeEntries entries;
    for (int i = 0; i < 23; ++i)
        entries.persons.push_back({QStringLiteral("Osoba%1").arg(i, 2, 10, QLatin1Char('0'))});
    for (MergeMode mode : {MergeMode::PerCard, MergeMode::PerSheet}) {
        MergeJob job(front, layout, PageMarks(true), mode, entries);
        const int sheets = job.pageCount();
        job.setBack(&back, DuplexFlip::LongEdge, paper.size);
        ASSERT_EQ(job.pageCount(), 2 * sheets);
        EXPECT_FALSE(job.isBackPage(0));
        EXPECT_TRUE(job.isBackPage(1));
        if (mode == MergeMode::PerSheet) {
            EXPECT_EQ(job.entryAt(3, 9), 1);
            continue;
        }
        ASSERT_EQ(sheets, 3);
        // Back cell 0 (left column, top row) lies behind front cell 5 (right column, top row).
        EXPECT_EQ(job.entryAt(1, 0), 5);
        EXPECT_EQ(job.entryAt(5, 0), -1);  // behind front cell 5 of the third sheet: entry 25 of 23
        EXPECT_EQ(job.entryAt(5, 5), 20);
        QList<QByteArray> pages;
        for (int i = 0; i < job.pageCount(); ++i)
            pages.append(job.composePage(i, paper));
        writePdf(pages, paper, dir.file("job.pdf"));
        const auto byPage = printcheck::wordsByPage(dir.file("job.pdf"));
        ASSERT_EQ(byPage.size(), 6);
        const double pt = 72.0 / 96, width = paper.size.width() * pt;
        int matched = 0;
        for (int sheet = 0; sheet < 3; ++sheet)
            for (const printcheck::Word &b : byPage[2 * sheet + 1]) {
                // Seen through the paper the back's word lies in the cell of the front's.
                const QPointF through(width - b.box.center().x(), b.box.center().y());
                bool found = false;
                for (const printcheck::Word &f : byPage[2 * sheet]) {
                    const int c = f.box.center().x() / pt < cellOrigin(layout, 1, 0).x() ? 0 : 1;
                    const QRectF cell(QPointF(cellOrigin(layout, c, 0).x() * pt, f.box.top() - 30 * pt),
                                      QSizeF(kCard90x50.width() * pt, kCard90x50.height() * pt));
                    if (f.text == b.text) {
                        found = true;
                        EXPECT_TRUE(cell.contains(through)) << b.text.toStdString();
                    }
                }
                EXPECT_TRUE(found) << b.text.toStdString();
                matched += found;
            }
        EXPECT_EQ(matched, 23);
    }
}

TEST(DuplexSheets, EachStockKeepsItsTurnAndOtherLinesSurvive)
{
    TempDir dir;
    const QString path = DuplexChoices::pathIn(dir.path());
    dir.write("obracanie.opt", "# notatka\r\nust90x50.opt|A=B=short\r\nnie rozumiem\r\n");
    DuplexChoices c = DuplexChoices::load(path);
    EXPECT_EQ(c.get(QStringLiteral("ust90x50.opt"), QStringLiteral("A=B")), DuplexFlip::ShortEdge);
    EXPECT_EQ(c.get(QStringLiteral("ust85x54.opt"), QStringLiteral("A=B")), DuplexFlip::LongEdge);
    EXPECT_EQ(c.get(QStringLiteral("ust90x50.opt"), QStringLiteral("Żółta")), DuplexFlip::LongEdge);
    c.set(QStringLiteral("ust90x50.opt"), QStringLiteral("Żółta"), DuplexFlip::ShortEdge);
    c.set(QStringLiteral("ust90x50.opt"), QStringLiteral("A=B"), DuplexFlip::LongEdge);
    c.save(path);
    EXPECT_EQ(dir.read("obracanie.opt"),
              QByteArray("# notatka\r\nnie rozumiem\r\nust90x50.opt|\xAF\xF3\xB3ta=short\r\nust90x50.opt|A=B=long\r\n"));
    // A missing file turns every stock about the long edge.
    EXPECT_EQ(DuplexChoices::load(dir.file("brak.opt")).get(QStringLiteral("x"), QStringLiteral("y")), DuplexFlip::LongEdge);
}
