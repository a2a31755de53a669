/*
 * Covers the import of card stocks from a gLabels-style template database. It parses lengths with
 * their units, keeps only card sheets of the requested format, and resolves "equiv" chains to the
 * product that holds the sheet. It reports why card-sized products were skipped, citing file and
 * line, and rejects malformed or entity-bomb XML. `readStockTemplates` parses the bytes and
 * `importStocks` filters, converts and sorts them. `appendStocks` then merges the result into an
 * existing layout file, before its closing line.
 */
#include "platform/core/Cp1250.h"
#include "printing/layout/StockImport.h"

#include <gtest/gtest.h>

using namespace tessaly;

namespace {
// A small database in the shape of the real one: products with their own sheet, equivalents,
// and the media and shapes an import has to leave out.
const char kDatabase[] = R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Avery" part="5371" size="US-Letter" _description="Business Cards">
    <Meta category="business-card"/>
    <Label-rectangle id="0" width="3.5in" height="2in" round="0">
      <Markup-margin size="0.0625in"/>
      <Layout nx="2" ny="5" x0="0.75in" y0="0.5in" dx="3.5in" dy="2in"/>
    </Label-rectangle>
  </Template>
  <Template brand="Avery" part="8371" equiv="5371"/>
  <Template brand="Avery" part="28371" equiv="8371"/>
  <Template brand="Avery" part="9999" equiv="1234"/>
  <Template brand="Zweckform" part="32010" size="A4" _description="Business Cards">
    <Label-rectangle id="0" width="240.945" height="153.071" round="0">
      <Layout nx="2" ny="5" x0="42.5197" y0="38.2677" dx="269.291" dy="153"/>
    </Label-rectangle>
  </Template>
  <Template brand="Geha" part="P70" size="A4">
    <Label-rectangle id="0" width="85mm" height="54mm">
      <Layout nx="2" ny="4" x0="1.7cm" y0="31.5mm" dx="91mm" dy="60mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Geha" part="P70" size="A4">
    <Label-rectangle id="0" width="85mm" height="54mm">
      <Layout nx="2" ny="5" x0="15mm" y0="13.5mm" dx="95mm" dy="54mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Dymo" part="BC-1" size="roll">
    <Label-rectangle id="0" width="3.5in" height="2in">
      <Layout nx="1" ny="1" x0="0" y0="0"/>
    </Label-rectangle>
  </Template>
  <Template brand="Misc" part="Upright" size="A4">
    <Label-rectangle id="0" width="50.8mm" height="88.9mm">
      <Layout nx="4" ny="3" x0="5mm" y0="10mm" dx="51mm" dy="90mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Misc" part="Twice" size="A4">
    <Label-rectangle id="0" width="90mm" height="50mm">
      <Layout nx="2" ny="2" x0="10mm" y0="10mm" dx="90mm" dy="50mm"/>
      <Layout nx="2" ny="2" x0="10mm" y0="150mm" dx="90mm" dy="50mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Misc" part="Wide" size="A4">
    <Label-rectangle id="0" width="90mm" height="50mm">
      <Layout nx="3" ny="5" x0="10mm" y0="10mm" dx="90mm" dy="50mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Misc" part="Broken" size="A4">
    <Label-rectangle id="0" width="90mm" height="50mm">
      <Layout nx="2" ny="five" x0="10mm" y0="10mm" dx="90mm" dy="50mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Misc" part="Two&#10;lines" size="A4">
    <Label-rectangle id="0" width="90mm" height="50mm">
      <Layout nx="2" ny="5" x0="15mm" y0="20mm" dx="90mm" dy="50mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Misc" part="Coin" size="A4">
    <Label-round id="0" radius="45mm"><Layout nx="2" ny="3" x0="10mm" y0="10mm" dx="95mm" dy="95mm"/></Label-round>
  </Template>
  <Template brand="Misc" part="Address" size="A4">
    <Label-rectangle id="0" width="70mm" height="36mm"><Layout nx="3" ny="8" x0="" y0="0" dx="70mm" dy="36mm"/></Label-rectangle>
  </Template>
</Glabels-templates>
)";

