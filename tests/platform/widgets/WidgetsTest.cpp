/*
 * Exercises each widget on its own: it creates the widget on the stack, then checks its state, the
 * pixels it grabs, or the signals caught by QSignalSpy. The progress bar tests cover clamping,
 * percent text, a one-shot completion signal and redraw throttling. The button tests compare
 * rendered glyph images, and the spinner and colour picker are driven with synthetic mouse clicks.
 * The link label and the interface font are checked through free or static helpers.
 */
#include "platform/widgets/BitBtn.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/HexaColorPicker.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/UpDown.h"
#include "platform/widgets/WebLabel.h"

#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tessaly;

TEST(ProgressBar, ShowsWholePercentOfItsRange)
{
    ProgressBar bar;
    bar.resize(345, 25);
    bar.setRange(0, 150);
    // Each case pairs a value to set with the percent text and the value the bar keeps. The
    // percent rounds to nearest, so 100 of 150 is 66.7, shown as 67%, and 149 of 150 is 99.3,
    // shown as 99%. The values -5 and 1000000 are clamped to the range ends 0 and 150.
    struct Case {
        int value;
        const char *text;
        int shown;
    } cases[] = {{0, "0%", 0}, {1, "1%", 1}, {100, "67%", 100}, {149, "99%", 149}, {150, "100%", 150},
                 {151, "100%", 150}, {-5, "0%", 0}, {1000000, "100%", 150}};
    for (const Case &c : cases) {
        bar.setValue(c.value);
        EXPECT_EQ(bar.text(), QString::fromLatin1(c.text)) << c.value;
        EXPECT_EQ(bar.value(), c.shown) << c.value;
    }
}

TEST(ProgressBar, RaisesDoneOnceWhenReachingTheEnd)
{
    ProgressBar bar;
    bar.setRange(0, 150);
    QSignalSpy done(&bar, &ProgressBar::done);
    bar.setValue(149);
    EXPECT_EQ(done.count(), 0);
    bar.setValue(150);
    bar.setValue(150);
    bar.setValue(200);  // clamped to 150: no change, no second event
    EXPECT_EQ(done.count(), 1);
}

TEST(ProgressBar, RedrawsOnlyWhenTheDrawingChanges)
{
    ProgressBar bar;
    bar.resize(345, 25);
    bar.setRange(0, 150);
    bar.show();
    const int before = bar.redrawCount();
    // i / 10000.0 rounded walks the value through 0, 1, … 20 across 200001 calls, each value
    // repeated about 10000 times, so only a change of value can justify a redraw.
    for (int i = 0; i <= 200000; ++i)
        bar.setValue(int(std::nearbyint(i / 10000.0)));
    // 20 value changes: at most one redraw each, however many times the value is set.
    EXPECT_GE(bar.redrawCount() - before, 1);
    // The upper bound of 21 allows one redraw for each of the 21 distinct values, in case setting
    // the first value 0 also redraws.
    EXPECT_LE(bar.redrawCount() - before, 21);
}

namespace {
// Reports whether any pixel is both fairly opaque and coloured; the thresholds on Qt's 0-255 alpha
// and HSV saturation scales keep soft edges and near-greys from counting.
bool hasSaturatedPixel(const QImage &img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.alpha() > 60 && c.hsvSaturation() > 80)
                return true;
        }
    return false;
}
}  // namespace

TEST(BitBtn, ToggleShowsGreyedGlyphWhileOff)
{
    BitBtn b;
    b.setGlyph(Glyph::Bold);
    b.setToggle(true);
    b.resize(23, 23);
    EXPECT_FALSE(b.isOn());
    const QImage off = b.grab().toImage();
    b.setOn(true);
    const QImage on = b.grab().toImage();
    EXPECT_NE(off, on);
    // The Bold button above only shows that on and off draw differently; here the plain Shapes
    // glyph must contain colour and its greyed form none, so greyedPixmap has to strip every
    // saturated pixel.
    EXPECT_FALSE(hasSaturatedPixel(greyedPixmap(glyphPixmap(Glyph::Shapes)).toImage()));
    EXPECT_TRUE(hasSaturatedPixel(glyphPixmap(Glyph::Shapes).toImage()));
}

TEST(BitBtn, PressingDoesNotChangeTheToggleState)
{
    // The handler owns the state: a click only reports.
    BitBtn b;
    b.setToggle(true);
    b.resize(23, 23);
    QSignalSpy clicked(&b, &QPushButton::clicked);
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    // isOn() stays false after a click on a toggle button, so the state changes only through
    // setOn.
    EXPECT_FALSE(b.isOn());
}

