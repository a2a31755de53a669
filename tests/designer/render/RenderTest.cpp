/*
 * Draws single elements and whole cards into white RGB32 images and checks the results by the
 * bounding boxes of pixels that colour predicates pick. Element tests build a text, shape or
 * picture element, paint it through `drawn`, and compare boxes or single pixels with the geometry
 * the element's fields imply. Gradient and picture tests also call gradientBand, gradientImage and
 * pictureDestRect directly. The card test renders once at screen scale and once at a larger print
 * scale so that text extents can be compared.
 */
#include "designer/render/CardPainter.h"
#include "designer/render/Gradient.h"
#include "designer/render/ShapeOutline.h"
#include "platform/metafile/EmfGenerator.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

// RGB32 has no alpha channel, so a pixel compares with a QColor by its colour alone.
QImage blank(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Bounding box of the pixels the predicate picks.
template <class Pred> QRect boxOf(const QImage &img, Pred pick)
{
    // A default QRect is null, and uniting it with a one-pixel rect gives that pixel. The box
    // therefore grows only from picked pixels and stays empty when none is picked, which the tests
    // use to assert that nothing of a colour was drawn.
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (pick(QColor(img.pixel(x, y))))
                r |= QRect(x, y, 1, 1);
    return r;
}

// notWhite catches anti-aliased edges as soon as any channel leaves white. dark needs all three
// channels below 128, so it picks black text and borders but not red fills. reddish picks red
// fills and shadows but not black or white.
bool notWhite(const QColor &c) { return c.red() < 250 || c.green() < 250 || c.blue() < 250; }
bool dark(const QColor &c) { return c.red() < 128 && c.green() < 128 && c.blue() < 128; }
bool reddish(const QColor &c) { return c.red() > 150 && c.green() < 110 && c.blue() < 110; }

// The canvas must reach past the element's right and bottom edges, or part of the element is cut
// off.
QImage drawn(const Element &e, QSize canvas)
{
    QImage img = blank(canvas.width(), canvas.height());
    QPainter p(&img);
    drawElement(p, e, e.rect());
    return img;
}

// Black 20-point glyphs at (10,10) give a clear box under `dark`, so a test can compare that box
// before and after changing one field.
std::unique_ptr<TKLabel> label(const QString &text)
{
    auto t = std::make_unique<TKLabel>();
    applyInsertionValues(*t);
    CardFont f = t->font();
    f.setSize(20);
    f.color = clBlack;
    t->setFont(f);
    t->setCaption(text);
    t->left = 10;
    t->top = 10;
    return t;
}

// With depth 3 and size 1, the shadow's bottom-right is the text's plus (3,3). Its left and top
// edges are only bounded from 2 pixels on, because anti-aliased edges may shift by a pixel.
TEST(TextDrawing, ShadowIsOneCopyAtDepthInTheDirection)
{
    auto t = label("Hm");
    const QRect plain = boxOf(drawn(*t, {200, 80}), dark);
    ASSERT_FALSE(plain.isEmpty());
    t->shadowColor = clRed;
    t->shadowDirection = drDownRight;
    t->shadowDepth = 3;
    t->shadowSize = 1;
    const QImage img = drawn(*t, {200, 80});
    EXPECT_EQ(boxOf(img, dark), plain) << "the text itself does not move";
    const QRect shadow = boxOf(img, reddish);
    EXPECT_EQ(shadow.bottomRight(), plain.bottomRight() + QPoint(3, 3));
    EXPECT_GE(shadow.left(), plain.left() + 2);
    EXPECT_GE(shadow.top(), plain.top() + 2);

    t->shadowDirection = drUpLeft;
    t->shadowSize = 2;  // the second copy lies one step further
    // Going up-left with size 2, the outer copy lies at depth 3 plus one step, so the shadow's
    // top-left is the text's minus (4,4).
    EXPECT_EQ(boxOf(drawn(*t, {200, 80}), reddish).topLeft(), plain.topLeft() - QPoint(4, 4));
    t->shadowStyle = ssNone;
    EXPECT_TRUE(boxOf(drawn(*t, {200, 80}), reddish).isEmpty()) << "no shadow without a shadow style";
}

// White text on white is invisible, so every dark pixel in `one` belongs to the outline. Outline
// values 1, 5 and -2 must give identical images.
TEST(TextDrawing, AnyNonZeroOutlineIsTheSameOnePixelOutline)
{
    auto t = label("Ok");
    t->setFont([&] { CardFont f = t->font(); f.color = clWhite; return f; }());
    const QImage none = drawn(*t, {160, 80});
    t->outline = 1;
    const QImage one = drawn(*t, {160, 80});
    t->outline = 5;
    EXPECT_EQ(drawn(*t, {160, 80}), one);
    t->outline = -2;
    EXPECT_EQ(drawn(*t, {160, 80}), one);
    EXPECT_NE(one, none);
    const QRect ring = boxOf(one, dark);
    const QRect text = boxOf(none, notWhite);
    EXPECT_TRUE(text.isEmpty()) << "white text on white";
    EXPECT_FALSE(ring.isEmpty());
}

// In a fixed 120×60 box, right and bottom alignment moves the glyph past x 90 and more than 20
// pixels lower. Centred, the glyph lands near (60,30). Offsets then shift the box by exactly
// (7,-5).
TEST(TextDrawing, AlignmentOffsetsAndAngleMoveTheText)
{
    auto t = label("x");
    t->setAutoSize(false);
    t->setRect(QRect(0, 0, 120, 60));
    const QRect left = boxOf(drawn(*t, {120, 60}), dark);
    t->alignment = taRightJustify;
    t->verticalAlignment = vaBottom;
    const QRect right = boxOf(drawn(*t, {120, 60}), dark);
    EXPECT_GT(right.left(), 90);
    EXPECT_GT(right.top(), left.top() + 20);
    t->alignment = taCenter;
    t->verticalAlignment = vaCenter;
    const QRect centre = boxOf(drawn(*t, {120, 60}), dark);
    EXPECT_NEAR(centre.center().x(), 60, 3);
    EXPECT_NEAR(centre.center().y(), 30, 4);
    t->offsetX = 7;
    t->offsetY = -5;
    EXPECT_EQ(boxOf(drawn(*t, {120, 60}), dark), centre.translated(7, -5));

    auto word = label("Wide words");
    word->setAutoSize(false);
    word->setRect(QRect(0, 0, 160, 160));
    const QRect flat = boxOf(drawn(*word, {160, 160}), dark);
    word->angle = 90;
    const QRect turned = boxOf(drawn(*word, {160, 160}), dark);
    EXPECT_GT(flat.width(), flat.height());
    EXPECT_GT(turned.height(), turned.width()) << "turned a quarter";
    EXPECT_LT(turned.left(), 40) << "the turned extent is left-aligned";
}

TEST(TextDrawing, OpaqueTextFillsItsBoxWithColor)
{
    auto t = label("a");
    // The last pixel inside the box has the resolved button-face colour and the pixel just past it
    // stays white, so the fill covers exactly the element box.
    t->transparent = false;
    t->color = clBtnFace;  // a system colour, resolved when drawn
    const QImage img = drawn(*t, {100, 60});
    EXPECT_EQ(QColor(img.pixel(t->left + t->width - 1, t->top)), toQColor(clBtnFace));
    EXPECT_EQ(QColor(img.pixel(t->left + t->width, t->top)), QColor(Qt::white));
}

// In a 100×60 box the circle is a 60×60 disk centred at (50,30).
TEST(ShapeDrawing, CircleIsTheLargestCentredSquare)
{
    TKShape s;
    s.shape = jstCircle;
    s.setRect(QRect(0, 0, 100, 60));
    s.setBrushColor(clRed);
    const QRect b = boxOf(drawn(s, {100, 60}), notWhite);
    EXPECT_NEAR(b.width(), 60, 1);
    EXPECT_NEAR(b.height(), 60, 1);
    EXPECT_NEAR(b.center().x(), 50, 1);
    EXPECT_NEAR(b.center().y(), 30, 1);
}

// With pen 0 the red fill covers exactly (5,5,40,30). With pen 1 and a clear brush the inside
// stays white, while the border reaches the last pixel (44,34) = (5+40-1, 5+30-1).
TEST(ShapeDrawing, PenWidthZeroDrawsNoBorderAndClearBrushNoFill)
{
    TKShape s;
    s.setRect(QRect(5, 5, 40, 30));
    s.setBrushColor(clRed);
    s.setPenWidth(0);
    const QImage img = drawn(s, {50, 40});
    EXPECT_TRUE(boxOf(img, dark).isEmpty());
    EXPECT_EQ(QColor(img.pixel(5, 5)), QColor(Qt::red));
    EXPECT_EQ(boxOf(img, notWhite), QRect(5, 5, 40, 30));

    s.setPenWidth(1);
    s.brushStyle = bsClear;
    const QImage ring = drawn(s, {50, 40});
    EXPECT_EQ(QColor(ring.pixel(25, 20)), QColor(Qt::white));
    EXPECT_EQ(QColor(ring.pixel(5, 20)), QColor(Qt::black));
    EXPECT_EQ(QColor(ring.pixel(44, 34)), QColor(Qt::black));
}

// Every kind stays inside its box with a thick pen and draws something there.
TEST(ShapeDrawing, EveryKindStaysInsideItsBox)
{
    // Every kind, with a 4-pixel pen, must show red fill and span at least 40 pixels each way.
    // shapeOutline must also give a non-empty fill for the same size.
    for (int k = 0; k < kShapeTypeCount; ++k) {
        TKShape s;
        s.shape = TjvShapeType(k);
        s.setRect(QRect(10, 10, 80, 60));
        s.setBrushColor(clRed);
        s.setPenWidth(4);
        const QImage img = drawn(s, {100, 80});
        const QRect b = boxOf(img, notWhite);
        const QString name = enumName(s.shape);
        // Obtuse corners on the box edge may reach a fraction of a pixel past it.
        EXPECT_TRUE(QRect(9, 9, 82, 62).contains(b)) << name.toStdString() << " spans " << b.x() << "," << b.y() << " "
                                                     << b.width() << "x" << b.height();
        EXPECT_FALSE(boxOf(img, reddish).isEmpty()) << name.toStdString() << " is filled";
        EXPECT_GE(b.width(), 40) << name.toStdString();
        EXPECT_GE(b.height(), 40) << name.toStdString();
        EXPECT_FALSE(shapeOutline(s.shape, QRectF(0, 0, 80, 60)).fill.isEmpty()) << name.toStdString();
    }
}

// A 256-pixel-high box puts row y on band y, so each sampled row equals gradientBand(start, end,
// y).
TEST(Gradient, UpAndDownBandsRunBetweenTheColours)
{
    const QColor brush(200, 0, 0), grad(0, 0, 255);
    for (const TjvFillDirection d : {jgdUp, jgdDown}) {
        TKShape s;
        s.setRect(QRect(0, 0, 8, 256));
        s.setPenWidth(0);
        s.brushColor = fromQColor(brush);
        s.gradientColor = fromQColor(grad);
        s.gradient = true;
        s.fillDirection = d;
        const QImage img = drawn(s, {8, 256});
        const QColor start = d == jgdUp ? brush : grad, end = d == jgdUp ? grad : brush;
        for (int y : {0, 1, 100, 254, 255})
            EXPECT_EQ(img.pixel(4, y), gradientBand(start, end, y)) << enumName(d).toStdString() << " row " << y;
        EXPECT_EQ(QColor(img.pixel(4, 0)), start);
        EXPECT_EQ(QColor(img.pixel(4, 255)), end);
    }
    // Band 128 of 0..255 gives red 128 and green 50, which is about 100×128/255.
    EXPECT_EQ(gradientBand(QColor(0, 0, 0), QColor(255, 100, 0), 128), qRgb(128, 50, 0));
}

TEST(Gradient, LeftRightAndEveryLayoutSpanBothColours)
{
    // jgdRight reverses jgdLeft. jgdRectOut puts the second colour on the edge and nearly pure
    // first colour at the centre.
    const QImage left = gradientImage(jgdLeft, Qt::red, Qt::blue, {256, 4});
    EXPECT_EQ(QColor(left.pixel(0, 2)), QColor(Qt::red));
    EXPECT_EQ(QColor(left.pixel(255, 2)), QColor(Qt::blue));
    const QImage right = gradientImage(jgdRight, Qt::red, Qt::blue, {256, 4});
    EXPECT_EQ(QColor(right.pixel(0, 2)), QColor(Qt::blue));
    const QImage rectOut = gradientImage(jgdRectOut, Qt::red, Qt::blue, {101, 101});
    EXPECT_EQ(QColor(rectOut.pixel(0, 50)), QColor(Qt::blue)) << "blends outwards";
    EXPECT_GT(QColor(rectOut.pixel(50, 50)).red(), 240);

    // For every direction, the red channel of a black-to-white image must get close to both ends.
    for (int d = 0; d < kFillDirectionCount; ++d) {
        const QImage img = gradientImage(TjvFillDirection(d), QColor(0, 0, 0), QColor(255, 255, 255), {120, 90});
        int lo = 255, hi = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                lo = std::min(lo, qRed(img.pixel(x, y)));
                hi = std::max(hi, qRed(img.pixel(x, y)));
            }
        EXPECT_LE(lo, 16) << enumName(TjvFillDirection(d)).toStdString();
        EXPECT_GE(hi, 200) << enumName(TjvFillDirection(d)).toStdString();
    }
}

