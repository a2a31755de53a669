/*
 * Drives sPanel7 of the program started through Program: its help buttons, its save button, and
 * the toolbar button that opens it. A help button toggles the read-only view red1 and loads into
 * it the pomoc file named by a label's text, which the language file sets. Errors go to the
 * scripted dialogs, which the tests read back. The last two tests check how insert mode, the
 * selection handles and the card's keys behave around the panel and the view.
 */
#include "LanguageFixture.h"

#include "designer/canvas/CardCanvas.h"
#include "designer/editing/DesignerController.h"
#include "designer/editing/SelectionTool.h"
#include "designer/ui/SettingsPanel.h"
#include "designer/ui/Toolbar.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
// Each help file tells which string named it, so a crossed mapping shows.
void writeHelp(Program &p)
{
    // Label10 to Label13 get help10.rtf to help13.rtf as their text. Each RTF holds its own
    // label's name, so the text shown tells which label was read.
    QByteArray lng = "[Form1]\r\n";
    for (int n = 10; n <= 13; ++n) {
        const QByteArray name = "help" + QByteArray::number(n) + ".rtf";
        lng += "Label" + QByteArray::number(n) + "=" + name + "\r\n";
        p.dir.write("pomoc/" + name, "{\\rtf1\\ansi {\\b Label" + QByteArray::number(n) + "}\\par}");
    }
    p.dir.write("lng/Polski.lng", lng);
}
}  // namespace

TEST(SettingsPanel, HelpButtonsToggleTheViewAndReadTheirCrossedStrings)
{
    Program p;
    writeHelp(p);
    TForm1 *form = p.start();
    SettingsPanel *panel = form->sPanel7;
    EXPECT_FALSE(form->red1->isVisible());
    // sButton9 reads Label13, sButton13 reads Label10, sButton10 reads Label12 and sButton12 reads
    // Label11. Any press toggles the view, so another button pressed while the view shows hides
    // it, yet still loads its text.
    struct Step {
        QPushButton *button;
        bool visible;
        const char *text;
    } steps[] = {
        {panel->sButton9, true, "Label13"},   // text help
        {panel->sButton9, false, "Label13"},  // pressed twice: hidden
        {panel->sButton9, true, "Label13"},
        {panel->sButton13, false, "Label10"},  // another button hides the view, with its text
        {panel->sButton13, true, "Label10"},
        {panel->sButton10, false, "Label12"},
        {panel->sButton12, true, "Label11"},
    };
    for (const Step &s : steps) {
        QTest::mouseClick(s.button, Qt::LeftButton);
        EXPECT_EQ(form->red1->isVisible(), s.visible) << s.button->objectName().toStdString();
        EXPECT_EQ(form->red1->toPlainText().trimmed(), s.text) << s.button->objectName().toStdString();
    }
    // The view stays read-only, and no dialog was raised at any step.
    EXPECT_TRUE(form->red1->isReadOnly());
    EXPECT_TRUE(p.dialogs->shown.isEmpty());
}

TEST(SettingsPanel, HelpFilesThatCannotBeShownAreReportedAndTheViewKeepsItsText)
{
    Program p;
    writeHelp(p);
    // plain.txt lies in pomoc but is not RTF; secret.rtf lies one folder above pomoc.
    p.dir.write("pomoc/plain.txt", "Zwykły tekst");
    p.dir.write("secret.rtf", "{\\rtf1 secret}");
    TForm1 *form = p.start();
    SettingsPanel *panel = form->sPanel7;
    // Opening the view with Label13 makes each case start from known text.
    QTest::mouseClick(panel->sButton9, Qt::LeftButton);
    ASSERT_EQ(form->red1->toPlainText().trimmed(), "Label13");
    // A missing file, a "../" path out of pomoc, an absolute path and an empty name each raise one
    // error and keep the old text. A plain text file is shown with no error.
    struct Case {
        const char *name;
        int errors;
        const char *shown;
    } cases[] = {
        {"missing.rtf", 1, "Label13"},
        {"../secret.rtf", 1, "Label13"},
        {"/etc/passwd", 1, "Label13"},
        {"", 1, "Label13"},
        {"plain.txt", 0, "Zwykły tekst"},
    };
    for (const Case &c : cases) {
        p.dialogs->shown.clear();
        // The file name is read from Label13's text at the moment of the press.
        form->sPanel7->findChild<QLabel *>("Label13")->setText(QString::fromUtf8(c.name));
        const bool visible = form->red1->isVisible();
        QTest::mouseClick(panel->sButton9, Qt::LeftButton);
        EXPECT_EQ(form->red1->isVisible(), !visible) << c.name;  // the toggle happens first
        EXPECT_EQ(p.dialogs->texts("error").size(), c.errors) << c.name;
        EXPECT_EQ(form->red1->toPlainText().trimmed(), QString::fromUtf8(c.shown)) << c.name;
    }
}

