#include "designer/model/Card.h"
#include "designer/render/CardPainter.h"
#include "platform/metafile/EmfTestUtil.h"
#include "platform/metafile/GdiConstants.h"
#include "printing/layout/SheetLayout.h"
#include "printing/page/PageComposer.h"
#include "printing/page/Paper.h"
#include "printing/PrintCheck.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace tessaly;

namespace {
const QColor kSilver(192, 192, 192), kWhite(255, 255, 255), kRed(255, 0, 0), kBlue(0, 0, 255);

SheetLayout grid(int columns, int rows, int left = 20, int top = 20, int pitchW = 340, int pitchH = 192)
{
    SheetLayout l;
    l.columns = columns;
    l.rows = rows;
    l.leftMargin = left;
    l.topMargin = top;
    l.cardWidth = pitchW;
    l.cardHeight = pitchH;
    l.paper = QStringLiteral("A4");
    l.orientation = QStringLiteral("1");
    return l;
}

Paper a4Landscape() { return Paper{}; }

TKShape *addBlock(Card &card, QRect box, TColor colour)
{
    auto shape = std::make_unique<TKShape>();
    shape->setRect(box);
    shape->setPenWidth(0);
    shape->setBrushColor(colour);
    return card.add(std::move(shape));
}

TKLabel *addText(Card &card, const QString &text, QPoint at, TAlignment alignment = taLeftJustify)
{
    auto label = std::make_unique<TKLabel>();
    label->alignment = alignment;
    label->transparent = true;
    label->left = at.x();
    label->top = at.y();
    label->setCaption(text);
    return card.add(std::move(label));
}

QImage page(const Card &card, const SheetLayout &layout, PageMarks marks, const Paper &paper = a4Landscape())
{
    return emftest::play(composePage(card, layout, marks, paper), paper.size);
}

QColor at(const QImage &img, int x, int y) { return img.pixelColor(x, y); }

// The text records of a page: the string each one draws, with its reference point in page units.
struct TextOut {
    QString text;
    QPoint ref;
};
std::vector<TextOut> texts(const QByteArray &emf)
{
    std::vector<TextOut> out;
    // Logical units are a sixteenth of a page unit (the recorder's sub-pixel precision).
    const int scale = 16;
    for (const emftest::Record &r : emftest::records(emf)) {
        if (r.type != gdi::EMR_EXTTEXTOUTW)
            continue;
        const int n = r.i32(44), offString = r.i32(48);
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(char16_t(qFromLittleEndian<uint16_t>(r.bytes.constData() + offString + 2 * i)));
        out.push_back({s, QPoint(r.i32(36) / scale, r.i32(40) / scale)});
    }
    return out;
}
}  // namespace

TEST(Paper, SizeComesFromTheLayoutAndUnknownTextsLeaveItAlone)
{
    const struct {
        const char *paper, *orientation;
        PaperType type;
        Orientation orient;
        QSize size;
    } cases[] = {
        {"A4", "1", PaperType::A4, Orientation::Landscape, {1123, 794}},
        {"A4", "0", PaperType::A4, Orientation::Portrait, {794, 1123}},
        {"Letter", "0", PaperType::Letter, Orientation::Portrait, {816, 1056}},
        {"Letter", "1", PaperType::Letter, Orientation::Landscape, {1056, 816}},
        {"a4", "0", PaperType::A4, Orientation::Portrait, {794, 1123}},  // compared case-sensitively
        {"", "", PaperType::A4, Orientation::Landscape, {1123, 794}},
        {"Legal", "2", PaperType::A4, Orientation::Landscape, {1123, 794}},
    };
    for (const auto &c : cases) {
        Paper paper;  // A4 landscape, as before any layout
        SheetLayout l;
        l.paper = QString::fromLatin1(c.paper);
        l.orientation = QString::fromLatin1(c.orientation);
        applyLayoutPaper(paper, l);
        EXPECT_EQ(paper.type, c.type) << c.paper << "/" << c.orientation;
        EXPECT_EQ(paper.orientation, c.orient) << c.paper << "/" << c.orientation;
        EXPECT_EQ(paper.size, c.size) << c.paper << "/" << c.orientation;
    }
    // A loaded paper of its own size is only turned by an orientation.
    Paper custom{PaperType::Custom, Orientation::Portrait, QSize(500, 700)};
    SheetLayout turn;
    turn.orientation = QStringLiteral("1");
    applyLayoutPaper(custom, turn);
    EXPECT_EQ(custom.size, QSize(700, 500));
}

