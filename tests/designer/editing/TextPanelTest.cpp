/*
 * Drives the designer's text panel through its widgets and checks the results on a text element.
 * TextFixture builds a designer with one text inserted at (100, 40) and looks widgets up by object
 * name. Each test types into a field or clicks a button. It then reads back both the element's
 * fields and which toggle buttons are on, so the link between panel and element is pinned in both
 * directions. Clicking an element selects it and reloads the panel from it, and several tests use
 * this to reset the buttons.
 */
#include "DesignerHarness.h"

#include "platform/widgets/BitBtn.h"

using namespace tessaly;
using namespace tessaly::test;

namespace {
// Every test gets its own designer, with the text the constructor inserts held in t. edit returns
// a line edit by object name, and on reports whether a BitBtn shows as pressed.
struct TextFixture : Designer {
    TKLabel *t;
    TextFixture() { t = insertText(QPoint(100, 40)); }
    QLineEdit *edit(const char *name) const { return find<QLineEdit>(name); }
    bool on(const char *name) const { return find<BitBtn>(name)->isOn(); }
};
}  // namespace

TEST(TextPanel, SizeFieldRules)
{
    TextFixture f;
    QLineEdit *size = f.edit("sEdit1");
    size->setText("abc");
    // sEdit1 is the size field. Its handling runs on setText, so a non-number is replaced by 8 in
    // the field and 8 is applied to the font.
    EXPECT_EQ(size->text(), "8");
    EXPECT_EQ(f.t->font().size(), 8);

    size->setText("12");
    EXPECT_EQ(f.t->font().size(), 12);
    // Below the smallest size: kept in the field as typed, not applied.
    size->setText("1");
    EXPECT_EQ(size->text(), "1");
    EXPECT_EQ(f.t->font().size(), 12);

    // Above 72: cut to 72; a text wider than the card is cut to its width at left 0.
    f.edit("sEdit2")->setText("bardzo długi tekst wizytówki");
    size->setText("100");
    EXPECT_EQ(size->text(), "72");
    EXPECT_EQ(f.t->font().size(), 72);
    // Cutting to the card puts the text at left 0 with width 340, the card's width in this
    // designer.
    EXPECT_EQ(f.t->left, 0);
    EXPECT_EQ(f.t->width, 340);

    // The up/down steps by 2.
    size->setText("8");
    // The field still shows 72, so it is set to 8 first to give a known start; one step up then
    // gives 10.
    f.find<UpDown>("UpDown2")->stepBy(1);
    EXPECT_EQ(f.t->font().size(), 10);
}

TEST(TextPanel, CentredTextKeepsItsCentreWhenItsTextChanges)
{
    TextFixture f;
    // sBitBtn12 is the centre button, as the alignment table below shows; the new text starts
    // left-justified, so one press centres it.
    f.clickButton("sBitBtn12");
    ASSERT_EQ(f.t->alignment, taCenter);
    // A round left makes the expected shift exact: if the text grows by 30, left goes from 100 to
    // 85.
    f.t->left = 100;
    const int w0 = f.t->width;
    f.edit("sEdit2")->setText("tekst tekst");
    const int grown = f.t->width - w0;
    ASSERT_GT(grown, 0);
    EXPECT_EQ(f.t->left, 100 - grown / 2);
    // Narrowing moves it right by half, the halving truncating towards zero.
    const int left1 = f.t->left, w1 = f.t->width;
    f.edit("sEdit2")->setText("tekst");
    // Here the width change is negative, and C++ division truncates, so a shrink of 31 gives -15
    // and left moves right by 15.
    EXPECT_EQ(f.t->left, left1 - (f.t->width - w1) / 2);
    // The caption is back to the first text, so the width returns to w0, though left need not
    // return to 100 when a halving dropped a pixel.
    EXPECT_EQ(f.t->width, w0);

    // Bold does not re-centre: the text widens to the right.
    const int left2 = f.t->left;
    // sBitBtn8 toggles bold; the second press clears both the style and the button.
    f.clickButton("sBitBtn8");
    EXPECT_TRUE(f.t->font().hasStyle(fsBold));
    EXPECT_TRUE(f.on("sBitBtn8"));
    EXPECT_EQ(f.t->left, left2);
    f.clickButton("sBitBtn8");
    EXPECT_FALSE(f.t->font().hasStyle(fsBold));
    EXPECT_FALSE(f.on("sBitBtn8"));
}

