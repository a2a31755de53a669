/*
 * Composes a whole card through the window's own controls from the shipped assets, then opens each
 * panel on its element and checks that the canvas shows the background. Where the test needs a
 * specific value, it emits control signals directly instead of clicking the control. File dialogs
 * are answered in advance from the scripted queue.
 */
#include "DesignerHarness.h"

#include "designer/editing/ShapePanelController.h"

#include <QComboBox>
#include <QCheckBox>

using namespace tessaly;
using namespace tessaly::test;

// A whole card composed through the window's own controls from the shipped clip art and
// backgrounds, then each panel opened on its element. (The documentation's pictures come from
// the whole program instead: tools/docshots.sh.)
TEST(ComposedCard, ShippedArtComposesIntoACardWithEachPanel)
{
    // TESSALY_SOURCE_DIR locates the shipped assets, so the test does not depend on the working
    // directory.
    const QDir assets(QStringLiteral(TESSALY_SOURCE_DIR "/assets"));
    Designer d;
    TForm1 &form = *d.form;
    // The answer must be queued before the click that opens the file dialog, because the dialog
    // takes it from the front of the queue.
    const auto pictureAnswer = [&](const char *rel) { d.dialogs->fileAnswers.enqueue(assets.filePath(QLatin1String(rel))); };

    pictureAnswer("backgrounds/fale.jpg");
    d.clickButton("sBitBtn14");
    ASSERT_NE(d.card().background(), nullptr);
    // A failed load would show an error text instead of throwing, so the error texts are checked
    // here.
    ASSERT_TRUE(d.dialogs->texts("error").isEmpty()) << d.dialogs->texts("error").join(' ').toStdString();

    TKShape *shape = d.insertShape(QPoint(14, 14));
    emit form.sPanel3->colorbox->activated(int(jstRoundRect));
    shape->setRect(QRect(14, 14, 58, 58));
    form.sPanel3->scgrad->click();
    emit form.sPanel3->Shape5->pressed(Qt::LeftButton);
    emit form.sPanel3->HexaColorPicker1->colorPicked(QColor(255, 214, 90));
    emit form.sPanel3->comboboxgr1->activated(int(jgdCircIn));
    EXPECT_TRUE(shape->gradient);
    EXPECT_EQ(shape->fillDirection, jgdCircIn);

    struct {
        const char *file;
        int top;
    } icons[] = {{"clipart/telefon.emf", 104}, {"clipart/koperta.emf", 136}};
    for (const auto &icon : icons) {
        TKImage *pic = d.insertPicture(QPoint(22, icon.top), assets.filePath(QLatin1String(icon.file)));
        // The .emf icons must load as metafiles, not as bitmaps.
        ASSERT_TRUE(pic->picture.isMetafile()) << icon.file;
        pic->setRect(QRect(22, icon.top, 26, 26));
    }

    struct {
        QPoint at;
        const char *text, *size;
    } texts[] = {{{56, 110}, "+48 601 234 567", "10"},
                 {{56, 142}, "anna.nowak@przyklad.pl", "10"},
                 {{92, 56}, "projektantka wnętrz", "11"},
                 {{90, 22}, "Anna Nowak", "20"}};
    TKLabel *name = nullptr;
    // Each inserted text becomes the current element, so the size and text fields edit it; the
    // loop leaves name pointing at the last one, "Anna Nowak".
    for (const auto &t : texts) {
        name = d.insertText(t.at);
        d.find<QLineEdit>("sEdit2")->setText(QString::fromUtf8(t.text));
        d.find<QLineEdit>("sEdit1")->setText(QLatin1String(t.size));
    }
    d.clickButton("sBitBtn8");
    emit form.sPanel1->HexaColorPicker2->colorPicked(QColor(20, 50, 110));
    emit form.sPanel1->Shape1->pressed(Qt::LeftButton);
    emit form.sPanel1->HexaColorPicker2->colorPicked(QColor(150, 170, 200));
    d.clickButton("sdownright");
    // 8 elements = background + shape + 2 icons + 4 texts.
    EXPECT_EQ(d.card().count(), 8);
    EXPECT_EQ(d.card().stacking().first(), d.card().background());

    const auto shoot = [&](const Element &e, QPoint inside, const char *panel, const char *file) {
        // A click on bare card first drops any selection, so the two clicks that follow select the
        // element with its handles.
        d.click(QPoint(330, 186));
        d.click(inside);
        d.click(inside);
        EXPECT_EQ(d.ctl->currentElement(), &e) << file;
        EXPECT_EQ(d.visiblePanel(), QLatin1String(panel)) << file;
        EXPECT_TRUE(d.ctl->sort1().handlesVisible()) << file;
        // Pending paint events are processed so the grab sees the freshly selected state.
        QApplication::processEvents();
        const QImage shot = form.grab().toImage();
        // The card shows its background, not a blank canvas.
        EXPECT_NE(shot.pixelColor(form.ScrollBox1->geometry().center()), QColor(Qt::white)) << file;
    };
    shoot(*name, QPoint(name->left + 10, name->top + 8), "sPanel1", "designer-text.png");
    shoot(*shape, QPoint(shape->left + 20, shape->top + 20), "sPanel3", "designer-shape.png");
    // (30, 112) lies inside the telephone icon at (22, 104) of size 26 x 26.
    shoot(*d.ctl->elementAt(QPoint(30, 112)), QPoint(30, 112), "sPanel4", "designer-picture.png");
}
