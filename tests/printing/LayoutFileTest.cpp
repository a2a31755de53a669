/*
 * Tests the stock layout file and the SheetLayout helpers built on it. A file is a run of 14-line
 * blocks, one per stock; each value is the text after a line's first "=", read by its line's
 * position in the block, in hundredths of a millimetre, and toPixels converts the values at 96
 * pixels per inch. The helpers build such byte streams, in memory or from the shipped assets. The
 * tests cover which blocks are listed, integer parsing and its error texts, margin saving that
 * keeps other bytes, and the shipped stocks fitting their paper.
 */
#include "platform/core/Cp1250.h"
#include "platform/core/IoError.h"
#include "printing/layout/LayoutFile.h"
#include "printing/layout/StockImport.h"
#include "support/TempDir.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
QByteArray lines(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += (i % 14 == 1 ? "Name=stock " + QByteArray::number(i / 14) : "k" + QByteArray::number(i) + "=0") + "\r\n";
    return out;
}

// One block with the given values on lines 2..13, followed by the line the listing rule needs.
QByteArray block(const QList<QByteArray> &values, const QByteArray &name = "Test")
{
    static const char *keys[] = {"CardWidth", "CardHeight", "Rows", "Columns", "TopMargin", "LeftMargin",
                                 "ColumnGap", "RowGap", "Paper", "Orientation", "Note1", "Note2"};
    QByteArray out = "[1]=header\r\nName=" + name + "\r\n";
    for (int i = 0; i < 12; ++i)
        out += QByteArray(keys[i]) + "=" + values.value(i) + "\r\n";
    // Without this fifteenth line the block would not be listed at all.
    return out + "end\r\n";
}

// Returns empty when the asset cannot be opened, which the caller treats as a failure rather than
// as an empty file.
QByteArray asset(const char *name)
{
    QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/assets/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(LayoutFile, ListsABlockOnlyWhenALineFollowsIt)
{
    const struct { int lines, listed; } cases[] = {
        {0, 0}, {1, 0}, {14, 0}, {15, 1}, {27, 1}, {28, 1}, {29, 2}, {140, 9}, {141, 10},
    };
    for (const auto &c : cases) {
        const LayoutFile f = LayoutFile::fromBytes(lines(c.lines));
        EXPECT_EQ(f.layoutCount(), c.listed) << c.lines << " lines";
        ASSERT_EQ(f.names().size(), c.listed);
        if (c.listed > 0) {
            EXPECT_EQ(f.names().last(), QStringLiteral("stock %1").arg(c.listed - 1));
        }
    }
}

TEST(LayoutFile, ConvertsBetweenHundredthsOfMillimetresAndPixels)
{
    // Rounding is to the nearest pixel, not truncation: 5000 hundredths is 50 mm, about 188.98
    // pixels, and gives 189; negatives round symmetrically, so -1300 gives -49.
    const struct { int hundredths, pixels; } toPx[] = {
        {9000, 340}, {8500, 321}, {5000, 189}, {5400, 204}, {1300, 49}, {8890, 336}, {-1300, -49}, {0, 0},
    };
    for (const auto &c : toPx)
        EXPECT_EQ(hundredthsMmToPixels(c.hundredths), c.pixels) << c.hundredths;
    // The way back does not restore the original: 49 pixels are about 1296.5 hundredths and give
    // 1296, not 1300.
    const struct { int pixels, hundredths; } toMm[] = {{49, 1296}, {-5, -132}, {0, 0}, {340, 8996}};
    for (const auto &c : toMm)
        EXPECT_EQ(pixelsToHundredthsMm(c.pixels), c.hundredths) << c.pixels;
    // A pixel count whose hundredths would not fit in an int must raise LayoutError instead of
    // wrapping.
    EXPECT_THROW(pixelsToHundredthsMm(std::numeric_limits<int>::max()), LayoutError);
}

TEST(LayoutFile, ReadsABlockAndConvertsItToPixels)
{
    const LayoutFile f = LayoutFile::fromBytes(
        block({"9000", "5080", "5", "2", "1300", "-500", "1000", "0", "A4", "0", "n1", "n2 \xB9\xEA"}, "Av=x"));
    const SheetLayout raw = f.layout(0);
    EXPECT_EQ(raw.name, QStringLiteral("Av=x"));  // the value is everything after the first "="
    EXPECT_EQ(raw.cardWidth, 9000);
    EXPECT_EQ(raw.leftMargin, -500);
    // The note bytes are decoded as Windows-1250, not Latin-1.
    EXPECT_EQ(raw.note2, QStringLiteral("n2 ąę"));
    const SheetLayout px = toPixels(raw);
    EXPECT_EQ(px.cardWidth, 340);
    EXPECT_EQ(px.cardHeight, 192);
    EXPECT_EQ(px.rows, 5);
    EXPECT_EQ(px.columns, 2);
    EXPECT_EQ(px.topMargin, 49);
    // A negative margin converts like any other: -500 hundredths, about -18.9 pixels, gives -19,
    // and the column gap of 1000 gives 38 the same way.
    EXPECT_EQ(px.leftMargin, -19);
    EXPECT_EQ(px.columnGap, 38);
    EXPECT_EQ(px.paper, QStringLiteral("A4"));
    EXPECT_EQ(px.note1, QStringLiteral("n1"));
}

TEST(LayoutFile, RefusesMalformedNumbersAndMissingBlocksNamingTheCause)
{
    // Surrounding spaces and a leading sign are accepted, but a lone sign, an empty value,
    // decimals, trailing letters, hexadecimal and anything past the int range are refused.
    const struct { const char *text; bool ok; int value; } ints[] = {
        {"12", true, 12},        {" -7 ", true, -7},    {"+3", true, 3},
        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"2147483648", false, 0}, {"", false, 0},       {"-", false, 0},
        {"1.5", false, 0},       {"12a", false, 0},     {"0x10", false, 0},
    };
    for (const auto &c : ints) {
        if (c.ok) {
            EXPECT_EQ(parseLayoutInt(QLatin1String(c.text)), c.value) << c.text;
        } else {
            EXPECT_THROW(parseLayoutInt(QLatin1String(c.text)), LayoutError) << c.text;
        }
    }

    // Only the layout call parses numbers, so a malformed value does not stop fromBytes; the error
    // comes when the block is read, and its text quotes the raw value.
    const LayoutFile f = LayoutFile::fromBytes(block({"9000", "50 80", "5", "2", "0", "0", "0", "0", "A4", "0"}));
    try {
        f.layout(0);
        FAIL() << "a malformed height was accepted";
    } catch (const LayoutError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("'50 80' is not a valid integer value"));
    }
    try {
        f.layout(1);
        FAIL() << "an index without a block was accepted";
    } catch (const LayoutError &e) {
        // Reading an index past the listed blocks is a LayoutError whose text carries the index.
        EXPECT_EQ(e.text(), QStringLiteral("Indeks listy poza zakresem (1)"));
    }
}

