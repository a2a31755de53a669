/*
 * Tests on the full designer window. They press the insert buttons, click the canvas, and check
 * what lands on the card, which element is current, which property panel shows, and when the
 * selection handles appear. The picture file dialog is scripted. Its answers cover a cancel, a
 * missing file, a file that is not a picture and one whose stated size is too large. Each failure
 * must report an error and leave the card and the current element as they were. Two helper
 * functions for pictures are tested on their own, and a controller owned by the window is checked
 * to go away with it.
 */
#include "DesignerHarness.h"

#include "designer/editing/PictureFile.h"

using namespace tessaly;
using namespace tessaly::test;

TEST(Insertion, TextLandsAtTheClickWithItsPanelLoadedAndNoHandles)
{
    Designer d;
    TKLabel *t = d.insertText(QPoint(40, 30));
    ASSERT_EQ(d.card().count(), 1);
    // The first label inserted on an empty card takes the number 1 in its name.
    EXPECT_EQ(t->name, "KLabel1");
    EXPECT_EQ(t->caption(), "tekst");
    EXPECT_EQ(QPoint(t->left, t->top), QPoint(40, 30));
    EXPECT_EQ(t->font().size(), 8);
    EXPECT_EQ(t->shadowStyle, ssCustom);
    EXPECT_EQ(t->shadowDepth, 1);
    EXPECT_TRUE(t->transparent);
    EXPECT_EQ(d.ctl->currentElement(), t);
    EXPECT_EQ(d.ctl->mode(), DesignerMode::None);
    EXPECT_EQ(d.visiblePanel(), "sPanel1");
    EXPECT_EQ(d.find<QLineEdit>("sEdit2")->text(), "tekst");
    EXPECT_FALSE(d.ctl->sort1().handlesVisible());
    EXPECT_FALSE(d.ctl->sort1().isActive());

    // One press selects it, a second press and release shows its handles.
    d.selectWithHandles(*t);
    EXPECT_TRUE(d.ctl->sort1().handlesVisible());
    // Handles are positioned in the window's coordinates, 2 pixels up and left of their corner.
    // Handle 0 sits on the top-left corner and handle 4 on the bottom-right one.
    EXPECT_EQ(d.ctl->sort1().handle(0)->pos(), d.canvas()->mapTo(d.form.get(), QPoint(t->left - 2, t->top - 2)));
    EXPECT_EQ(d.ctl->sort1().handle(4)->pos(),
              d.canvas()->mapTo(d.form.get(), QPoint(t->left + t->width - 2, t->top + t->height - 2)));
}

TEST(Insertion, RightClickInsertsNothingAndEndsTheMode)
{
    Designer d;
    TKShape *s = d.insertShape(QPoint(10, 10));
    // The bare canvas deselects the shape, so the later left click has to pick it again.
    d.click(QPoint(200, 100));  // bare canvas: nothing selected
    d.clickButton("sBitBtn3");
    // A right click in text insert mode inserts nothing and ends the mode.
    d.click(QPoint(20, 20), Qt::RightButton);
    EXPECT_EQ(d.card().count(), 1);
    EXPECT_EQ(d.ctl->mode(), DesignerMode::None);
    // The next left click selects what lies there.
    d.click(QPoint(20, 20));
    EXPECT_EQ(d.ctl->currentElement(), s);
    EXPECT_EQ(d.visiblePanel(), "sPanel3");
}

TEST(Insertion, ShapeOnTopOfATextLandsAtTheClickedPointOfTheCard)
{
    Designer d;
    TKLabel *t = d.insertText(QPoint(100, 50));
    d.clickButton("sBitBtn4");
    d.click(QPoint(t->left + 5, t->top + 4));
    TKShape *s = static_cast<TKShape *>(d.card().stacking().last());
    ASSERT_EQ(s->kind(), ElementKind::Shape);
    // The shape is placed at the clicked point (105,54), though the label lies under it, with the
    // default 65 by 65 size.
    EXPECT_EQ(s->rect(), QRect(105, 54, 65, 65));
    EXPECT_EQ(s->brushColor, clRed);
    EXPECT_EQ(s->penWidth, 1);
    EXPECT_EQ(d.ctl->currentElement(), s);
    EXPECT_EQ(d.visiblePanel(), "sPanel3");
}

TEST(Insertion, BareCanvasPressLetsGoAndShowsTheSettingsPanel)
{
    Designer d;
    TKShape *s = d.insertShape(QPoint(10, 10));
    d.selectWithHandles(*s);
    ASSERT_TRUE(d.ctl->sort1().handlesVisible());
    d.click(QPoint(300, 150));
    EXPECT_EQ(d.ctl->currentElement(), nullptr);
    // Letting go also clears the selection tool's control, not only the controller's current
    // element.
    EXPECT_EQ(d.ctl->sort1().selectControl(), nullptr);
    EXPECT_EQ(d.visiblePanel(), "sPanel7");
    EXPECT_FALSE(d.ctl->sort1().handlesVisible());
    EXPECT_FALSE(d.find<QWidget>("scox")->isVisible());
}

