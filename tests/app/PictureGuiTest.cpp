// Pictures inserted through the picture dialog of the program as start-up assembles it.
#include "app/Startup.h"
#include "designer/canvas/CardCanvas.h"
#include "designer/editing/DesignerController.h"
#include "designer/editing/SelectionTool.h"
#include "designer/model/CardDocument.h"
#include "designer/render/CardPainter.h"
#include "designer/ui/TForm1.h"
#include "designer/ui/Toolbar.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/skins/SkinEngine.h"
#include "printing/layout/SheetLayout.h"
#include "printing/page/PageComposer.h"
#include "printing/page/Paper.h"
#include "support/TempDir.h"
#include "templates/format/CompFileIo.h"
#include "templates/ui/TemplateController.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/metafile/MetafileRenderer.h"

using namespace tessaly;

namespace {
// The colour of a panel laid under a picture, so a see-through pixel reads back as exactly this
// colour.
const QColor kNavy(0x18, 0x2C, 0x52);

// Declared before startup in Program, so it is destroyed after Startup and the plain look is
// restored only once the windows are gone.
struct PlainLookAfter {
    ~PlainLookAfter() { SkinEngine::applyPlainLook(); }
};

// Returns the image in the given format, or an empty array if saving fails.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, format);
    return bytes;
}

// A yellow disc on see-through corners, of the given size.
QImage logo(QSize size)
{
    // ARGB32 filled transparent keeps the corners outside the drawn disc at zero alpha.
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::yellow);
    p.drawEllipse(QRectF(QPointF(0, 0), size));
    return img;
}

// The settings name no look, the contact files are empty, szablony receives saved templates, and
// the clipart is 600 x 300, 100 x 400 and 40 x 30.
struct Program {
    TempDir dir;
    ScopedScriptedDialogs dialogs;
    PlainLookAfter restore;
    std::unique_ptr<Startup> startup;

    Program()
    {
        dir.write("ustawienia.opt", "Tessaly= ustawienia\r\njezyk=Polski\r\nwyglad=\r\n");
        dir.write("baza.adb", "");
        dir.write("bazaf.adb", "");
        dir.mkdir("szablony");
        dir.write("clipart/wide.png", encoded(logo(QSize(600, 300)), "PNG"));
        dir.write("clipart/tall.png", encoded(logo(QSize(100, 400)), "PNG"));
        dir.write("clipart/small.png", encoded(logo(QSize(40, 30)), "PNG"));
        startup = std::make_unique<Startup>(dir.path());
        startup->createWindows();
        form()->show();
        // The later canvas grabs and coordinate mappings work on the shown, exposed form.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form()));
    }
    TForm1 *form() const { return startup->form1(); }
    Card &card() const { return startup->document()->card(); }
    // findChild with no name returns the first child of that type, and the reference assumes one
    // exists.
    DesignerController &designer() const { return *form()->findChild<DesignerController *>(); }
    TemplateController &templates() const { return *form()->findChild<TemplateController *>(); }