TEST(TextPanel, AlignmentButtonsFollowTheirTable)
{
    // Each row holds the start alignment, the button pressed, the resulting alignment and which of
    // the left, centre and right buttons are then on. Pressing the button already on returns to
    // left-justify with the left button on, except when the left button itself was pressed, which
    // leaves all three off.
    struct Case {
        TAlignment start;
        const char *press;
        TAlignment result;
        bool left, centre, right;
    } cases[] = {
        {taLeftJustify, "sBitBtn11", taLeftJustify, false, false, false},  // left pressed when on
        {taLeftJustify, "sBitBtn12", taCenter, false, true, false},
        {taLeftJustify, "sBitBtn13", taRightJustify, false, false, true},
        {taCenter, "sBitBtn12", taLeftJustify, true, false, false},
        {taRightJustify, "sBitBtn13", taLeftJustify, true, false, false},
        {taRightJustify, "sBitBtn11", taLeftJustify, true, false, false},
    };
    TextFixture f;
    for (const Case &c : cases) {
        f.t->alignment = c.start;
        // Select it afresh: the buttons show the start.
        f.click(QPoint(330, 180));
        f.click(QPoint(f.t->left + 2, f.t->top + 2));
        f.clickButton(c.press);
        EXPECT_EQ(f.t->alignment, c.result) << c.press;
        EXPECT_EQ(f.on("sBitBtn11"), c.left) << c.press;
        EXPECT_EQ(f.on("sBitBtn12"), c.centre) << c.press;
        EXPECT_EQ(f.on("sBitBtn13"), c.right) << c.press;
    }
}

TEST(TextPanel, ShadowDirectionsAndDistance)
{
    TextFixture f;
    // The distance typed before a direction is chosen is the one the shadow gets.
    f.edit("sEdit4")->setText("7");
    EXPECT_EQ(f.t->shadowDepth, 7);
    // Choosing a direction switches the shadow on, which shadowSize shows by going from 0 to 1.
    f.clickButton("sdownright");
    EXPECT_EQ(f.t->shadowDirection, drDownRight);
    EXPECT_EQ(f.t->shadowSize, 1);
    EXPECT_TRUE(f.on("sdownright"));
    // Another direction moves the shadow in one press; only its button is on.
    f.clickButton("sup");
    EXPECT_EQ(f.t->shadowDirection, drUp);
    EXPECT_TRUE(f.on("sup"));
    EXPECT_FALSE(f.on("sdownright"));
    // Pressing the direction that is on switches the shadow off (drNone, size 0) but keeps the
    // depth, so switching it on again reuses 7.
    f.clickButton("sup");
    EXPECT_EQ(f.t->shadowDirection, drNone);
    EXPECT_EQ(f.t->shadowSize, 0);
    EXPECT_EQ(f.t->shadowDepth, 7);
    for (const char *b : {"supleft", "sup", "supright", "sleft", "sright", "sdownleft", "sdown", "sdownright"})
        EXPECT_FALSE(f.on(b)) << b;

    struct {
        const char *typed, *shown;
        int depth;
    } fields[] = {{"15", "10", 10}, {"x", "10", 10}, {"-3", "0", 0}, {"4", "4", 4}};
    for (const auto &c : fields) {
        f.edit("sEdit4")->setText(c.typed);
        EXPECT_EQ(f.edit("sEdit4")->text(), c.shown) << c.typed;
        EXPECT_EQ(f.t->shadowDepth, c.depth) << c.typed;
    }
}