TEST(PageRecorder, FrameIsThePaperInHundredthsOfAMillimetreOnAScreenReferenceDevice)
{
    const struct { Paper paper; QSize frame; } cases[] = {
        {Paper{}, {29713, 21008}},
        {Paper{PaperType::Letter, Orientation::Portrait, Paper::sizeFor(PaperType::Letter, Orientation::Portrait)},
         {21590, 27940}},
    };
    for (const auto &c : cases) {
        const QByteArray emf = composePage(Card(kCard90x50), grid(0, 0), true, c.paper);
        const emftest::Record header = emftest::records(emf).front();
        EXPECT_EQ(QSize(header.i32(32) - header.i32(24), header.i32(36) - header.i32(28)), c.frame);
        EXPECT_EQ(QSize(header.i32(72), header.i32(76)), c.paper.size);  // reference device in pixels
        tessaly::MetafileRenderer r;
        ASSERT_TRUE(r.load(emf));
        EXPECT_EQ(r.defaultSize(), c.paper.size);
    }
}

TEST(DrawPage, EmptyGridsGiveOneBlankPage)
{
    Card card(kCard90x50);
    addBlock(card, QRect(0, 0, 340, 192), clRed);
    for (const SheetLayout &l : {grid(0, 5), grid(2, 0), grid(0, 0)}) {
        const QImage img = page(card, l, true);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), QSize(1123, 794));
        QImage white(img.size(), img.format());
        white.fill(Qt::white);
        EXPECT_EQ(img, white) << l.columns << " x " << l.rows;
    }
}

TEST(DrawPage, CutMarksAreSilverLsJustOutsideTheCardCorner)
{
    const Card blank(kCard90x50);
    const QImage img = page(blank, grid(1, 1, 30, 40), true);
    // Top-left corner at (30, 40): row 39 from x 29 to 32 and column 29 from y 39 to 42.
    const char *expected[] = {
        "......",  // y 38 (x 28..33)
        ".SSSS.",  // y 39
        ".S....",  // y 40
        ".S....",  // y 41
        ".S....",  // y 42
        "......",  // y 43
    };
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 6; ++col) {
            const QColor want = expected[row][col] == 'S' ? kSilver : kWhite;
            EXPECT_EQ(at(img, 28 + col, 38 + row), want) << "x " << 28 + col << " y " << 38 + row;
        }
    // Bottom-right corner of the 340 x 192 card: x + W = 370, y + H = 232.
    EXPECT_EQ(at(img, 370, 229), kSilver);
    EXPECT_EQ(at(img, 370, 233), kWhite);
    EXPECT_EQ(at(img, 370, 232), kSilver);
    EXPECT_EQ(at(img, 367, 232), kSilver);
    EXPECT_EQ(at(img, 366, 232), kWhite);
    EXPECT_EQ(at(img, 371, 232), kWhite);
    EXPECT_EQ(at(img, 370, 228), kWhite);
    EXPECT_EQ(at(img, 370, 234), kWhite);
    // The strokes are all outline: every pixel of the eight strokes is silver, and nothing
    // else (no black fill) is on the page.
    QRegion marks;
    for (const QRect &m : cutMarkRects(QPoint(30, 40), kCard90x50))
        marks += m;
    int silver = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = at(img, x, y);
            ASSERT_EQ(c, marks.contains(QPoint(x, y)) ? kSilver : kWhite) << "x " << x << " y " << y;
            silver += c == kSilver;
        }
    EXPECT_EQ(silver, 4 * (4 + 3));  // each corner: a stroke of 4 along one edge, 3 more along the other
}

TEST(DrawPage, CellsFollowTheGridAndAreDrawnWhole)
{
    Card card(kCard90x50);
    addBlock(card, QRect(0, 0, 340, 189), clRed);
    addBlock(card, QRect(0, 189, 340, 3), clBlue);  // the canvas is 3 taller than the 189 pitch
    // Second column's left marks fall on the first card's last column, drawn after it.
    const QImage two = page(card, grid(2, 2, 0, 20, 340, 189), true);
    EXPECT_EQ(at(two, 339, 20), kSilver);
    EXPECT_EQ(at(two, 339, 21), kSilver);
    EXPECT_EQ(at(two, 339, 22), kSilver);
    EXPECT_EQ(at(two, 339, 23), kRed);
    EXPECT_EQ(at(two, 339, 19), kSilver);
    // Rows overlap by 3: the lower card covers the upper card's bottom band...
    EXPECT_EQ(at(two, 100, 20 + 190), kRed);
    // ...and its own band lies at its bottom; the bottom marks of a cell lie at y + 192.
    EXPECT_EQ(at(two, 100, 20 + 189 + 190), kBlue);
    EXPECT_EQ(at(two, 340 + 340, 20 + 189 + 192), kSilver);
    EXPECT_EQ(at(two, 340 + 340, 20 + 189 + 193), kWhite);

    // Negative margins put cells partly off the paper; what is on it is drawn.
    const QImage off = page(card, grid(1, 1, -20, -30, 340, 189), false);
    EXPECT_EQ(at(off, 0, 0), kRed);
    EXPECT_EQ(at(off, 319, 100), kRed);
    EXPECT_EQ(at(off, 320, 100), kWhite);
    EXPECT_EQ(at(off, 100, 160), kBlue);
}