TEST(LayoutFile, SavingMarginsKeepsEveryOtherByte)
{
    // Mixed line ends, a key with Windows-1250 letters, a margin line without "=", trailing lines.
    QByteArray in = block({"9000", "5000", "5", "2", "1300", "1500", "0", "0", "A4", "0", "a", "b"});
    // Both margin lines lose their usual keys, so the margins must be found by their position in
    // the block, not by name.
    in.replace("TopMargin=1300", "G\xF3rny margines=1300");
    in.replace("LeftMargin=1500", "1500");
    in.replace("Rows=5\r\n", "Rows=5\n");
    in.replace("Columns=2\r\n", "Columns=2\r");
    in += "tail=keep\r\nlast";
    LayoutFile f = LayoutFile::fromBytes(in);
    EXPECT_EQ(f.layout(0).leftMargin, 1500);
    // The arguments are pixels, top then left, and are stored as hundredths: 49 becomes 1296 and
    // -5 becomes -132.
    f.setMargins(0, 49, -5);

    QByteArray expected = in;
    expected.replace("G\xF3rny margines=1300", "G\xF3rny margines=1296");
    // A line that had no "=" gets one, with an empty key before the new value.
    expected.replace("\r\n1500\r\n", "\r\n=-132\r\n");
    // A lone LF or CR line end is written back as CRLF; apart from these and the two margins,
    // every byte stays as it was read.
    expected.replace("Rows=5\n", "Rows=5\r\n");
    expected.replace("Columns=2\r", "Columns=2\r\n");
    EXPECT_EQ(f.toBytes(), expected);  // no final break was read, none is written
    EXPECT_EQ(f.layout(0).topMargin, 1296);
    // The stream has 17 lines, so no second block is listed and setting its margins fails.
    EXPECT_THROW(f.setMargins(1, 0, 0), LayoutError);
}

