/*
 * Checks text elements: a point size held as a negative pixel height, the card font resolving to
 * Tahoma, and a label's box measured from caption, font, tabs, line breaks and word wrap. Auto
 * size, alignment and the beginLoading/endLoading bracket decide when the box is measured again
 * and which edge stays put.
 */
#include "designer/model/Card.h"
#include "designer/model/TextMetrics.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

TEST(CardFont, SizeIsHeldAsPixelHeight)
{
    CardFont f;
    for (auto [pt, h] : {std::pair{8, -11}, {6, -8}, {10, -13}, {12, -16}, {72, -96}}) {
        // The heights match -round(pt x 96 / 72): 10 pt gives 13.33, held as -13, and size() turns
        // that back into 10.
        f.setSize(pt);
        EXPECT_EQ(f.height, h) << pt;
        EXPECT_EQ(f.size(), pt) << pt;
    }
}

TEST(CardFont, TahomaIsAvailable)
{
    ensureCardFonts();
    const QFontInfo info(CardFont().toQFont());
    // fonts-wine brings it (scripts/install-deps.sh).
    ASSERT_EQ(info.family(), QStringLiteral("Tahoma")) << "drawn with " << info.family().toStdString();
    // 11 pixels is the default CardFont height of -11.
    EXPECT_EQ(info.pixelSize(), 11);
}

TEST(Label, InsertedTextHasInsertionValuesAndMeasuredBox)
{
    Card card(kCard90x50);
    TKLabel *t = card.insertText({40, 24});
    EXPECT_EQ(t->name, "KLabel1");
    EXPECT_EQ(t->caption(), "tekst");
    EXPECT_EQ(t->font().height, -11);
    EXPECT_FALSE(t->parentFont);
    EXPECT_EQ(t->shadowStyle, ssCustom);
    EXPECT_EQ(t->shadowDepth, 1);
    EXPECT_EQ(t->highlightColor, clBlack);
    EXPECT_TRUE(t->transparent);
    EXPECT_FALSE(t->showAccelChar);
    // The box is the insertion point plus the measured size. Its width is checked only within a
    // range so that other fonts pass, and the exact height only when Tahoma is really used.
    const QSize s = measureText("tekst", t->font(), false, 0, false);
    EXPECT_EQ(t->rect(), QRect(QPoint(40, 24), s));
    EXPECT_GE(s.width(), 20);
    EXPECT_LE(s.width(), 30);
    if (QFontInfo(t->font().toQFont()).family() == "Tahoma") {
        EXPECT_EQ(s.height(), 13) << "the cell height of 8-point Tahoma";
    }
}

TEST(Label, BoxFollowsTextKeepingTheAlignedEdge)
{
    struct Case {
        TAlignment align;
        bool keepsRight;
    };
    // Only right alignment keeps the right edge when the caption grows; left and centred text keep
    // the left edge at 100.
    for (const Case c : {Case{taLeftJustify, false}, Case{taCenter, false}, Case{taRightJustify, true}}) {
        TKLabel t;
        t.alignment = c.align;
        t.left = 100;
        t.setCaption("ab");
        const int right = t.left + t.width;
        t.setCaption("a much longer caption");
        if (c.keepsRight)
            EXPECT_EQ(t.left + t.width, right);
        else
            EXPECT_EQ(t.left, 100);
        EXPECT_GT(t.width, 60);
    }
}

TEST(Label, FontWrapAndTabsChangeTheBox)
{
    TKLabel t;
    t.setCaption("one two three four");
    const QSize oneLine = t.rect().size();
    CardFont big = t.font();
    big.setSize(16);
    t.setFont(big);
    // A 16-point font must make the box more than half again as tall, and going back to the
    // default font restores the exact first size.
    EXPECT_GT(t.height, oneLine.height() * 3 / 2);
    t.setFont(CardFont());
    EXPECT_EQ(t.rect().size(), oneLine);

    t.setCaption("a\tb");
    const int tabbed = t.width;
    t.setCaption("a b");
    EXPECT_GT(tabbed, t.width) << "tabs are expanded";

    t.setCaption("line one\nline two");
    // Each line break adds one line of the same height.
    EXPECT_EQ(t.height, 2 * oneLine.height());
    t.setCaption("");
    EXPECT_EQ(t.height, oneLine.height()) << "an empty caption measures as one space";
    EXPECT_GE(t.width, 1);

    t.setCaption("one two three four");
    // Auto size is off while the width is set to 40, so nothing measures yet; turning it back on
    // with word wrap measures within that width.
    t.setAutoSize(false);
    t.width = 40;
    t.setWordWrap(true);
    t.setAutoSize(true);
    EXPECT_LE(t.width, 40) << "wrapped at the box width";
    EXPECT_GE(t.height, 2 * oneLine.height());
}

TEST(Label, LoadingMeasuresOnceAtTheEndWithTheStoredWidth)
{
    // A wrapped text read from a template: the stored width decides where it wraps.
    TKLabel t;
    // Between beginLoading and endLoading the setters only store values. endLoading measures once,
    // wraps at the stored width of 60 and keeps the left edge.
    t.beginLoading();
    t.setRect(QRect(10, 10, 60, 13));
    t.setCaption("one two three four five");
    EXPECT_EQ(t.width, 60) << "nothing measured while loading";
    t.setWordWrap(true);
    t.endLoading();
    EXPECT_LE(t.width, 60);
    EXPECT_GE(t.height, 26);
    EXPECT_EQ(t.left, 10);
}

TEST(Label, UserResizedBoxStaysWithoutAutoSize)
{
    TKLabel t;
    t.setAutoSize(false);
    t.setRect(QRect(5, 5, 200, 80));
    // With auto size off, a new caption leaves the set rect as it is.
    t.setCaption("x");
    EXPECT_EQ(t.rect(), QRect(5, 5, 200, 80));
}

}  // namespace
