/*
 * Drives the print preview window through its named widgets, with a card holding one label and a
 * sheet setup offering a ten-up A4 stock and an A4 landscape stock. The tests cover composing
 * pages, a drawing that throws, fitting the whole page into the box, zooming by keypad keys and
 * the zoom box, scrolling by keys, wheel and drag, and paging by tabs, keys and wheel. They also
 * check the exact pixels of the cut marks and frame. Each test picks a stock through the setup
 * window before composing, and the scripted dialogs record error texts instead of showing them.
 */
#include "LayoutBlock.h"
#include "designer/model/CardDocument.h"
#include "platform/core/IoError.h"
#include "platform/core/MulDiv.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/metafile/EmfTestUtil.h"
#include "platform/metafile/GdiConstants.h"
#include "printing/layout/SheetLayout.h"
#include "printing/page/PageComposer.h"
#include "printing/page/TMetafileList.h"
#include "printing/ui/HandCursors.h"
#include "printing/ui/TForm2.h"
#include "printing/ui/TMainForm.h"
#include "printing/ui/TPrintPreview.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessaly;
using printfixture::layoutBlock;
using ZoomState = TPrintPreview::ZoomState;

namespace {
// Collects the tab captions in order, so the page tabs compare as one list.
QStringList tabTexts(QTabBar *tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

// Counts EMR_EXTTEXTOUTW records whose string equals text exactly. The character count and the
// string's byte offset are read from bytes 44 and 48 of the record, and the string is decoded from
// that offset as little-endian UTF-16, two bytes per character.
int textRecords(const QByteArray &emf, const QString &text)
{
    int n = 0;
    for (const emftest::Record &r : emftest::records(emf)) {
        if (r.type != gdi::EMR_EXTTEXTOUTW)
            continue;
        const int chars = r.i32(44), off = r.i32(48);
        QString s;
        for (int i = 0; i < chars; ++i)
            s += QChar(char16_t(qFromLittleEndian<uint16_t>(r.bytes.constData() + off + 2 * i)));
        n += s == text;
    }
    return n;
}

// Sends one vertical wheel event at the widget's centre with the given modifiers and held buttons;
// 120 is one notch, as the scrolling test relies on.
void wheel(QWidget *target, int delta, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons = Qt::NoButton)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent ev(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), buttons, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &ev);
}

// The preview window with its sources: a card and a sheet setup reading a ten-up A4 stock and
// an A4 landscape stock.
class PreviewTest : public ::testing::Test {
protected:
    PreviewTest()
    {
        // Row 0 of the setup's list is the ten-up stock and row 1 the landscape one, in the order
        // the blocks are written here.
        dir.write("ust90x50.opt", layoutBlock("Ten up", 9000, 5080, 5, 2, 2150, 1500, "A4", "0")
                                      + layoutBlock("Landscape", 9000, 5000, 3, 3, 1000, 1000, "A4", "1") + "end\r\n");
        form.setSources(&document, &setup);
        // The printer check reads the fixture's flag through this lambda, so a test can switch the
        // printer off between compositions.
        form.setPrinterCheckForTesting([this] { return printer; });
        TKLabel *name = document.card().insertText(QPoint(30, 40));
        name->setCaption(QStringLiteral("Jan Kowalski"));
    }
    ~PreviewTest() override
    {
        setup.close();
        form.close();
    }

    // A missing widget records a failure without aborting the test, and the caller still gets the
    // null.
    template <typename T> T *child(const char *name)
    {
        T *w = form.findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Opens the setup window, selects a stock by its row and closes the window again; composition
    // then uses the chosen stock.
    void chooseLayout(int row)
    {
        setup.showForCanvasWidth(340);
        auto *list = setup.findChild<QListWidget *>(QStringLiteral("sListBox1"));
        list->setCurrentRow(row);
        setup.close();
    }
    TPrintPreview *preview() { return form.printPreview(); }
    // The preview box alone, at a given size, holding `pages` pages of the card.
    void standalone(QSize box, int pages = 1)
    {
        chooseLayout(1);
        form.setWindowState(Qt::WindowNoState);
        form.show();
        preview()->setFixedSize(box);
        // Lets the shown window take the fixed size before the page is composed and fitted.
        QApplication::processEvents();
        form.CreatePages();
        for (int i = 1; i < pages; ++i)
            preview()->pages().add(preview()->pages().pageBytes(0));
    }

    TempDir dir;
    ScopedScriptedDialogs dialogs;
    bool printer = true;
    CardDocument document{kCard90x50};
    TForm2 setup{dir.path()};
    TMainForm form{dir.path()};
};
}  // namespace