TEST(LayoutFile, ShippedFilesRoundTripAndHoldSheetsThatFitTheirPaper)
{
    const QStringList designed = {
        "Avery L7413", "Avery L7414, L7415", "Avery C9362 or Similar", "Avery C9312,C32015,C32028",
        "APLI 1612,1620", "Avery 098 - 8373 or Similar", "Plain Paper - Letter", "Plain Paper - A4",
        "MAACO - ML-8550", "Avery 012 - 8371 or Similar"};
    QStringList seen;
    for (const char *name : {"ust90x50.opt", "ust85x54.opt"}) {
        const QByteArray bytes = asset(name);
        ASSERT_FALSE(bytes.isEmpty()) << name;
        const LayoutFile f = LayoutFile::fromBytes(bytes);
        // The shipped files must survive a read and write byte for byte, and their trailing
        // "[koniec]=" line is what lets the last block be listed.
        EXPECT_EQ(f.toBytes(), bytes) << name;
        EXPECT_EQ(f.lineCount() % 14, 1) << name;
        EXPECT_EQ(f.lines().last(), QByteArray("[koniec]=")) << name;
        const bool wide = QByteArray(name) == "ust90x50.opt";
        int lastDesignedIndex = -1, imported = 0;
        QStringList names;
        for (int i = 0; i < f.layoutCount(); ++i) {
            const SheetLayout s = f.layout(i);
            SCOPED_TRACE(s.name.toStdString());
            names << s.name;
            const int designedIndex = int(designed.indexOf(s.name));
            if (designedIndex >= 0) {
                // The designed stocks come first, in their order: saved margin corrections
                // are kept by position.
                EXPECT_EQ(imported, 0) << "a designed stock after the imported ones";
                EXPECT_GT(designedIndex, lastDesignedIndex) << "listed out of the designed order";
                lastDesignedIndex = designedIndex;
                seen << s.name;
            } else {
                ++imported;
                EXPECT_TRUE(s.note1.contains(QLatin1String("gLabels")));
                EXPECT_EQ(stockFormatOf(s.cardWidth, s.cardHeight), QLatin1String(wide ? "90 x 50" : "85 x 54"));
            }
            // Each block opens with its one-based number in brackets; the prefix is four bytes up
            // to block 9 and five from block 10.
            EXPECT_EQ(f.lines()[i * 14].left(i < 9 ? 4 : 5), "[" + QByteArray::number(i + 1) + "]=");
            EXPECT_TRUE(wide ? (s.cardWidth == 9000 || s.cardWidth == 8890) : s.cardWidth == 8500);
            const bool a4 = s.paper == QLatin1String("A4");
            ASSERT_TRUE(a4 || s.paper == QLatin1String("Letter"));
            ASSERT_TRUE(s.orientation == QLatin1String("0") || s.orientation == QLatin1String("1"));
            EXPECT_TRUE(cardsFitPaper(s));
            // Every card lies on the paper, at least 4 mm in from its edges.
            const QSize paper = paperSize(s);
            // The far edge of the last column is the left margin plus every card and gap before it
            // plus one card, all in hundredths; 400 hundredths is the 4 mm edge required.
            const int right = s.leftMargin + (s.columns - 1) * (s.cardWidth + s.columnGap) + s.cardWidth;
            const int bottom = s.topMargin + (s.rows - 1) * (s.cardHeight + s.rowGap) + s.cardHeight;
            EXPECT_GE(std::min(s.leftMargin, s.topMargin), 400);
            EXPECT_LE(right, paper.width() - 400);
            EXPECT_LE(bottom, paper.height() - 400);
            EXPECT_FALSE(s.note1.isEmpty());
            EXPECT_FALSE(s.note2.isEmpty());
            // Only the 85 x 54 cards on Letter match none of the typical sheets.
            EXPECT_EQ(sheetPictureFor(toPixels(s)) == 0, !wide && !a4);
        }
        EXPECT_GE(imported, wide ? 40 : 20) << name;
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << "a stock listed twice";
    }
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), designed.size());
}

TEST(SheetLayout, TellsWhetherTheCardsLieOnThePaper)
{
    // On Letter, 215.9 by 279.4 mm, two 88.9 mm columns from a 19.05 mm margin end at 196.85 mm,
    // and a 38.11 mm margin pushes them to 215.91 mm, just past the edge.
    const struct { int top, left, columnGap, rowGap; const char *paper, *orientation; bool fits; } cases[] = {
        {1270, 1905, 0, 0, "Letter", "0", true},     // 2 x 5 of 88.9 x 50.8 mm, exactly symmetric
        {1270, 1906 + 1905, 0, 0, "Letter", "0", false},
        {2540, 1905, 0, 0, "Letter", "0", true},     // bottom edge on the paper's edge
        {2541, 1905, 0, 0, "Letter", "0", false},
        {1270, 1905, 0, 0, "A4", "0", true},
        {1270, 1905, 0, 0, "A4", "1", false},        // five rows do not fit across a landscape sheet
        {1270, -1, 0, 0, "A4", "0", false},
        {1270, 1905, -8890, 0, "A4", "0", false},    // every column on the first
        {1270, 1905, -5, -3, "A4", "0", true},       // overlap by a rounding error
        {1270, 1905, 0, 0, "Legal", "0", false},
    };
    for (const auto &c : cases) {
        SheetLayout s;
        s.cardWidth = 8890;
        s.cardHeight = 5080;
        s.rows = 5;
        s.columns = 2;
        s.topMargin = c.top;
        s.leftMargin = c.left;
        s.columnGap = c.columnGap;
        s.rowGap = c.rowGap;
        s.paper = QLatin1String(c.paper);
        s.orientation = QLatin1String(c.orientation);
        EXPECT_EQ(cardsFitPaper(s), c.fits) << c.top << " " << c.left << " " << c.paper << c.orientation;
    }
}