TEST(SettingsPanel, SavingWritesTheThreeValuesAndKeepsNamesAndLaterLines)
{
    Program p;
    p.dir.write("lng/Polski.lng", "[Form1]\r\n");
    p.dir.write("lng/English.lng", "[Form1]\r\n");
    p.dir.write("ustawienia.opt", "Opcje= stare\nJezyk=Polski\rSkora=Morze\r\nczwarta linia\r\n");
    TForm1 *form = p.start();
    SettingsPanel *panel = form->sPanel7;
    // A skin picked applies at once and is not saved.
    const int las = panel->swgl->findText("Las");
    panel->swgl->setCurrentIndex(las);
    emit panel->swgl->activated(las);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x30, 0x50, 0x30));
    EXPECT_EQ(p.dir.read("ustawienia.opt"), "Opcje= stare\nJezyk=Polski\rSkora=Morze\r\nczwarta linia\r\n");

    panel->slng->setCurrentIndex(panel->slng->findText("English"));
    panel->sButton11->setFocus();
    QTest::mouseClick(panel->sButton11, Qt::LeftButton);
    EXPECT_EQ(p.dir.read("ustawienia.opt"), "Opcje= ustawienia\r\nJezyk=English\r\nSkora=Las\r\nczwarta linia\r\n");
    EXPECT_TRUE(p.dialogs->shown.isEmpty());

    // Empty boxes keep their lines, with empty values.
    panel->slng->setEditText(QString());
    panel->swgl->setEditText(QString());
    // ustawinieniaclick saves directly, without the button.
    form->ustawinieniaclick();
    EXPECT_EQ(p.dir.read("ustawienia.opt"), "Opcje= ustawienia\r\nJezyk=\r\nSkora=\r\nczwarta linia\r\n");
}

TEST(SettingsPanel, TheSettingsButtonEndsInsertionAndShowsThePanel)
{
    Program p;
    p.dir.write("lng/Polski.lng", "[Form1]\r\n");
    TForm1 *form = p.start();
    auto *designer = form->findChild<DesignerController *>();
    ASSERT_TRUE(designer);
    QTest::mouseClick(form->sPanel2->sBitBtn3, Qt::LeftButton);
    EXPECT_EQ(designer->mode(), DesignerMode::InsertText);
    form->sPanel1->show();
    form->sPanel7->hide();
    // sBitBtn18 leaves insert mode, shows sPanel7 and hides sPanel1, sPanel3 and sPanel4.
    QTest::mouseClick(form->sBitBtn18, Qt::LeftButton);
    EXPECT_EQ(designer->mode(), DesignerMode::None);
    EXPECT_TRUE(form->sPanel7->isVisible());
    EXPECT_FALSE(form->sPanel1->isVisible() || form->sPanel3->isVisible() || form->sPanel4->isVisible());
    // The next press on the card selects instead of inserting.
    const int before = designer->card().count();
    QTest::mouseClick(form->ScrollBox1, Qt::LeftButton, {}, QPoint(50, 50));
    // An unchanged count shows the press selected rather than inserted.
    EXPECT_EQ(designer->card().count(), before);
}

TEST(SettingsPanel, HelpViewHidesTheSelectionAndTheCardTakesNoKeysWhileShown)
{
    Program p;
    writeHelp(p);
    TForm1 *form = p.start();
    auto *designer = form->findChild<DesignerController *>();
    ASSERT_TRUE(designer);
    TKShape *shape = designer->card().insertShape({40, 40});
    shape->setRect({40, 40, 60, 50});
    designer->document().notifyChanged();
    // The first click selects, the second is the tool's and shows its handles.
    QTest::mouseClick(form->ScrollBox1, Qt::LeftButton, {}, QPoint(60, 60));
    QTest::mouseClick(form->ScrollBox1, Qt::LeftButton, {}, QPoint(60, 60));
    ASSERT_EQ(designer->currentElement(), shape);
    SelectionTool &tool = designer->sort1();
    ASSERT_TRUE(tool.handlesVisible());

    QTest::mouseClick(form->sPanel7->sButton9, Qt::LeftButton);
    ASSERT_TRUE(form->red1->isVisible());
    // Showing the help view hides the selection's handles.
    EXPECT_FALSE(tool.handlesVisible());
    // Neither a press where a handle stood nor the card's keys reach the hidden element.
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Delete})
        QTest::keyClick(form, k);
    QTest::keyClick(form, Qt::Key_Z, Qt::ControlModifier);
    // Count, position and an empty handleAt at the shape's corner show that none of these keys
    // reached the shape.
    EXPECT_EQ(designer->card().count(), 1);
    EXPECT_EQ(shape->left, 40);
    EXPECT_EQ(shape->top, 40);
    EXPECT_EQ(tool.handleAt(QPoint(40, 40)), -1);

    // Escape closes the view; the selection and its handles come back.
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_FALSE(form->red1->isVisible());
    EXPECT_TRUE(tool.handlesVisible());
    QTest::keyClick(form, Qt::Key_Right);
    // With the view closed, Right moves the shape one pixel, from 40 to 41.
    EXPECT_EQ(shape->left, 41);
}
