/*
 * Tests of the shape property panel, on a fixture holding one inserted, current shape. Colours go
 * in by emitting the picker's signal. Clicking a swatch first chooses which colour the next pick
 * sets: fill, border or gradient. The tests check that transparency, gradient and solid fill
 * exclude each other, that a zero border width clears the pen and then follows the fill colour,
 * and that the kind and layout lists write into the shape and the preview.
 */
#include "DesignerHarness.h"

#include "designer/editing/ShapePanelController.h"

#include <QCheckBox>
#include <QComboBox>

using namespace tessaly;
using namespace tessaly::test;

namespace {
struct ShapeFixture : Designer {
    TKShape *s;
    // The insertion makes the shape current, so the panel is already loaded for every test.
    ShapeFixture() { s = insertShape(QPoint(50, 40)); }
    void pick(QColor c) const { emit find<HexaColorPicker>("HexaColorPicker1")->colorPicked(c); }
    QCheckBox *box(const char *n) const { return find<QCheckBox>(n); }
};
}  // namespace

TEST(ShapePanel, NewShapeLoadsThePanel)
{
    ShapeFixture f;
    // The fill swatch is marked with a border of width 2, and its colour is the red every new
    // shape gets.
    EXPECT_EQ(f.find<ColorSwatch>("Shape3")->color(), QColor(Qt::red));
    EXPECT_EQ(f.find<ColorSwatch>("Shape3")->borderWidth(), 2);
    EXPECT_EQ(f.find<ColorSwatch>("Shape4")->color(), QColor(Qt::black));
    EXPECT_EQ(f.find<ColorSwatch>("Shape5")->color(), QColor(Qt::black));
    EXPECT_EQ(f.find<QLineEdit>("sEdit3")->text(), "1");
    EXPECT_FALSE(f.box("scst")->isChecked());
    EXPECT_FALSE(f.box("scgrad")->isChecked());
    auto *preview = f.find<ShapePreview>("jvShape1");
    EXPECT_EQ(preview->kind(), int(jstRectangle));
    EXPECT_EQ(preview->brushColor(), QColor(Qt::red));
}

TEST(ShapePanel, TransparencyGradientAndFillExcludeEachOther)
{
    ShapeFixture f;
    f.box("scst")->click();
    EXPECT_EQ(f.s->brushStyle, bsClear);
    // A fill colour makes it opaque again and clears the box.
    f.pick(QColor(0, 128, 0));
    EXPECT_EQ(f.s->brushStyle, bsSolid);
    EXPECT_EQ(f.s->brushColor, rgbColor(0, 128, 0));
    EXPECT_FALSE(f.box("scst")->isChecked());

    f.box("scst")->click();
    f.box("scgrad")->click();
    EXPECT_TRUE(f.s->gradient);
    // A gradient forces a solid brush and clears the transparency box that was just checked.
    EXPECT_EQ(f.s->brushStyle, bsSolid);
    EXPECT_EQ(f.s->brushColor, rgbColor(0, 128, 0));
    EXPECT_FALSE(f.box("scst")->isChecked());
    EXPECT_TRUE(f.find<ShapePreview>("jvShape1")->gradient());

    f.box("scst")->click();
    // Transparency clears the gradient in turn, and its box is unchecked.
    EXPECT_FALSE(f.s->gradient);
    EXPECT_FALSE(f.box("scgrad")->isChecked());
    EXPECT_EQ(f.s->brushStyle, bsClear);
}

TEST(ShapePanel, BorderWidthAndColours)
{
    ShapeFixture f;
    f.form->firstShow();
    auto *updown = f.find<UpDown>("UpDown1");
    QTest::mouseClick(f.find<ColorSwatch>("Shape4"), Qt::LeftButton);
    f.pick(QColor(0, 0, 255));
    EXPECT_EQ(f.s->penColor, clBlue);
    EXPECT_EQ(f.s->brushColor, clRed);

    // One step down from the width of 1 gives 0, and the pen becomes clear.
    updown->stepBy(-1);
    EXPECT_EQ(f.s->penWidth, 0);
    EXPECT_EQ(f.s->penStyle, psClear);
    // Without a border the border colour follows the fill.
    QTest::mouseClick(f.find<ColorSwatch>("Shape3"), Qt::LeftButton);
    f.pick(QColor(255, 255, 0));
    // With no border, the pick on the fill swatch also sets the pen colour to yellow.
    EXPECT_EQ(f.s->penColor, clYellow);
    // Back to 3: solid, in the colour the border swatch shows.
    updown->stepBy(3);
    EXPECT_EQ(f.s->penWidth, 3);
    EXPECT_EQ(f.s->penStyle, psSolid);
    EXPECT_EQ(f.s->penColor, clBlue);

    QTest::mouseClick(f.find<ColorSwatch>("Shape5"), Qt::LeftButton);
    f.pick(QColor(0, 255, 255));
    EXPECT_EQ(f.s->gradientColor, clAqua);
    // The gradient pick leaves the fill colour as it was.
    EXPECT_EQ(f.s->brushColor, clYellow);
}

TEST(ShapePanel, ListsChooseKindAndLayout)
{
    ShapeFixture f;
    auto *kinds = f.find<QComboBox>("colorbox");
    auto *layouts = f.find<QComboBox>("comboboxgr1");
    EXPECT_EQ(kinds->count(), 61);
    EXPECT_EQ(layouts->count(), 26);
    // The enum values serve as list indexes, so each entry's index is its kind or layout.
    emit layouts->activated(int(jgdCircOut));
    emit kinds->activated(int(jstCircle));
    EXPECT_EQ(f.s->shape, jstCircle);
    EXPECT_EQ(f.s->fillDirection, jgdCircOut);
    EXPECT_EQ(f.find<ShapePreview>("jvShape1")->kind(), int(jstCircle));
    // An entry is a picture of the preview with that entry's kind.
    const QPixmap a = f.ctl->shapePanel().previewPicture(int(jstTriangleUp), -1);
    const QPixmap b = f.ctl->shapePanel().previewPicture(int(jstRectangle), -1);
    // The size is divided by the device pixel ratio, so the check holds on high-density screens
    // too.
    EXPECT_EQ(a.size() / a.devicePixelRatio(), QSize(106, 45));
    EXPECT_NE(a.toImage(), b.toImage());

    // Selecting another shape loads its kind into the preview.
    TKShape *other = f.insertShape(QPoint(200, 100));
    // A new shape is a rectangle, and the preview follows it.
    EXPECT_EQ(f.find<ShapePreview>("jvShape1")->kind(), int(jstRectangle));
    // The click lands 30 pixels inside the first shape, making it current again, and its circle
    // kind returns to the preview.
    f.click(QPoint(f.s->left + 30, f.s->top + 30));
    EXPECT_EQ(f.find<ShapePreview>("jvShape1")->kind(), int(jstCircle));
    EXPECT_NE(other, f.s);
}