// Reads the database under the name "test.xml", so skip reasons cite "test.xml:<line>". An empty
// format imports the sheets of every format.
StockImport importFixture(const QString &format = {})
{
    return importStocks(readStockTemplates(QByteArray(kDatabase), QStringLiteral("test.xml")), format);
}

// Linear search by part number that returns the first match, or null when no imported stock has
// that part.
const ImportedStock *find(const StockImport &im, const char *part)
{
    for (const ImportedStock &s : im.stocks)
        if (s.part == QLatin1String(part))
            return &s;
    return nullptr;
}

// Arguments run width, height, rows, columns, top, left, column gap, row gap, all in 1/100 mm.
// Orientation is always "0", the value every imported stock here expects.
SheetLayout geometry(int w, int h, int rows, int cols, int top, int left, int cg, int rg, const char *paper)
{
    SheetLayout l;
    l.cardWidth = w;
    l.cardHeight = h;
    l.rows = rows;
    l.columns = cols;
    l.topMargin = top;
    l.leftMargin = left;
    l.columnGap = cg;
    l.rowGap = rg;
    l.paper = QLatin1String(paper);
    l.orientation = QStringLiteral("0");
    return l;
}
}  // namespace

TEST(StockImport, ReadsLengthsInEveryUnit)
{
    // Plain numbers are points: 36/72 in × 25.4 = 12.7 mm. Six picas are 72 pt, which is 25.4 mm.
    // Surrounding spaces and a leading minus are accepted.
    const struct { const char *text; double mm; } good[] = {
        {"17mm", 17}, {" 0.75in ", 19.05}, {"36", 12.7}, {"36pt", 12.7}, {"1.7cm", 17}, {"6pc", 25.4}, {"-2mm", -2}};
    for (const auto &c : good) {
        double mm = -1;
        EXPECT_TRUE(parseStockLength(QLatin1String(c.text), &mm)) << c.text;
        EXPECT_NEAR(mm, c.mm, 1e-9) << c.text;
    }
    // Each one is refused: an empty string, a unit with no number, an unknown unit, a decimal
    // comma, an overflowing exponent, nan, inf, a length too large for a sheet, and hex.
    for (const char *bad : {"", "mm", "12km", "1,5mm", "1e400", "nan", "inf", "99999mm", "0x10"}) {
        double mm = 0;
        EXPECT_FALSE(parseStockLength(QLatin1String(bad), &mm)) << bad;
    }
}

TEST(StockImport, TakesCardSheetsOfAFormatFollowingEquivalents)
{
    // Only the Avery chain and "Two lines" fit 90 x 50. The 88.9 x 50.8 mm Avery cards count as
    // that format. The XML newline in "Two&#10;lines" comes out as a space in the name.
    const StockImport im = importFixture(QStringLiteral("90 x 50"));
    QStringList names;
    for (const ImportedStock &s : im.stocks)
        names << s.layout.name;
    // Sorted by brand, then by part with numbers compared by value; the 85 x 54 sheets are left out.
    EXPECT_EQ(names, QStringList({"Avery 5371 (10 kart, Letter)", "Avery 8371 (10 kart, Letter)",
                                  "Avery 28371 (10 kart, Letter)", "Misc Two lines (10 kart, A4)"}));

    // Inches become 1/100 mm; gaps are the pitch less the card.
    const ImportedStock *copy = find(im, "28371");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->layout, [] {
        // 3.5 in = 88.9 mm → 8890 and 2 in → 5080. y0 0.5 in → 1270 top and x0 0.75 in → 1905
        // left. A pitch of 3.5 in × 2 in equal to the card gives zero gaps.
        SheetLayout l = geometry(8890, 5080, 5, 2, 1270, 1905, 0, 0, "Letter");
        l.name = QStringLiteral("Avery 28371 (10 kart, Letter)");
        l.note1 = QStringLiteral("Marka: Avery, numer: 28371, ten sam arkusz co Avery 5371. Wymiary z bazy etykiet gLabels.");
        l.note2 = QStringLiteral("10 wizytówek 88,9 x 50,8 mm, 2 x 5, bez odstępów");
        return l;
    }());
    // 28371 points to 8371, which points to 5371, so the chain is followed to the end, not only
    // one step.
    EXPECT_EQ(copy->sheetOf, QStringLiteral("5371"));  // the product that holds the sheet
    EXPECT_EQ(find(im, "5371")->layout.note1, QStringLiteral("Marka: Avery, numer: 5371. Wymiary z bazy etykiet gLabels."));

    // Every card-sized product left out says why; other labels (round, too small) are no news.
    const QString skipped = im.skipped.join(QLatin1Char('\n'));
    // Line numbers are those of each Template element. Wide fails because 10 mm + 3 × 90 mm = 280
    // mm exceeds A4's 210 mm width. Avery 9999 names an equivalent, 1234, that the database lacks.
    for (const char *why : {"Avery 9999 (test.xml:12): copies a product",
                            "Dymo BC-1 (test.xml:28): paper \"roll\"",
                            "Misc Upright (test.xml:33): the cards stand upright",
                            "Misc Twice (test.xml:38): 2 grids",
                            "Misc Wide (test.xml:44): cards lie off the paper",
                            "Misc Broken (test.xml:49): ny=\"five\" is not a count"})
        EXPECT_TRUE(skipped.contains(QLatin1String(why))) << why << "\n" << skipped.toStdString();
    // Exactly six: the round Coin and the small Address label add no entry, and neither do sheets
    // of the other format.
    EXPECT_EQ(im.skipped.size(), 6) << skipped.toStdString();
}