TEST(TextPanel, ColourTargetsAndOutline)
{
    TextFixture f;
    // The picker colours whichever swatch has the border of 2: Shape2, for the text colour, at
    // first, and Shape1, for the shadow, once it is clicked.
    auto *picker = f.find<HexaColorPicker>("HexaColorPicker2");
    auto *text = f.find<ColorSwatch>("Shape2");
    auto *shadow = f.find<ColorSwatch>("Shape1");
    EXPECT_EQ(text->borderWidth(), 2);
    // Emitting the signal stands for a colour chosen in the picker.
    emit picker->colorPicked(QColor(10, 20, 30));
    EXPECT_EQ(f.t->font().color, rgbColor(10, 20, 30));

    // Clicking the shadow swatch moves the target, so the borders swap to 2 and 1 and later picks
    // go to shadowColor and the swatch only.
    QTest::mouseClick(shadow, Qt::LeftButton);
    EXPECT_EQ(shadow->borderWidth(), 2);
    EXPECT_EQ(text->borderWidth(), 1);
    emit picker->colorPicked(QColor(200, 0, 0));
    EXPECT_EQ(f.t->shadowColor, rgbColor(200, 0, 0));
    EXPECT_EQ(f.t->font().color, rgbColor(10, 20, 30));
    EXPECT_EQ(shadow->color(), QColor(200, 0, 0));

    // A font chosen in the list; the element is refitted, not re-centred.
    auto *fonts = f.find<QFontComboBox>("jvFontComboBox1");
    const int serif = fonts->findText(QStringLiteral("DejaVu Serif"));
    // findText gives -1 when the font is absent, so the test stops here rather than select index
    // -1.
    ASSERT_GE(serif, 0);
    fonts->setCurrentIndex(serif);
    EXPECT_EQ(f.t->font().name, "DejaVu Serif");
    // The width may change with the font, but the element keeps its insertion x of 100.
    EXPECT_EQ(f.t->left, 100);

    // sBitBtn23 toggles outline between 1 and 0.
    f.clickButton("sBitBtn23");
    EXPECT_EQ(f.t->outline, 1);
    f.clickButton("sBitBtn23");
    EXPECT_EQ(f.t->outline, 0);
}

TEST(TextPanel, SelectionLoadsThePanelWithoutChangingTheText)
{
    TextFixture f;
    // With a second text, the test shows that panel edits reach only the selected element and that
    // changing the selection reloads the panel.
    TKLabel *other = f.insertText(QPoint(10, 120));
    // These edits land on other, the element inserted last, which stays selected.
    f.edit("sEdit2")->setText("Anna");
    f.edit("sEdit1")->setText("14");
    f.clickButton("sdown");
    f.clickButton("sBitBtn9");
    // Selecting t shows its own caption and size 8 and clears both buttons; the panel's earlier
    // values are not written into it.
    f.click(QPoint(f.t->left + 1, f.t->top + 1));
    EXPECT_EQ(f.edit("sEdit2")->text(), "tekst");
    EXPECT_EQ(f.edit("sEdit1")->text(), "8");
    EXPECT_FALSE(f.on("sdown"));
    EXPECT_FALSE(f.on("sBitBtn9"));
    f.click(QPoint(other->left + 1, other->top + 1));
    EXPECT_EQ(f.edit("sEdit2")->text(), "Anna");
    EXPECT_EQ(f.edit("sEdit1")->text(), "14");
    EXPECT_TRUE(f.on("sdown"));
    EXPECT_TRUE(f.on("sBitBtn9"));
    EXPECT_EQ(other->caption(), "Anna");
    EXPECT_EQ(other->font().size(), 14);

    // Delete: the element goes and the settings panel returns.
    f.clickButton("sButton2");
    EXPECT_EQ(f.card().count(), 1);
    EXPECT_EQ(f.visiblePanel(), "sPanel7");
    EXPECT_EQ(f.ctl->currentElement(), nullptr);
}