TEST(SheetLayout, SearchFindsEveryWordAnywhereInTheName)
{
    const QString name = QStringLiteral("Avery 5371 (10 kart, Letter)");
    // The query is split into words, each matched case-insensitively anywhere in the name in any
    // order; an empty or blank query matches every name.
    for (const char *found : {"", "  ", "avery", "537", "LETTER avery", "kart, let"})
        EXPECT_TRUE(layoutNameMatches(name, QLatin1String(found))) << found;
    // "avery5371" misses because the name keeps a space between the two words.
    for (const char *missed : {"a4", "avery a4", "8371", "avery5371"})
        EXPECT_FALSE(layoutNameMatches(name, QLatin1String(missed))) << missed;
    EXPECT_TRUE(layoutNameMatches(QStringLiteral("Zwykły papier"), QStringLiteral("ZWYKŁY")));
}

TEST(SheetLayout, PicksThePictureByPaperGridAndCardWidth)
{
    // The paper name is matched case-sensitively, so "a4" finds no picture, and the width is in
    // pixels: Letter 2 x 5 takes both 340 and 336, the pixels of 90 mm and 88.9 mm, while 330
    // matches nothing.
    const struct { const char *paper; int columns, rows, width, picture; } cases[] = {
        {"A4", 2, 4, 321, 1},     {"A4", 2, 5, 321, 2},     {"Letter", 2, 4, 340, 3}, {"A4", 2, 5, 340, 4},
        {"Letter", 2, 5, 340, 5}, {"A4", 3, 4, 340, 6},     {"Letter", 3, 4, 340, 7}, {"A4", 3, 5, 340, 0},
        {"Letter", 2, 5, 336, 5}, {"a4", 3, 4, 340, 0},     {"A4", 2, 4, 340, 0},     {"A4", 2, 5, 330, 0},
    };
    for (const auto &c : cases) {
        SheetLayout s;
        s.paper = QLatin1String(c.paper);
        s.columns = c.columns;
        s.rows = c.rows;
        s.cardWidth = c.width;
        EXPECT_EQ(sheetPictureFor(s), c.picture) << c.paper << " " << c.columns << "x" << c.rows << " " << c.width;
    }
}

TEST(SheetLayout, DetailsShowPaperFormatAndNotes)
{
    SheetLayout s;
    s.paper = QStringLiteral("Letter");
    s.cardWidth = 8999;
    s.cardHeight = 5400;
    s.note1 = QStringLiteral("last");
    s.note2 = QStringLiteral("after format");
    const QString d(23, QLatin1Char('-'));
    // The format truncates hundredths to whole millimetres, so 8999 shows as 89, and the second
    // note is listed before the first, each entry preceded by a line of 23 dashes.
    EXPECT_EQ(layoutDetails(s), QStringList({d, "Paper : Letter", d, "Format : 89 x 54", d, "after format", d, "last"}));
}

TEST(LayoutFile, ReportsFileErrorsWithThePath)
{
    TempDir dir;
    try {
        // Loading a missing file raises IoError whose text quotes the path and ends with the
        // system's cause.
        LayoutFile::load(dir.file("ust90x50.opt"));
        FAIL();
    } catch (const IoError &e) {
        EXPECT_TRUE(e.text().startsWith(QString::fromUtf8("Nie można otworzyć pliku „"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().endsWith(QString::fromUtf8("ust90x50.opt”. File not found"))) << e.text().toStdString();
    }
    const LayoutFile f = LayoutFile::fromBytes(lines(15));
    try {
        // Saving into a directory that does not exist fails when the file cannot be created.
        f.save(dir.file("missing/ust90x50.opt"));
        FAIL();
    } catch (const IoError &e) {
        EXPECT_TRUE(e.text().startsWith(QString::fromUtf8("Nie można utworzyć pliku „"))) << e.text().toStdString();
    }
    // A successful save writes the bytes exactly as they were read.
    f.save(dir.file("ust90x50.opt"));
    EXPECT_EQ(dir.read("ust90x50.opt"), lines(15));
}