    // A press, move or release of the left button over the card.
    void pressCanvas(QPoint p, QEvent::Type type = QEvent::MouseButtonPress) const
    {
        CardCanvas *c = form()->ScrollBox1;
        // Only a move carries no changed button, and only a release leaves no button held,
        // matching what a real left-button drag reports.
        QMouseEvent e(type, QPointF(p), QPointF(c->mapToGlobal(p)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so the canvas has reacted when this returns.
        QApplication::sendEvent(c, &e);
    }
    void clickCanvas(QPoint p) const
    {
        pressCanvas(p);
        pressCanvas(p, QEvent::MouseButtonRelease);
    }
    // "Obraz", a click on the card, the file chosen in the picture dialog.
    TKImage *insertPicture(const char *file, QPoint at)
    {
        // The answer is queued before "Obraz" is pressed, so the scripted picture dialog returns
        // this file.
        dialogs->fileAnswers.enqueue(dir.file(QLatin1String(file)));
        QTest::mouseClick(form()->sPanel2->sBitBtn5, Qt::LeftButton);
        clickCanvas(at);
        // Whatever image the designer holds as current is returned, which may be an older picture
        // or null if the file was not inserted.
        return designer().current<TKImage>(ElementKind::Image);
    }
};
}  // namespace

TEST(PictureGui, InsertedPictureKeepsItsRatioInTheMiddleOnTopAndSelected)
{
    Program p;
    TKLabel *text = p.card().insertText(QPoint(10, 10));
    text->setCaption(QStringLiteral("Anna Nowak"));
    const QSize card = p.card().size();

    // Each file is fitted within half the card's width and the full card height while keeping its
    // ratio. The wide 2 : 1 picture becomes width / 2 by width / 4, the tall 1 : 4 picture is
    // limited by the height with a quarter of it as width, and the small one keeps its size.
    const struct {
        const char *file;
        QPoint click;
        QSize size;
    } cases[] = {
        {"clipart/wide.png", QPoint(5, 5), QSize(card.width() / 2, card.width() / 4)},  // half the card's width
        {"clipart/tall.png", QPoint(300, 150), QSize(47, card.height())},              // 100 x 400 in the card's height
        {"clipart/small.png", QPoint(20, 150), QSize(40, 30)},                          // never larger than itself
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        TKImage *image = p.insertPicture(c.file, c.click);
        ASSERT_TRUE(image);
        EXPECT_TRUE(p.dialogs->lastFilter.startsWith(QStringLiteral("All (*.jpg;*.jpeg;*.png;")))
            << p.dialogs->lastFilter.toStdString();
        EXPECT_TRUE(p.dialogs->lastFilter.contains(QStringLiteral(";;PNG Image File (*.png) (*.png);;")));
        EXPECT_EQ(image->picture.className(), "TPngImage");
        EXPECT_EQ(image->rect().size(), c.size);
        EXPECT_LE(image->width, card.width() / 2);
        // Twice the left edge plus the width equals the card's width when centred, within one
        // pixel for an odd leftover.
        EXPECT_LE(std::abs(2 * image->left + image->width - card.width()), 1);  // in the middle
        EXPECT_LE(std::abs(2 * image->top + image->height - card.height()), 1);
        // The last entry of the stacking order is the topmost element.
        EXPECT_EQ(p.card().stacking().last(), image);
        // Selected: current, its panel shown, held by the tool with its handles out.
        EXPECT_TRUE(p.form()->sPanel4->isVisible());
        EXPECT_EQ(p.designer().sort1().selectControl(), image);
        EXPECT_TRUE(p.designer().sort1().handlesVisible());
        // A press on it drags it at once.
        const QPoint from = image->rect().center();
        p.pressCanvas(from);
        EXPECT_TRUE(p.designer().sort1().isDragging());
        // The release ends the drag, so the next case starts with the tool idle.
        p.pressCanvas(from, QEvent::MouseButtonRelease);
    }
}

TEST(PictureGui, PngTransparencySurvivesTheCanvasTheTemplateAndThePage)
{
    Program p;
    // A shape covering the whole card in navy makes any see-through picture pixel show navy.
    auto *panel = p.card().insertShape(QPoint(0, 0));
    panel->setRect(QRect(0, 0, p.card().width(), p.card().height()));
    panel->setBrushColor(rgbColor(kNavy.red(), kNavy.green(), kNavy.blue()));
    TKImage *image = p.insertPicture("clipart/wide.png", QPoint(5, 5));
    ASSERT_TRUE(image);
    const QRect box = image->rect();
    // The disc's corner is see-through, its middle yellow: the navy card shows at the corner.
    auto checkCard = [&](const QImage &drawn, const char *where) {
        SCOPED_TRACE(where);
        // Two pixels in from the box's corner lies outside the inscribed disc, so it must show the
        // card beneath.
        EXPECT_EQ(drawn.pixelColor(box.topLeft() + QPoint(2, 2)), kNavy);
        EXPECT_EQ(drawn.pixelColor(box.center()), QColor(Qt::yellow));
    };
    checkCard(p.form()->ScrollBox1->grab().toImage(), "canvas");

    p.dialogs->fileAnswers.enqueue(p.dir.file("szablony/logo"));
    p.form()->sPanel2->sBitBtn20->click();
    // Saving runs in the background, so the files are read only after isSaving turns false,
    // waiting at most five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.templates().isSaving(); }, 5000));
    const QByteArray saved = p.dir.read("szablony/logo.wzz");
    EXPECT_TRUE(saved.contains("Picture.Data = {\r\n      0954506E67496D616765" "89504E470D0A1A0A"))
        << "class TPngImage, then the PNG file itself";
    const QImage thumbnail(p.dir.file("szablony/logo.jpg"));
    ASSERT_FALSE(thumbnail.isNull());
    // The corner is scaled by the thumbnail's width over the card's width, for both axes.
    const QPoint corner = (box.topLeft() + QPoint(3, 3)) * thumbnail.width() / p.card().width();
    // JPEG changes colours a little, so the test only requires a blue well below white's.
    EXPECT_LT(thumbnail.pixelColor(corner).blue(), 140);  // navy, not white

    Card reopened;
    ASSERT_TRUE(LoadContainerFromFile(reopened, p.dir.file("szablony/logo.wzz")));
    // The two elements are the navy shape and the picture.
    ASSERT_EQ(reopened.count(), 2);
    const auto *again = static_cast<const TKImage *>(reopened.stacking().last());
    EXPECT_EQ(again->picture.className(), "TPngImage");
    // The PNG is stored byte for byte as it was read from the clipart file.
    EXPECT_EQ(again->picture.bytes(), p.dir.read("clipart/wide.png"));
    checkCard(renderCard(reopened), "reopened");

    // A one-up sheet the size of the card, so the page can be checked at the card's own
    // coordinates.
    SheetLayout one;
    one.columns = one.rows = 1;
    one.cardWidth = reopened.width();
    one.cardHeight = reopened.height();
    one.paper = QStringLiteral("A4");
    one.orientation = QStringLiteral("1");
    Paper paper;
    applyLayoutPaper(paper, one);
    MetafileRenderer page;
    ASSERT_TRUE(page.load(composePage(reopened, one, false, paper)));
    // The page is played onto white at the paper's size, so lost transparency would show white,
    // not navy.
    QImage played(paper.size, QImage::Format_RGB32);
    played.fill(Qt::white);
    {
        QPainter painter(&played);
        page.render(&painter, QRectF(QPointF(0, 0), QSizeF(paper.size)));
    }
    checkCard(played, "page");
}

TEST(PictureGui, CornerHandlesOfAProportionalPictureKeepItsRatio)
{
    Program p;
    TKImage *image = p.insertPicture("clipart/wide.png", QPoint(5, 5));  // 600 x 300
    ASSERT_TRUE(image);
    QTest::mouseClick(p.form()->findChild<QCheckBox *>("sprop"), Qt::LeftButton);
    ASSERT_TRUE(image->proportional);
    // A 2 : 1 box away from the card's edges, with the handles moved to it by showHandles.
    image->setRect(QRect(100, 50, 100, 50));
    p.designer().sort1().showHandles();
    // Each corner dragged as a hand does, one pixel a step; the opposite corner stays.
    const struct {
        int handle;
        QPoint by;
        QRect expected;
    } cases[] = {
        {4, QPoint(40, 4), QRect(100, 50, 140, 70)},    // the width leads
        {4, QPoint(-60, 6), QRect(100, 50, 152, 76)},   // the height leads
        {0, QPoint(-20, -20), QRect(60, 30, 192, 96)},  // from the top-left corner
        {2, QPoint(0, -40), QRect(60, 0, 252, 126)},    // the pointer above the card moves nothing
        {4, QPoint(60, 60), QRect(60, 0, 280, 140)},    // the card's right edge stops it
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.handle);
        SelectionTool &tool = p.designer().sort1();
        ASSERT_TRUE(tool.handlesVisible());
        // A handle's geometry is in the form's coordinates and is mapped into the canvas's.
        QPoint at = p.form()->ScrollBox1->mapFrom(p.form(), tool.handle(c.handle)->geometry().center());
        const QPoint to = at + c.by;
        p.pressCanvas(at);
        ASSERT_TRUE(tool.isResizing());
        while (at != to) {
            // Each axis moves by the sign of its remaining distance, so the path runs diagonally
            // first and then straight, one pixel a step.
            at += QPoint((to.x() > at.x()) - (to.x() < at.x()), (to.y() > at.y()) - (to.y() < at.y()));
            p.pressCanvas(at, QEvent::MouseMove);
        }
        p.pressCanvas(at, QEvent::MouseButtonRelease);
        EXPECT_EQ(image->rect(), c.expected);
    }
}