TEST(DrawPage, MarksAreTheOnlyDifferenceWhenTicked)
{
    Card card(kCard90x50);
    addBlock(card, QRect(10, 10, 100, 50), clBlue);
    addText(card, QStringLiteral("Jan Kowalski"), QPoint(120, 20));
    const SheetLayout l = grid(3, 3, 25, 25);
    const QImage with = page(card, l, true), without = page(card, l, false);
    QRegion marks;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            for (const QRect &m : cutMarkRects(cellOrigin(l, c, r), card.size()))
                marks += m;
    int inMarks = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            ASSERT_TRUE(marks.contains(QPoint(x, y))) << x << "," << y;
            ++inMarks;
        }
    int markArea = 0;
    for (const QRect &r : marks)
        markArea += r.width() * r.height();
    EXPECT_EQ(inMarks, markArea);  // every mark pixel shows (they lie on white)
}

TEST(DrawPage, TextsGetOneTrailingSpaceOnThePageButNotOnTheCard)
{
    Card card(kCard90x50);
    TKLabel *left = addText(card, QStringLiteral("Jan Kowalski"), QPoint(20, 20));
    TKLabel *right = addText(card, QStringLiteral("Prezes"), QPoint(200, 80), taRightJustify);
    TKLabel *hidden = addText(card, QStringLiteral("Ukryty"), QPoint(20, 150));
    hidden->visible = false;
    const QRect leftBox = left->rect(), rightBox = right->rect();
    // Edits and undo history follow the live card: composition must not touch it.
    const SheetLayout l = grid(2, 5, 30, 10);
    const QByteArray emf = composePage(card, l, false, Paper{});
    EXPECT_EQ(left->caption(), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(right->caption(), QStringLiteral("Prezes"));
    EXPECT_EQ(left->rect(), leftBox);
    EXPECT_EQ(right->rect(), rightBox);

    int lefts = 0, rights = 0;
    for (const TextOut &t : texts(emf)) {
        EXPECT_NE(t.text, QStringLiteral("Ukryty ")) << "hidden elements are not printed";
        if (t.text == QStringLiteral("Jan Kowalski ")) {
            ++lefts;
        } else if (t.text == QStringLiteral("Prezes ")) {
            ++rights;
        }
    }
    EXPECT_EQ(lefts, 10);
    EXPECT_EQ(rights, 10);

    // A left-aligned text starts where it did; a right-aligned one grows to the left, so it
    // starts earlier by the width of the space.
    TKLabel measured;
    measured.setCaption(QStringLiteral("Prezes "));
    const int grown = measured.width - [&] { TKLabel m; m.setCaption(QStringLiteral("Prezes")); return m.width; }();
    ASSERT_GT(grown, 0);
    const QPoint first = cellOrigin(l, 0, 0);
    bool sawLeft = false, sawRight = false;
    for (const TextOut &t : texts(emf)) {
        if (t.text == QStringLiteral("Jan Kowalski ") && !sawLeft) {
            EXPECT_NEAR(t.ref.x(), first.x() + leftBox.left(), 1);
            sawLeft = true;
        }
        if (t.text == QStringLiteral("Prezes ") && !sawRight) {
            EXPECT_NEAR(t.ref.x(), first.x() + rightBox.left() - grown, 1);
            sawRight = true;
        }
    }
    EXPECT_TRUE(sawLeft && sawRight);
}

TEST(DrawPage, PicturesLookAsOnTheCardAndHiddenElementsStayOff)
{
    QImage halves(20, 10, QImage::Format_RGB32);
    halves.fill(Qt::red);
    {
        QPainter p(&halves);
        p.fillRect(10, 0, 10, 10, Qt::blue);
    }
    const struct { bool stretch, proportional; } modes[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto &m : modes) {
        SCOPED_TRACE(testing::Message() << "stretch " << m.stretch << " proportional " << m.proportional);
        Card card(kCard90x50);
        auto image = std::make_unique<TKImage>();
        image->picture = Picture::fromImage(halves);
        image->setRect(QRect(40, 20, 60, 60));
        image->stretch = m.stretch;
        image->proportional = m.proportional;
        card.add(std::move(image));
        TKShape *hidden = addBlock(card, QRect(200, 20, 60, 60), clRed);
        hidden->visible = false;
        const QImage img = page(card, grid(1, 1, 0, 0), false);
        const QImage own = renderCard(card);
        // Own size at the corner, stretched over the box, or 60 x 30 in its middle.
        for (QPoint pt : {QPoint(41, 21), QPoint(58, 28), QPoint(41, 50), QPoint(98, 50), QPoint(41, 78), QPoint(98, 78)})
            EXPECT_EQ(img.pixelColor(pt), own.pixelColor(pt)) << pt.x() << "," << pt.y();
        EXPECT_EQ(at(img, 230, 50), kWhite);
    }
}

TEST(MarginMarks, EveryCutOfTheGridIsExtendedIntoBothMarginsAndNeverOntoACard)
{
    SheetLayout gaps = grid(2, 2, 40, 60);
    gaps.columnGap = 12;
    gaps.rowGap = 9;
    const struct {
        const char *name;
        SheetLayout layout;
        QSize card;
        QList<int> xs, ys;  // the cuts across and down
    } cases[] = {
        // Touching cards share their cuts.
        {"touching", grid(3, 4, 50, 20, 340, 189), {340, 189}, {50, 390, 730, 1070}, {20, 209, 398, 587, 776}},
        {"gaps", gaps, {340, 192}, {40, 380, 392, 732}, {60, 252, 261, 453}},
        // A canvas taller than the pitch: the cards overlap and each edge is a cut of its own.
        {"overlap", grid(1, 2, 20, 20, 340, 189), {340, 192}, {20, 360}, {20, 209, 212, 401}},
    };
    const double mm = 96 / 25.4;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QRect cards;
        for (int col = 0; col < c.layout.columns; ++col)
            for (int row = 0; row < c.layout.rows; ++row)
                cards |= QRect(cellOrigin(c.layout, col, row), c.card);
        const QList<QRectF> lines = marginMarkRects(c.layout, c.card);
        ASSERT_EQ(lines.size(), 2 * (c.xs.size() + c.ys.size()));
        QList<int> xs, ys;
        for (const QRectF &l : lines) {
            const bool vertical = l.height() > l.width();
            EXPECT_NEAR(vertical ? l.height() : l.width(), 5 * mm, 1e-6);
            EXPECT_NEAR(vertical ? l.width() : l.height(), 1, 1e-6);
            // At least the gap away from every card, on the cut's extension.
            EXPECT_FALSE(l.intersects(QRectF(cards).adjusted(-0.99 * mm, -0.99 * mm, 0.99 * mm, 0.99 * mm)));
            if (vertical) {
                xs << int(l.center().x());
                EXPECT_TRUE(l.bottom() < cards.top() || l.top() > cards.top() + cards.height());
            } else {
                ys << int(l.center().y());
                EXPECT_TRUE(l.right() < cards.left() || l.left() > cards.left() + cards.width());
            }
        }
        for (int x : c.xs)
            EXPECT_EQ(xs.count(x), 2) << "cut at x " << x;
        for (int y : c.ys)
            EXPECT_EQ(ys.count(y), 2) << "cut at y " << y;
    }
    EXPECT_TRUE(marginMarkRects(grid(0, 3), kCard90x50).isEmpty());
}