TEST_F(PreviewTest, ComposingStoresOnePageWithTheCardsTextInEveryCell)
{
    chooseLayout(0);
    QTabBar *tabs = child<QTabBar>("PageNavigator");
    for (int run = 0; run < 2; ++run) {  // composing again replaces the page
        form.CreatePages();
        EXPECT_EQ(preview()->pageCount(), 1);
        EXPECT_EQ(preview()->currentPage(), 1);
        EXPECT_EQ(tabTexts(tabs), QStringList({"1"}));
        EXPECT_EQ(tabs->currentIndex(), 0);
    }
    // The ten-up stock is A4 portrait: 794 by 1123 page units.
    EXPECT_EQ(preview()->paper().size, QSize(794, 1123));
    EXPECT_EQ(preview()->state(), TPrintPreview::DocState::Idle);
    const QByteArray page = preview()->pages().pageBytes(0);
    // The composed page carries the caption with one trailing space, once in each of the ten
    // cells. The bare caption appears nowhere on the page, while the label on the card keeps it
    // without the space.
    EXPECT_EQ(textRecords(page, QStringLiteral("Jan Kowalski ")), 10);
    EXPECT_EQ(textRecords(page, QStringLiteral("Jan Kowalski")), 0);
    EXPECT_EQ(document.card().elementAt(0)->kind(), ElementKind::Label);
    EXPECT_EQ(static_cast<TKLabel *>(document.card().elementAt(0))->caption(), QStringLiteral("Jan Kowalski"));
    EXPECT_TRUE(child<QPushButton>("Printbutton")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("SaveButton2")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("LoadButton2")->isEnabled());
    EXPECT_TRUE(dialogs->shown.isEmpty());

    // Without a printer there is nothing to print on, but the page can be saved.
    printer = false;
    form.CreatePages();
    EXPECT_FALSE(child<QPushButton>("Printbutton")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("SaveButton2")->isEnabled());
}