TEST(Insertion, ThePressThatEndsAFieldPickSelects)
{
    Designer d;
    TKShape *s = d.insertShape(QPoint(10, 10));
    TKLabel *t = d.insertText(QPoint(200, 100));
    ASSERT_EQ(d.ctl->currentElement(), t);
    for (DesignerMode m : {DesignerMode::PickDone, DesignerMode::PickField}) {
        // This brings the label back as current; after the first pass the shape is current.
        d.click(QPoint(205, 103));
        ASSERT_EQ(d.ctl->currentElement(), t);
        d.ctl->setMode(m);
        // A press on another element in either pick mode selects that element, ends the mode and
        // inserts nothing; the count stays 2.
        d.click(QPoint(20, 20));
        EXPECT_EQ(d.ctl->currentElement(), s);
        EXPECT_EQ(d.ctl->mode(), DesignerMode::None);
        EXPECT_EQ(d.card().count(), 2);
    }
}

TEST(Insertion, BackgroundActsAtOnceAndOnlyOnce)
{
    Designer d;
    d.insertShape(QPoint(10, 10));
    TKImage2 *bg = d.insertBackground();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(d.dialogs->texts("open").size(), 1);
    // The open dialog starts in the backgrounds folder of the program directory.
    EXPECT_EQ(QDir(d.dialogs->lastDir), QDir(d.dir.file("backgrounds")));
    EXPECT_EQ(d.dialogs->lastFilter, dialogFilter(QLatin1String(kPictureFilter)));
    EXPECT_EQ(bg->name, "KItlo1");
    EXPECT_EQ(bg->rect(), QRect(0, 0, 340, 189));
    // The background goes to the bottom of the stacking, though it was inserted after the shape.
    EXPECT_EQ(d.card().stacking().first(), bg);
    EXPECT_EQ(d.visiblePanel(), "sPanel4");
    EXPECT_FALSE(d.find<QWidget>("sprop")->isEnabled());
    EXPECT_EQ(d.ctl->mode(), DesignerMode::None);

    // A second press asks nothing and adds nothing.
    d.clickButton("sBitBtn14");
    EXPECT_EQ(d.dialogs->texts("open").size(), 1);
    // The count is 2: the shape and the one background.
    EXPECT_EQ(d.card().count(), 2);
    EXPECT_EQ(d.ctl->mode(), DesignerMode::None);

    // A press where only the background lies lets go; the button or a double click takes
    // the background, never with handles or X and Y.
    d.click(QPoint(300, 150));
    EXPECT_EQ(d.ctl->currentElement(), nullptr);
    EXPECT_EQ(d.visiblePanel(), "sPanel7");
    d.clickButton("sBitBtn14");
    EXPECT_EQ(d.ctl->currentElement(), bg);
    EXPECT_EQ(d.visiblePanel(), "sPanel4");
    d.click(QPoint(300, 150));
    // A press, a double-click event and a release, as the system delivers a real double click.
    mouseAt(d.canvas(), QEvent::MouseButtonDblClick, d.global(QPoint(300, 150)));
    d.release(QPoint(300, 150));
    EXPECT_EQ(d.ctl->currentElement(), bg);
    EXPECT_EQ(d.visiblePanel(), "sPanel4");
    EXPECT_FALSE(d.ctl->sort1().handlesVisible());
    EXPECT_FALSE(d.find<QWidget>("scox")->isVisible());
    d.drag(QPoint(300, 150), QPoint(290, 140));
    // Dragging over the background leaves its place and size unchanged.
    EXPECT_EQ(bg->rect(), QRect(0, 0, 340, 189));
}