TEST(StockImport, ReadsPointsAndKeepsTheFirstOfAPartListedTwice)
{
    // Geha sorts before Zweckform. The second Geha P70 is dropped, so two stocks remain.
    const StockImport im = importFixture(QStringLiteral("85 x 54"));
    ASSERT_EQ(im.stocks.size(), 2);
    // Plain numbers are points; the pitch of 153 pt is a hair short of the 54 mm card.
    EXPECT_EQ(im.stocks[1].layout.name, QStringLiteral("Zweckform 32010 (10 kart, A4)"));
    EXPECT_EQ(im.stocks[1].layout, [&] {
        // In points: 240.945 → 85 mm, 153.071 → 54 mm, 42.5197 → 15 mm left, 38.2677 → 13.5 mm
        // top. The column gap is 269.291 pt = 95 mm less 85 mm = 10 mm. The row pitch is 153 pt =
        // 53.975 mm, 2.5 hundredths short of the card, which rounds to -3.
        SheetLayout l = geometry(8500, 5400, 5, 2, 1350, 1500, 1000, -3, "A4");
        l.name = im.stocks[1].layout.name;
        l.note1 = im.stocks[1].layout.note1;
        l.note2 = QStringLiteral("10 wizytówek 85 x 54 mm, 2 x 5, odstęp między kolumnami 10 mm");
        return l;
    }());
    const SheetLayout &geha = im.stocks[0].layout;
    EXPECT_EQ(geha.name, QStringLiteral("Geha P70 (8 kart, A4)"));
    // The first Geha block is kept: x0 of 1.7 cm gives 1700, and a 60 mm pitch less the 54 mm card
    // gives a 600 row gap.
    EXPECT_EQ(geha.leftMargin, 1700);
    EXPECT_EQ(geha.rowGap, 600);
    EXPECT_EQ(geha.note2, QStringLiteral("8 wizytówek 85 x 54 mm, 2 x 4, odstępy 6 mm"));
    EXPECT_TRUE(im.skipped.join(' ').contains(QLatin1String("Geha P70 (test.xml:23): listed twice")));
    // Four 90 x 50 stocks plus the two 85 x 54 ones.
    EXPECT_EQ(importFixture().stocks.size(), 6);  // both formats
}