TEST_F(PreviewTest, AFailedDrawingStillEndsThePageAndLeavesThePreviewIdle)
{
    chooseLayout(0);
    // guarded runs the call and sends the exception's text, with a full stop added, to the error
    // dialog, returning false.
    bool ok = guarded(&form, [&] {
        preview()->compose([](QPainter &p) {
            p.fillRect(QRect(0, 0, 10, 10), Qt::red);
            throw IoError(5, QStringLiteral("Access denied"));
        });
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(dialogs->texts("error"), QStringList({"Access denied."}));
    EXPECT_EQ(preview()->state(), TPrintPreview::DocState::Idle);
    EXPECT_EQ(preview()->pageCount(), 1);  // what was drawn before the fault
    EXPECT_TRUE(child<QPushButton>("LoadButton2")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("SaveButton2")->isEnabled());
    // The next composition runs.
    form.CreatePages();
    EXPECT_EQ(textRecords(preview()->pages().pageBytes(0), QStringLiteral("Jan Kowalski ")), 10);

    // A document in progress refuses another one.
    bool nested = true;
    // A compose started from inside another one's drawing returns false.
    preview()->compose([&](QPainter &) { nested = preview()->compose([](QPainter &) {}); });
    EXPECT_FALSE(nested);
}

TEST_F(PreviewTest, WholePageFitsTheBoxByItsProportions)
{
    // The paper with its 8-pixel frame is fitted into the box less 10 pixels each side and centred
    // on the other axis. Wide: 680 pixels high, 672 of them for 794 units, so 1123 units give
    // about 950 and the view is 958 wide at x=(1200-958)/2=121, zoom 85. Tall: the 680 width gives
    // a height of 483 at y=358, zoom 60.
    const struct { QSize box; QRect view; int zoom; } cases[] = {
        {{1200, 700}, {121, 10, 958, 680}, 85},   // wide: the height decides
        {{700, 1200}, {10, 358, 680, 483}, 60},   // tall: the width decides
        {{1131 + 20, 802 + 20}, {10, 10, 1131, 802}, 100},
    };
    for (const auto &c : cases) {
        standalone(c.box);
        ASSERT_EQ(preview()->paper().size, QSize(1123, 794));
        EXPECT_EQ(preview()->zoomState(), ZoomState::ToFit);
        EXPECT_EQ(preview()->paperView()->geometry(), c.view) << c.box.width() << "x" << c.box.height();
        EXPECT_EQ(preview()->zoom(), c.zoom);
        EXPECT_FALSE(preview()->canScroll());
        EXPECT_EQ(preview()->paperView()->cursor().shape(), Qt::ArrowCursor);
    }
}

TEST_F(PreviewTest, ZoomKeysStopAtTheLimitsAndTheBoxChoiceComesBack)
{
    standalone({1200, 700});
    QComboBox *zoomBox = child<QComboBox>("ZoomComboBox");
    QComboBox *format = child<QComboBox>("sComboBox1");
    EXPECT_EQ(zoomBox->currentText(), QStringLiteral("Cała strona"));
    auto keypad = [&](Qt::Key key) { QTest::keyClick(preview(), key, Qt::KeypadModifier); };

    // Keys from the whole page leave it; the export format box re-applies the zoom box.
    keypad(Qt::Key_Plus);
    EXPECT_EQ(preview()->zoomState(), ZoomState::Other);
    EXPECT_EQ(preview()->zoom(), 95);
    // Activating the export format box re-applies the zoom box's choice, still the whole page, so
    // the zoom returns to the fitted 85.
    format->setCurrentIndex(1);
    emit format->activated(1);
    EXPECT_EQ(preview()->zoomState(), ZoomState::ToFit);
    EXPECT_EQ(preview()->zoom(), 85);

    // Entry 0 of the zoom box is 100 percent; five keypad steps of 10 reach 150, and the format
    // box brings back the box's 100 while the state stays Other.
    zoomBox->setCurrentIndex(0);
    emit zoomBox->activated(0);
    EXPECT_EQ(preview()->zoom(), 100);
    for (int i = 0; i < 5; ++i)
        keypad(Qt::Key_Plus);
    EXPECT_EQ(preview()->zoom(), 150);
    format->setCurrentIndex(1);  // "BMP"
    emit format->activated(1);
    EXPECT_EQ(preview()->zoom(), 100);
    EXPECT_EQ(preview()->zoomState(), ZoomState::Other);

    // The plus key of the main keyboard is not the zoom key.
    QTest::keyClick(preview(), Qt::Key_Plus);
    EXPECT_EQ(preview()->zoom(), 100);

    // At the upper limit of 500 another step changes neither the zoom nor the view's size, which
    // is the paper at five times plus the frame.
    preview()->setZoom(500);
    const QSize atMax = preview()->paperView()->size();
    keypad(Qt::Key_Plus);
    EXPECT_EQ(preview()->zoom(), 500);
    EXPECT_EQ(preview()->paperView()->size(), atMax);
    EXPECT_EQ(atMax, QSize(1123 * 5 + 8, 794 * 5 + 8));
    // Values below 10 are raised to 10, and keypad minus at 10 stays there.
    preview()->setZoom(3);
    EXPECT_EQ(preview()->zoom(), 10);
    keypad(Qt::Key_Minus);
    EXPECT_EQ(preview()->zoom(), 10);
}

TEST_F(PreviewTest, ScrollingByKeysWheelAndDragKeepsThePlaceAcrossZooms)
{
    standalone({1200, 700});
    preview()->setZoom(200);
    ASSERT_TRUE(preview()->canScroll());
    QScrollBar *h = preview()->horizontalScrollBar(), *v = preview()->verticalScrollBar();
    EXPECT_EQ(preview()->paperView()->pos(), QPoint(10, 10));
    // The horizontal range is the paper at 200 percent (2246) plus its 8-pixel frame and 20 of
    // margin, less the viewport width left beside the vertical scroll bar.
    EXPECT_EQ(h->maximum(), 2246 + 8 + 20 - (1200 - v->sizeHint().width()));
    EXPECT_EQ(preview()->paperView()->cursor().pixmap().cacheKey(), handCursor().pixmap().cacheKey());

    // Arrows move 8 pixels and 1 with Shift, and Ctrl+Down moves a whole viewport height, the 700
    // box less the horizontal bar.
    const struct { Qt::Key key; Qt::KeyboardModifiers mods; int dx, dy; } keys[] = {
        {Qt::Key_Right, Qt::NoModifier, 8, 0}, {Qt::Key_Right, Qt::ShiftModifier, 1, 0},
        {Qt::Key_Down, Qt::NoModifier, 0, 8}, {Qt::Key_Down, Qt::ShiftModifier, 0, 1},
        {Qt::Key_Down, Qt::ControlModifier, 0, 700 - h->sizeHint().height()},
        {Qt::Key_Up, Qt::ShiftModifier, 0, -1}, {Qt::Key_Left, Qt::NoModifier, -8, 0},
    };
    for (const auto &k : keys) {
        const QPoint before(h->value(), v->value());
        QTest::keyClick(preview(), k.key, k.mods);
        EXPECT_EQ(QPoint(h->value(), v->value()) - before, QPoint(k.dx, k.dy)) << k.key << " " << int(k.mods);
    }
    // End and Home move along the width, and with Ctrl along the height.
    QTest::keyClick(preview(), Qt::Key_End);
    EXPECT_EQ(h->value(), h->maximum());
    QTest::keyClick(preview(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(v->value(), v->maximum());
    QTest::keyClick(preview(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(v->value(), 0);
    QTest::keyClick(preview(), Qt::Key_Home);
    EXPECT_EQ(h->value(), 0);

    // The wheel counts whole notches: three messages of 40 make one step.
    wheel(preview()->viewport(), -40, Qt::NoModifier);
    wheel(preview()->viewport(), -40, Qt::NoModifier);
    EXPECT_EQ(v->value(), 0);
    wheel(preview()->viewport(), -40, Qt::NoModifier);
    EXPECT_EQ(v->value(), 8);
    wheel(preview()->viewport(), 120, Qt::NoModifier);
    EXPECT_EQ(v->value(), 0);
    // With Ctrl each notch changes the zoom by 10: one notch toward the user gives 190, two away
    // give 210. Alt leaves it alone.
    wheel(preview()->viewport(), -120, Qt::ControlModifier);
    EXPECT_EQ(preview()->zoom(), 190);
    wheel(preview()->viewport(), 240, Qt::ControlModifier);
    EXPECT_EQ(preview()->zoom(), 210);
    wheel(preview()->viewport(), -120, Qt::AltModifier);
    EXPECT_EQ(preview()->zoom(), 210);

    // Dragging moves the paper with the pointer; the place is kept, as a share, across a zoom.
    QWidget *paper = preview()->paperView();
    // The drag starts at the top-left scroll position, so moving the pointer up and left by (100,
    // 60) scrolls by exactly that.
    const QPoint start(400, 300);
    QTest::mousePress(paper, Qt::LeftButton, {}, start);
    EXPECT_EQ(paper->cursor().pixmap().cacheKey(), grabCursor().pixmap().cacheKey());
    QMouseEvent move(QEvent::MouseMove, QPointF(start - QPoint(100, 60)), paper->mapToGlobal(QPointF(start - QPoint(100, 60))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(paper, &move);
    EXPECT_EQ(QPoint(h->value(), v->value()), QPoint(100, 60));
    QTest::mouseRelease(paper, Qt::LeftButton, {}, start - QPoint(100, 60));
    EXPECT_EQ(paper->cursor().pixmap().cacheKey(), handCursor().pixmap().cacheKey());
    // Half the horizontal range before the zoom stays half after it, worked out again against the
    // new maximum.
    h->setValue(h->maximum() / 2);
    preview()->setZoom(300);
    EXPECT_EQ(h->value(), mulDiv(50, h->maximum(), 100));
}

TEST_F(PreviewTest, PagesFollowTabsKeysAndTheShiftedWheel)
{
    standalone({1200, 700}, 3);
    QTabBar *tabs = child<QTabBar>("PageNavigator");
    EXPECT_EQ(tabTexts(tabs), QStringList({"1", "2", "3"}));
    EXPECT_EQ(preview()->currentPage(), 1);
    // PageDown and PageUp step one page, with Ctrl they jump to the last or first, and stepping
    // past the end stays put. The wheel with Shift or with the middle button held turns pages
    // instead of scrolling.
    const struct { const char *what; std::function<void()> act; int page; } steps[] = {
        {"page down", [&] { QTest::keyClick(preview(), Qt::Key_PageDown); }, 2},
        {"ctrl page down", [&] { QTest::keyClick(preview(), Qt::Key_PageDown, Qt::ControlModifier); }, 3},
        {"page down at the end", [&] { QTest::keyClick(preview(), Qt::Key_PageDown); }, 3},
        {"ctrl page up", [&] { QTest::keyClick(preview(), Qt::Key_PageUp, Qt::ControlModifier); }, 1},
        {"shift wheel toward the user", [&] { wheel(preview()->viewport(), -120, Qt::ShiftModifier); }, 2},
        {"middle button wheel", [&] { wheel(preview()->viewport(), -120, Qt::NoModifier, Qt::MiddleButton); }, 3},
        {"shift wheel away", [&] { wheel(preview()->viewport(), 120, Qt::ShiftModifier); }, 2},
        {"page up", [&] { QTest::keyClick(preview(), Qt::Key_PageUp); }, 1},
        {"tab 3", [&] { tabs->setCurrentIndex(2); }, 3},
    };
    for (const auto &s : steps) {
        s.act();
        EXPECT_EQ(preview()->currentPage(), s.page) << s.what;
        EXPECT_EQ(tabs->currentIndex(), s.page - 1) << s.what;
    }
    // A new composition leaves one page and one tab.
    form.CreatePages();
    EXPECT_EQ(tabTexts(tabs), QStringList({"1"}));
    EXPECT_EQ(preview()->currentPage(), 1);
}

TEST_F(PreviewTest, PaperViewShowsTheCutMarksPixelExactAtFullSizeAndRendersOnlyOnChange)
{
    // Checking the setup's scznc box puts the cut marks on the page.
    setup.findChild<QCheckBox *>(QStringLiteral("scznc"))->setChecked(true);
    standalone({1300, 900});
    preview()->setZoom(100);
    TPaperPreview *paper = preview()->paperView();
    ASSERT_EQ(paper->size(), QSize(1123 + 8, 794 + 8));
    const QImage img = paper->rendering();
    const QPoint cell = cellOrigin(setup.currentLayout(), 0, 0) + QPoint(2, 2);  // inside the border
    const QColor silver(192, 192, 192), white(Qt::white), navy(0, 0, 128), shadow(128, 128, 128), box(171, 171, 171);
    for (int dy = -2; dy <= 4; ++dy)
        for (int dx = -2; dx <= 4; ++dx) {
            if (dx >= 0 && dy >= 0)
                continue;  // inside the card
            // The marks are the row just above the cell, from one pixel left of its corner to two
            // right, and the column just left of it, from one above to two below; everything else
            // in the patch outside the card is white.
            const bool mark = (dy == -1 && dx >= -1 && dx <= 2) || (dx == -1 && dy >= -1 && dy <= 2);
            EXPECT_EQ(img.pixelColor(cell + QPoint(dx, dy)), mark ? silver : white) << dx << "," << dy;
        }
    // Border, shadow and the box's corners.
    const int w = img.width(), h = img.height();
    // The navy border is at the outer corner and five pixels in from the far corner. The shadow
    // runs down the last column and along the last row from four pixels in, with the box's grey
    // before it.
    EXPECT_EQ(img.pixelColor(0, 0), navy);
    EXPECT_EQ(img.pixelColor(w - 5, h - 5), navy);
    EXPECT_EQ(img.pixelColor(w - 1, 4), shadow);
    EXPECT_EQ(img.pixelColor(4, h - 1), shadow);
    EXPECT_EQ(img.pixelColor(w - 1, 3), box);
    EXPECT_EQ(img.pixelColor(3, h - 1), box);

    // Repainting and scrolling reuse the rendered paper, and only the zoom change renders it
    // again, once.
    const int renders = paper->renderCount();
    paper->repaint();
    preview()->horizontalScrollBar()->setValue(10);
    paper->repaint();
    EXPECT_EQ(paper->renderCount(), renders);
    preview()->setZoom(90);
    paper->repaint();
    EXPECT_EQ(paper->renderCount(), renders + 1);
}

TEST(PreviewOfARealCard, TenUpSheetShowsEveryCardOnTheWholePage)
{
    // A card as a user makes it: a shipped background, a clip-art picture, a drawing and texts,
    // on the first ten-up stock of the 90 x 50 layouts.
    auto asset = [](const char *name) {
        // TESSALY_SOURCE_DIR points at the source tree, whose assets hold the shipped layout file,
        // background and clip-art.
        QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/assets/") + QLatin1String(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    TempDir dir;
    dir.write("ust90x50.opt", asset("ust90x50.opt"));
    ScopedScriptedDialogs dialogs;
    CardDocument document{kCard90x50};
    Card &card = document.card();
    card.insertBackground(Picture::fromFileBytes(asset("backgrounds/fale.jpg")));
    card.insertPicture(Picture::fromFileBytes(asset("clipart/telefon.emf")), QPoint(12, 118))->setRect(QRect(12, 118, 48, 48));
    const struct { const char *text; int x, y, points; bool bold; } lines[] = {
        {"Anna Nowak", 120, 22, 16, true}, {"Projektantka wnętrz", 120, 52, 9, false},
        {"tel. 601 234 567", 120, 110, 9, false}, {"anna.nowak@pracownia.pl", 120, 128, 9, false},
        {"ul. Lipowa 7, 31-000 Kraków", 120, 146, 9, false},
    };
    for (const auto &l : lines) {
        TKLabel *t = card.insertText(QPoint(l.x, l.y));
        CardFont f = t->font();
        f.setSize(l.points);
        f.setStyle(fsBold, l.bold);
        f.color = rgbColor(20, 40, 90);
        t->setFont(f);
        t->transparent = true;
        t->setCaption(QString::fromUtf8(l.text));
    }
    TForm2 setup(dir.path());
    setup.showForCanvasWidth(340);
    // Row 0 is the first ten-up stock of the shipped layouts, with the scznc box checked as well.
    setup.findChild<QListWidget *>(QStringLiteral("sListBox1"))->setCurrentRow(0);
    setup.findChild<QCheckBox *>(QStringLiteral("scznc"))->setChecked(true);
    setup.close();
    TMainForm form(dir.path());
    form.setSources(&document, &setup);
    form.setWindowState(Qt::WindowNoState);
    form.resize(1280, 1000);
    form.CreatePages();
    form.show();
    QApplication::processEvents();

    TPrintPreview *preview = form.printPreview();
    ASSERT_EQ(preview->pageCount(), 1);
    EXPECT_EQ(preview->paper().size, QSize(794, 1123));
    EXPECT_EQ(preview->zoomState(), ZoomState::ToFit);
    EXPECT_FALSE(preview->canScroll());
    const QImage shot = form.grab().toImage();
    // Setting TESSALY_SCREENSHOT_PREVIEW to a path saves the window's grab there for inspection.
    if (qEnvironmentVariableIsSet("TESSALY_SCREENSHOT_PREVIEW"))
        shot.save(qEnvironmentVariable("TESSALY_SCREENSHOT_PREVIEW"));
    // Every cell shows the card's blue background, scaled to the whole page.
    const double scale = preview->zoom() / 100.0;
    // The paper's page-unit origin in form coordinates, two pixels inside the paper view.
    const QPoint paper = preview->paperView()->mapTo(&form, QPoint(2, 2));
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 5; ++r) {
            // A point 300 by 180 units into each of the 2 by 5 cells, scaled by the zoom, must be
            // clearly bluer than red: the background's colour, not white paper.
            const QPoint cell = cellOrigin(setup.currentLayout(), c, r) + QPoint(300, 180);
            const QColor seen = shot.pixelColor(paper + QPoint(int(cell.x() * scale), int(cell.y() * scale)));
            EXPECT_GT(seen.blue(), seen.red() + 40) << c << "," << r;
        }
}