TEST(DrawPage, MarginLinesAreBlackAndTheOnlyDifferenceBesideTheCornerMarks)
{
    // A dark card on touching cells: the corner marks vanish on it, the margin lines do not.
    Card card(kCard90x50);
    addBlock(card, QRect(QPoint(0, 0), card.size()), clBlack);
    const SheetLayout l = grid(3, 4, 51, 19, 340, 189);
    const QList<QRectF> lines = marginMarkRects(l, card.size());
    for (const bool corners : {false, true}) {
        const QImage with = page(card, l, PageMarks(corners, true)), without = page(card, l, PageMarks(corners, false));
        const QStringList problems = printcheck::marginLineProblems(with, without, lines, 96);
        EXPECT_TRUE(problems.isEmpty()) << corners << ": " << problems.join(QStringLiteral("; ")).toStdString();
    }
    // The lines belong to the sheet: a merge page with only its last cell filled has them all,
    // a page without any card has none.
    const Paper paper = a4Landscape();
    auto merged = [&](int filledFrom, bool marginLines) {
        PageRecorder recorder(paper);
        CellPrinter().drawPage(*recorder.painter(), l, PageMarks(false, marginLines),
                               [&](int cell) { return cell >= filledFrom ? &card : nullptr; });
        return emftest::play(recorder.finish(), paper.size);
    };
    const QStringList problems = printcheck::marginLineProblems(merged(11, true), merged(11, false), lines, 96);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("; ")).toStdString();
    QImage white(paper.size, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(merged(12, true), white);
}