TEST(Insertion, PictureDialogOutcomes)
{
    Designer d;
    // Cancelled, and a name that names no file: nothing inserted, the mode ends.
    for (const QString &answer : {QString(), d.dir.file("clipart/none.jpg")}) {
        d.dialogs->fileAnswers.enqueue(answer);
        d.clickButton("sBitBtn5");
        d.click(QPoint(10, 10));
        EXPECT_EQ(d.card().count(), 0);
        EXPECT_EQ(d.ctl->mode(), DesignerMode::None);
    }
    // The picture dialog remembers the clipart folder.
    EXPECT_EQ(QDir(d.dialogs->lastDir), QDir(d.dir.file("clipart")));

    // A picture no wider than half the card takes its own size, in the middle of the card.
    TKImage *small = d.insertPicture(QPoint(300, 150), QStringLiteral("clipart/small.jpg"));
    // The picture is centred on the card at its own 100 by 80 size, not placed at the click point
    // (300,150).
    EXPECT_EQ(small->rect(), QRect(120, 54, 100, 80));
    EXPECT_TRUE(small->stretch);
    EXPECT_EQ(d.ctl->currentElement(), small);
    EXPECT_EQ(d.visiblePanel(), "sPanel4");
    EXPECT_TRUE(d.dialogs->texts("error").isEmpty()) << d.dialogs->texts("error").join(" / ").toStdString();

    // A file that cannot be read: reported, and the card stays as it was, with nothing empty
    // left on it to catch clicks.
    d.dir.write("clipart/huge.jpg", jpegClaiming(QSize(12000, 9000)));
    d.dir.write("backgrounds/broken.jpg", "not a picture either");
    struct {
        const char *file, *says;
        bool background;
    } failures[] = {{"clipart/broken.jpg", "nie jest plikiem obrazu", false},
                    {"clipart/huge.jpg", "jest za duży", false},
                    {"backgrounds/broken.jpg", "nie jest plikiem obrazu", true}};
    for (const auto &f : failures) {
        SCOPED_TRACE(f.file);
        d.dialogs->shown.clear();
        // (150,90) lies inside the small picture (120..220 across, 54..134 down), so the press
        // keeps it current.
        d.click(QPoint(150, 90));  // on the picture: a press on the bare card lets go
        ASSERT_EQ(d.ctl->currentElement(), small);
        d.dialogs->fileAnswers.enqueue(d.dir.file(QLatin1String(f.file)));
        d.clickButton(f.background ? "sBitBtn14" : "sBitBtn5");
        if (!f.background)
            d.click(QPoint(20, 30));
        ASSERT_EQ(d.dialogs->texts("error").size(), 1);
        EXPECT_TRUE(d.dialogs->texts("error")[0].contains(QString::fromUtf8(f.says)))
            << d.dialogs->texts("error")[0].toStdString();
        // The failed file leaves nothing on the card, so the count is still 1.
        EXPECT_EQ(d.card().count(), 1);
        EXPECT_EQ(d.ctl->currentElement(), small);
        EXPECT_EQ(d.ctl->mode(), DesignerMode::None);
        d.click(QPoint(40, 50));
        EXPECT_EQ(d.ctl->currentElement(), nullptr);
        EXPECT_EQ(d.visiblePanel(), "sPanel7");
    }
    // No failed insertion took a name: the next free picture name is still number 2.
    EXPECT_EQ(d.card().nextFreeName(QStringLiteral("KImage")), "KImage2");
}

TEST(PictureFile, FilterAndBankersRounding)
{
    EXPECT_EQ(dialogFilter("All (*.a;*.b)|*.a;*.b|B (*.b)|*.b"), "All (*.a;*.b) (*.a *.b);;B (*.b) (*.b)");
    // 119 * 400 / 200 is exactly 238.
    EXPECT_EQ(mulDivBankers(119, 400, 200), 238);
    // An exact half rounds to the even neighbour: 2.5 goes down to 2 and 3.5 goes up to 4.
    EXPECT_EQ(mulDivBankers(5, 1, 2), 2);   // 2.5 -> 2
    EXPECT_EQ(mulDivBankers(7, 1, 2), 4);   // 3.5 -> 4
    EXPECT_EQ(mulDivBankers(10, 1, 3), 3);  // 3.33 -> 3
    // A zero divisor gives 0 instead of dividing.
    EXPECT_EQ(mulDivBankers(1, 1, 0), 0);
}

TEST(Insertion, ControllerOwnedByTheWindowGoesWithIt)
{
    TempDir dir;
    dir.write("ustawienia.opt", "ustawienia= ustawienia\r\njezyk=Polski\r\nwyglad=\r\n");
    ScopedScriptedDialogs dialogs;
    auto *form = new TForm1(dir.path());
    CardDocument document(form->ScrollBox1->size());
    // The window is the controller's parent, so deleting the window also deletes the controller.
    auto *ctl = new DesignerController(*form, document, form);
    form->show();
    // The shape mode is entered by calling the handler directly, without the harness's button
    // lookup.
    ctl->sBitBtn4Click();
    mouseAt(form->ScrollBox1, QEvent::MouseButtonPress, form->ScrollBox1->mapToGlobal(QPoint(20, 20)));
    mouseAt(form->ScrollBox1, QEvent::MouseButtonRelease, form->ScrollBox1->mapToGlobal(QPoint(20, 20)));
    ASSERT_EQ(ctl->card().count(), 1);
    // The window is deleted here, while the document on the stack still exists, so the controller
    // goes before the document it refers to.
    delete form;  // takes the canvas, the handles and the controller, in the window's order
}