TEST(BitBtn, EveryGlyphDrawsSomething)
{
    // Walks the enum as integers from NewCard to SaveAs, so it relies on those values being
    // contiguous; more than 10 pixels with non-zero alpha counts as drawn.
    for (int g = int(Glyph::NewCard); g <= int(Glyph::SaveAs); ++g) {
        const QImage img = glyphPixmap(Glyph(g)).toImage();
        int inked = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                inked += img.pixelColor(x, y).alpha() > 0;
        EXPECT_GT(inked, 10) << "glyph " << g;
    }
}

TEST(UpDown, StepsTheFieldWithinItsRange)
{
    QLineEdit field;
    UpDown ud;
    ud.setRange(6, 72);
    ud.setIncrement(2);
    ud.setPosition(8);
    ud.associate(&field);
    // associate() writes the current position into the field at once.
    EXPECT_EQ(field.text(), "8");
    ud.stepBy(1);
    EXPECT_EQ(field.text(), "10");
    // With increment 2, stepBy(-10) aims at 10 - 20 = -10 and is clamped to the lower end 6.
    ud.stepBy(-10);
    EXPECT_EQ(field.text(), "6");
    // A typed number is the starting point of the next step; steps stop at the ends.
    field.setText("71");
    // 71 + 2 = 73 is clamped to the upper end 72.
    ud.stepBy(1);
    EXPECT_EQ(field.text(), "72");
    field.setText("abc");
    // "abc" gives no number, so the step starts from the last position 72, and 72 - 2 = 70.
    ud.stepBy(-1);
    EXPECT_EQ(field.text(), "70");
}

TEST(UpDown, ArrowsWriteTheFieldSoItsChangeHandlerRuns)
{
    QLineEdit field;
    UpDown ud;
    ud.setRange(0, 20);
    ud.resize(16, 21);
    ud.associate(&field);
    QSignalSpy changed(&field, &QLineEdit::textChanged);
    ud.show();
    const auto arrows = ud.findChildren<QToolButton *>();
    ASSERT_EQ(arrows.size(), 2);
    // The first of the two child tool buttons steps up by one from the range start 0; the field's
    // textChanged must fire exactly once, as if the user had typed the value.
    QTest::mouseClick(arrows.at(0), Qt::LeftButton);
    EXPECT_EQ(field.text(), "1");
    EXPECT_EQ(changed.count(), 1);
}

TEST(HexaColorPicker, PicksTheCellUnderTheClick)
{
    HexaColorPicker picker;
    picker.resize(169, 118);
    QSignalSpy picked(&picker, &HexaColorPicker::colorPicked);
    picker.show();
    // The centre cell has no saturation: white at full intensity.
    const QPoint centre(169 / 2, (118 - 18) / 2);
    QTest::mouseClick(&picker, Qt::LeftButton, {}, centre);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).value<QColor>().rgb(), QColor(Qt::white).rgb());
    // The outer ring carries full colours.
    const QColor edge = picker.colorAt(QPoint(centre.x() + 50, centre.y()));
    ASSERT_TRUE(edge.isValid());
    EXPECT_GT(edge.hsvSaturation(), 200);
    EXPECT_FALSE(picker.colorAt(QPoint(0, 0)).isValid());
    // The hint gives the decimal components and the upper-case six-digit hex form of the same
    // colour.
    EXPECT_EQ(picker.hintFor(QColor(255, 16, 0)), "RGB(255, 16, 0)\nHex: #FF1000");
}

TEST(WebLabel, OpensOnlyWebAndMailAddresses)
{
    struct Case {
        const char *url;
        bool opens;
    } cases[] = {{"https://example.org/", true}, {"http://example.org", true}, {"www.example.org", true},
                 {"mailto:info@example.org", true}, {"/etc/passwd", false}, {"file:///etc/passwd", false},
                 {"Label41", false}, {"", false}, {"javascript:alert(1)", false}};
    for (const Case &c : cases)
        EXPECT_EQ(WebLabel::isOpenableUrl(QString::fromLatin1(c.url)), c.opens) << c.url;
}

TEST(Fonts, InterfaceFontIsElevenPixels)
{
    const QFont f = interfaceFont();
    EXPECT_EQ(f.pixelSize(), 11);
    EXPECT_FALSE(f.family().isEmpty());
}