TEST(PictureGui, SvgLogoBecomesAMetafilePictureThatLooksTheSameAfterSaveAndReopen)
{
    Program p;
    // The viewBox is 200 x 100, with a red circle centred in the left half and a blue square in
    // the right.
    p.dir.write("clipart/logo.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100">)"
                                    R"(<circle cx="50" cy="50" r="45" fill="#c00000"/><rect x="110" y="10" width="80" height="80" fill="#0000c0"/></svg>)");
    // The document breaks off inside an element, so it cannot be read as a drawing.
    p.dir.write("clipart/broken.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100"><circle)");
    TKImage *image = p.insertPicture("clipart/logo.svg", QPoint(5, 5));
    ASSERT_TRUE(image);
    EXPECT_TRUE(p.dialogs->lastFilter.contains(QStringLiteral("*.svg *.svgz *.pdf")));
    EXPECT_EQ(image->picture.className(), "TMetafile");
    const QSize card = p.card().size();
    EXPECT_EQ(image->rect().size(), QSize(card.width() / 2, card.width() / 4));  // the viewBox's 2 : 1
    // Rendered at three times the card's size, so pixel positions are multiplied by three.
    const QImage before = renderCard(p.card(), 3);
    const QRect box = image->rect();
    // A quarter across and halfway down the box is the circle's centre, 50, 50 in the viewBox.
    EXPECT_EQ(before.pixelColor((box.topLeft() + QPoint(box.width() / 4, box.height() / 2)) * 3), QColor(0xc0, 0, 0));

    // A drawing that cannot be read says so and leaves the card as it was.
    const int count = p.card().count();
    // The queued answer is used up here even though nothing is inserted.
    p.insertPicture("clipart/broken.svg", QPoint(5, 5));
    EXPECT_EQ(p.card().count(), count);
    EXPECT_EQ(p.dialogs->texts(QStringLiteral("error")).size(), 1);

    p.dialogs->fileAnswers.enqueue(p.dir.file("szablony/logo"));
    p.form()->sPanel2->sBitBtn20->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.templates().isSaving(); }, 5000));
    Card reopened;
    ASSERT_TRUE(LoadContainerFromFile(reopened, p.dir.file("szablony/logo.wzz")));
    // Only the SVG picture is on the card, since the broken drawing added nothing.
    ASSERT_EQ(reopened.count(), 1);
    const auto *again = static_cast<const TKImage *>(reopened.stacking().last());
    EXPECT_EQ(again->picture.className(), "TMetafile");
    EXPECT_EQ(again->picture.bytes(), image->picture.bytes());
    const QImage after = renderCard(reopened, 3);
    ASSERT_EQ(after.size(), before.size());
    // Every pixel is compared with no tolerance, so the reopened metafile must draw exactly as
    // before.
    int differing = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            differing += after.pixel(x, y) != before.pixel(x, y);
    EXPECT_EQ(differing, 0);
}