// The corner pixel (1,1) lies outside the ellipse and stays white, so the gradient is clipped to
// the outline and does not fill the box.
TEST(Gradient, IsClippedToTheOutline)
{
    TKShape s;
    s.shape = jstEllipse;
    s.setRect(QRect(0, 0, 60, 40));
    s.setPenWidth(0);
    s.gradient = true;
    s.brushColor = clRed;
    s.gradientColor = clBlue;
    const QImage img = drawn(s, {60, 40});
    EXPECT_EQ(QColor(img.pixel(1, 1)), QColor(Qt::white));
    EXPECT_NE(QColor(img.pixel(30, 20)), QColor(Qt::white));
}

QImage pictureOf(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Proportional stretch: a 20×20 square becomes 50×50 at x 25 in 100×50, and 40×40 at y 25 in
// 40×90.
TEST(PictureDrawing, StretchedOrProportionalInTheMiddle)
{
    TKImage img;
    img.picture = Picture::fromImage(pictureOf(20, 20, Qt::red));
    img.stretch = true;
    img.setRect(QRect(0, 0, 100, 50));
    const QImage stretched = drawn(img, {100, 50});
    EXPECT_EQ(boxOf(stretched, reddish), QRect(0, 0, 100, 50));
    img.proportional = true;
    EXPECT_EQ(boxOf(drawn(img, {100, 50}), reddish), QRect(25, 0, 50, 50));
    img.setRect(QRect(0, 0, 40, 90));
    EXPECT_EQ(boxOf(drawn(img, {40, 90}), reddish), QRect(0, 25, 40, 40));

    struct Case {
        QSize pic, box;
        bool stretch, proportional, center;
        QRect dest;
    };
    // 300×200 proportional into 100×100 scales by 1/3 to 100×66, centred at y (100-66)/2 = 17. An
    // unstretched 30×20 picture stays at (0,0). Centred or proportional, it goes to ((100-30)/2,
    // (100-20)/2) = (35,40) and is not enlarged.
    const Case cases[] = {
        {{300, 200}, {100, 100}, true, true, false, QRect(0, 17, 100, 66)},
        {{200, 300}, {100, 100}, true, true, false, QRect(17, 0, 66, 100)},
        {{30, 20}, {100, 100}, false, false, false, QRect(0, 0, 30, 20)},
        {{30, 20}, {100, 100}, false, false, true, QRect(35, 40, 30, 20)},
        {{30, 20}, {100, 100}, false, true, false, QRect(35, 40, 30, 20)},
        {{300, 200}, {100, 100}, false, true, false, QRect(0, 17, 100, 66)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pictureDestRect(c.pic, c.box, c.stretch, c.proportional, c.center), c.dest);
}

TEST(PictureDrawing, MetafilesArePlayedIntoTheBox)
{
    // A 40×20 red metafile, read back from its bytes, must be recognised with its size and keep
    // its bytes.
    EmfGenerator emf;
    emf.setSize(QSize(40, 20));
    {
        QPainter p(&emf);
        p.fillRect(QRect(0, 0, 40, 20), Qt::red);
    }
    const Picture pic = Picture::fromFileBytes(emf.data());
    ASSERT_EQ(pic.className(), "TMetafile");
    EXPECT_TRUE(pic.isMetafile());
    EXPECT_EQ(pic.size(), QSize(40, 20));
    EXPECT_EQ(pic.bytes(), emf.data());

    Card card(kCard90x50);
    // The metafile is inserted at its own size. Resized to 80×60, its red follows the box, so it
    // is played scaled.
    TKImage *img = card.insertPicture(pic, QPoint(10, 10));
    EXPECT_EQ(img->rect(), QRect(10, 10, 40, 20)) << "a metafile's own size";
    img->setRect(QRect(10, 10, 80, 60));
    const QRect red = boxOf(renderCard(card), reddish);
    EXPECT_NEAR(red.left(), 10, 1);
    EXPECT_NEAR(red.top(), 10, 1);
    EXPECT_NEAR(red.width(), 80, 2) << "stretched to the box";
    EXPECT_NEAR(red.height(), 60, 2);
}

// Elements draw in list order. At (50,50) the later red shape covers the blue one until
// bringToFront lifts the blue.
TEST(CardDrawing, ElementsBottomToTopAndTheSameAtPrintScale)
{
    Card card(kCard90x50);
    TKShape *under = card.insertShape({10, 10});
    under->setBrushColor(clBlue);
    TKShape *over = card.insertShape({40, 40});
    over->setBrushColor(clRed);
    TKLabel *t = card.insertText({150, 100});
    CardFont f = t->font();
    f.setSize(14);
    t->setFont(f);
    t->setCaption("Card text");

    const QImage screen = renderCard(card);
    ASSERT_EQ(screen.size(), QSize(340, 192));
    EXPECT_EQ(QColor(screen.pixel(50, 50)), QColor(Qt::red)) << "the later element lies on top";
    card.bringToFront(under);
    EXPECT_EQ(QColor(renderCard(card).pixel(50, 50)), QColor(Qt::blue));
    EXPECT_EQ(QColor(screen.pixel(300, 10)), QColor(Qt::white));

    // k = 300/96 ≈ 3.125. The text box scaled by k is cut from the print image, and its dark
    // extent divided by k must match the screen extent within 2 pixels.
    const qreal k = 300.0 / 96;
    const QImage print = renderCard(card, k);
    const QRect textOnScreen = boxOf(screen.copy(t->rect()), dark);
    const QRect textOnPaper = boxOf(print.copy(QRectF(t->left * k, t->top * k, t->width * k, t->height * k).toRect()), dark);
    EXPECT_NEAR(textOnPaper.width() / k, textOnScreen.width(), 2.0) << "text is scaled, not measured again";
    EXPECT_NEAR(textOnPaper.height() / k, textOnScreen.height(), 2.0);
    // Even brought to the front, a hidden element must not cover the blue shape.
    over->visible = false;
    card.bringToFront(over);
    EXPECT_EQ(QColor(renderCard(card).pixel(50, 50)), QColor(Qt::blue)) << "hidden elements are not drawn";
}

}  // namespace