TEST(StockImport, RefusesMalformedXmlNamingTheLine)
{
    // Each document goes wrong on its third line. The first has an unclosed Template met by the
    // wrong end tag. The second has an element left open at the end. The third closes `a` while
    // `b` is open.
    for (const char *xml : {"<Glabels-templates>\n<Template brand=\"A\" part=\"1\">\n</Glabels-templates>",
                            "<Glabels-templates>\n<Template brand=\"A\" part=\"1\"/>\n<x>", "\n\n<a><b></a>"}) {
        try {
            readStockTemplates(QByteArray(xml), QStringLiteral("bad.xml"));
            ADD_FAILURE() << xml;
        } catch (const LayoutError &e) {
            EXPECT_TRUE(e.text().startsWith(QLatin1String("bad.xml:3: "))) << e.text().toStdString();
        }
    }
    // Entities of a document's own DTD are not expanded without bound.
    QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE t [<!ENTITY a \"aaaaaaaaaa\">";
    for (char c = 'b'; c <= 'j'; ++c)
        bomb += QByteArray("<!ENTITY ") + c + " \"" + QByteArray("&") + char(c - 1) + ";" + QByteArray("&") + char(c - 1) + ";"
                + QByteArray("&") + char(c - 1) + ";" + QByteArray("&") + char(c - 1) + ";\">";
    bomb += "]><t><Template brand=\"&j;\" part=\"1\"/></t>";
    EXPECT_THROW(readStockTemplates(bomb, QStringLiteral("bomb.xml")), LayoutError);
}

TEST(StockImport, AppendsNewStocksAfterTheListedOnesAndKeepsTheClosingLine)
{
    // Both existing blocks use 14 lines, and "[koniec]=" closes the file.
    const StockImport im = importFixture(QStringLiteral("90 x 50"));
    // Two designed stocks, the second one already naming Avery 8371, and the closing line.
    const QByteArray existing = "[1]=Wizyt\xf3wki 90 x 50 mm\r\nName=Avery L7413\r\nCardWidth=9000\r\nCardHeight=5080\r\n"
                                "Rows=5\r\nColumns=2\r\nTopMargin=2150\r\nLeftMargin=1500\r\nColumnGap=0\r\nRowGap=0\r\n"
                                "Paper=A4\r\nOrientation=0\r\nNote1=a\r\nNote2=b\r\n"
                                "[2]=x\r\nName=Avery 012 - 8371 or Similar\r\nCardWidth=8890\r\nCardHeight=5080\r\n"
                                "Rows=5\r\nColumns=2\r\nTopMargin=1270\r\nLeftMargin=1905\r\nColumnGap=0\r\nRowGap=0\r\n"
                                "Paper=Letter\r\nOrientation=0\r\nNote1=c\r\nNote2=d\r\n[koniec]=\r\n";
    const LayoutFile before = LayoutFile::fromBytes(existing);
    QList<ImportedStock> added;
    const QByteArray merged = appendStocks(before, im.stocks, &added);
    // The last 11 bytes are "[koniec]=\r\n", so everything before the closing line must come
    // through unchanged.
    ASSERT_TRUE(merged.startsWith(existing.left(existing.size() - 11))) << "the designed blocks changed";
    EXPECT_TRUE(merged.endsWith("\r\n[koniec]=\r\n"));

    const LayoutFile after = LayoutFile::fromBytes(merged);
    // 2 designed + 3 new: Avery 8371 is skipped because the second block already names it.
    ASSERT_EQ(after.layoutCount(), 5);
    EXPECT_EQ(after.names(), QStringList({"Avery L7413", "Avery 012 - 8371 or Similar", "Avery 5371 (10 kart, Letter)",
                                          "Avery 28371 (10 kart, Letter)", "Misc Two lines (10 kart, A4)"}));
    ASSERT_EQ(added.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(after.layout(2 + i), added[i].layout) << i;
    EXPECT_EQ(after.lines()[28], QByteArray("[3]=Wizyt\xf3wki 90 x 50 mm"));
    // 2 × 14 + 13 is the last line of that block, its Note2, stored in CP1250 and decoded back
    // here.
    EXPECT_EQ(fromCp1250(after.lines()[2 * 14 + 13]), QStringLiteral("Note2=10 wizytówek 88,9 x 50,8 mm, 2 x 5, bez odstępów"));

    // Importing again adds nothing; a file without a closing line gets one, so its last stock is listed.
    EXPECT_EQ(appendStocks(after, im.stocks), merged);
    // An empty file gains all four stocks and a closing line, the last of the file's lines.
    const LayoutFile fresh = LayoutFile::fromBytes(appendStocks(LayoutFile(), im.stocks));
    EXPECT_EQ(fresh.layoutCount(), 4);
    EXPECT_EQ(fresh.lines().last(), QByteArray("[koniec]="));
}
