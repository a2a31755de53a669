#include "platform/dialogs/ScriptedDialogs.h"
#include "printing/ui/SheetPicture.h"
#include "printing/ui/SpinEdit.h"
#include "printing/ui/TForm2.h"
#include "support/TempDir.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
QByteArray asset(const char *name)
{
    QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/assets/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Form2Test : public ::testing::Test {
protected:
    Form2Test()
    {
        dir.write("ust90x50.opt", asset("ust90x50.opt"));
        dir.write("ust85x54.opt", asset("ust85x54.opt"));
    }
    ~Form2Test() override { form.close(); }

    template <typename T> T *child(const char *name)
    {
        T *w = form.findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QListWidget *list() { return child<QListWidget>("sListBox1"); }
    SpinEdit *left() { return child<SpinEdit>("splewym"); }
    SpinEdit *top() { return child<SpinEdit>("spgornym"); }
    QPushButton *saveButton() { return child<QPushButton>("sBitBtn1"); }
    QPushButton *printButton() { return child<QPushButton>("sBitBtn3"); }
    QString details() { return child<QPlainTextEdit>("sMemo1")->toPlainText(); }

    // Clicks an entry of the list as the user does.
    void select(int row)
    {
        QListWidget *l = list();
        l->scrollToItem(l->item(row));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    QStringList visibleImages()
    {
        QStringList out;
        for (int i = 1; i <= 7; ++i)
            if (child<QWidget>(qPrintable(QStringLiteral("Image%1").arg(i)))->isVisible())
                out << QStringLiteral("Image%1").arg(i);
        return out;
    }
    void typeInto(SpinEdit *spin, const QString &text)
    {
        QLineEdit *edit = spin->findChild<QLineEdit *>();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    TempDir dir;
    ScopedScriptedDialogs dialogs;
    TForm2 form{dir.path()};
};
}  // namespace

TEST_F(Form2Test, ShowingReadsTheFileOfTheCardFormatAndSelectsNothing)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tessaly"));
    EXPECT_EQ(list()->count(), 10);  // the designed stocks, before any file is read
    form.showForCanvasWidth(321);
    ASSERT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isModal());
    EXPECT_EQ(list()->count(), LayoutFile::fromBytes(asset("ust85x54.opt")).layoutCount());
    EXPECT_EQ(list()->item(0)->text(), QStringLiteral("Avery C9362 or Similar"));
    EXPECT_EQ(list()->currentRow(), -1);
    EXPECT_FALSE(saveButton()->isEnabled());
    EXPECT_FALSE(printButton()->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("scznc")->isChecked());
    EXPECT_TRUE(visibleImages().isEmpty());
    EXPECT_EQ(details(), QStringLiteral("Szczegóły"));
    EXPECT_TRUE(dialogs->shown.isEmpty());

    form.close();
    form.showForCanvasWidth(300);  // no card format of its own: the 90 x 50 file
    EXPECT_EQ(list()->count(), LayoutFile::fromBytes(asset("ust90x50.opt")).layoutCount());
    EXPECT_EQ(list()->item(0)->text(), QStringLiteral("Avery L7413"));
    QTest::keyClick(list(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Form2Test, SelectingShowsTheLayoutWithoutOfferingToSave)
{
    form.showForCanvasWidth(340);
    select(5);  // Plain Paper - A4: landscape, 3 x 4 cards of 90 x 50 mm
    const SheetLayout &l = form.currentLayout();
    EXPECT_EQ(l.name, QStringLiteral("Plain Paper - A4"));
    // Clicking the chosen entry again restores the margins from the file.
    typeInto(top(), "3");
    select(5);
    EXPECT_EQ(top()->value(), 19);
    EXPECT_FALSE(saveButton()->isEnabled());
    EXPECT_EQ(l.cardWidth, 340);
    EXPECT_EQ(l.cardHeight, 189);
    EXPECT_EQ(l.columns, 3);
    EXPECT_EQ(l.rows, 4);
    EXPECT_EQ(l.topMargin, 19);
    EXPECT_EQ(l.leftMargin, 51);
    EXPECT_EQ(l.orientation, QStringLiteral("1"));
    EXPECT_EQ(form.blockStart(), 70);
    EXPECT_EQ(top()->value(), 19);
    EXPECT_EQ(left()->value(), 51);
    EXPECT_EQ(visibleImages(), QStringList{"Image6"});
    const QString d(23, QLatin1Char('-'));
    EXPECT_EQ(details(), QStringList({d, "Paper : A4", d, "Format : 90 x 50", d, l.note2, d, l.note1}).join('\n'));
    EXPECT_FALSE(saveButton()->isEnabled());
    EXPECT_TRUE(printButton()->isEnabled());

    // The keyboard selects as well; US stock shows its Letter sheet.
    QTest::keyClick(list(), Qt::Key_Down);
    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_EQ(form.currentLayout().name, QStringLiteral("Avery 012 - 8371 or Similar"));
    EXPECT_EQ(visibleImages(), QStringList{"Image5"});
}

TEST_F(Form2Test, SavedMarginsGoBackInHundredthsOfMillimetresAndNothingElseChanges)
{
    QByteArray file = asset("ust90x50.opt");
    form.showForCanvasWidth(340);
    select(0);
    EXPECT_EQ(top()->value(), 81);
    typeInto(top(), "49");
    EXPECT_TRUE(saveButton()->isEnabled());
    typeInto(left(), "-5");
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_FALSE(saveButton()->isEnabled());
    file.replace("TopMargin=2150\r\n", "TopMargin=1296\r\n");
    file.replace("LeftMargin=1500\r\nColumnGap=0\r\nRowGap=0\r\nPaper=A4\r\nOrientation=0\r\nNote1=Wymiary arkusza wed\xB3ug danych producenta.\r\nNote2=10 wizyt\xF3wek 90 x 50,8",
                 "LeftMargin=-132\r\nColumnGap=0\r\nRowGap=0\r\nPaper=A4\r\nOrientation=0\r\nNote1=Wymiary arkusza wed\xB3ug danych producenta.\r\nNote2=10 wizyt\xF3wek 90 x 50,8");
    EXPECT_EQ(dir.read("ust90x50.opt"), file);
    // Saving leaves CurrentLayout alone; the next showing reads the saved margins.
    EXPECT_EQ(form.currentLayout().topMargin, 81);
    form.close();
    form.showForCanvasWidth(340);
    select(0);
    EXPECT_EQ(top()->value(), 49);
    EXPECT_EQ(left()->value(), -5);

    // Saving the margins as shown again rewrites the file byte for byte.
    QTest::mouseClick(top(), Qt::LeftButton);  // a click on a field offers saving too
    ASSERT_TRUE(saveButton()->isEnabled());
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    EXPECT_EQ(dir.read("ust90x50.opt"), file);
}

TEST_F(Form2Test, MarginFieldsTakeWholeNumbersOnly)
{
    form.showForCanvasWidth(340);
    select(0);
    ASSERT_EQ(left()->value(), 57);
    struct {
        const char *typed, *shown;
    } cases[] = {{"x1y2", "12"}, {"-7", "-7"}, {"--3", "-3"}, {"4.5", "45"}, {"4,5e1", "451"},
                 {"abc", "451"}, {"99999999999", "999999999"}};
    QLineEdit *edit = left()->findChild<QLineEdit *>();
    for (const auto &c : cases) {
        typeInto(left(), QLatin1String(c.typed));
        EXPECT_EQ(edit->text(), QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(left()->value(), edit->text().toInt()) << c.typed;
    }
    // A half-typed number counts as the last whole one and comes back when editing ends.
    typeInto(left(), "8");
    typeInto(left(), "-");
    EXPECT_EQ(edit->text(), "-");
    EXPECT_EQ(left()->value(), 8);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
    EXPECT_EQ(edit->text(), "8");
}

TEST_F(Form2Test, SavingWritesOnlyTheMarginTheUserChanged)
{
    QByteArray file = asset("ust90x50.opt");
    form.showForCanvasWidth(340);
    select(0);  // TopMargin 2150 shows as 81 px, which is 2143 in the file's units
    ASSERT_EQ(top()->value(), 81);
    typeInto(left(), "60");
    typeInto(top(), "5");
    typeInto(top(), "81");  // back to what it showed: untouched
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    file.replace("TopMargin=2150\r\nLeftMargin=1500\r\n", "TopMargin=2150\r\nLeftMargin=1588\r\n");
    EXPECT_EQ(dir.read("ust90x50.opt"), file);

    // Saved again without a change, nothing drifts.
    form.close();
    form.showForCanvasWidth(340);
    select(0);
    QTest::mouseClick(top(), Qt::LeftButton);
    ASSERT_TRUE(saveButton()->isEnabled());
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    EXPECT_EQ(dir.read("ust90x50.opt"), file);
    // The top margin changed after a save is written; the left one saved before stays.
    typeInto(top(), "-5");
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    file.replace("TopMargin=2150\r\nLeftMargin=1588\r\n", "TopMargin=-132\r\nLeftMargin=1588\r\n");
    EXPECT_EQ(dir.read("ust90x50.opt"), file);
}

TEST_F(Form2Test, AnOddCanvasWidthSavesNowhereAndEditsBeforeASelectionAreNotSaved)
{
    const QByteArray before = dir.read("ust90x50.opt");
    form.showForCanvasWidth(300);
    typeInto(left(), "7");
    EXPECT_FALSE(saveButton()->isEnabled());  // no block chosen yet
    select(1);
    typeInto(left(), "7");
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    EXPECT_FALSE(saveButton()->isEnabled());
    EXPECT_EQ(dir.read("ust90x50.opt"), before);
    EXPECT_EQ(form.layoutFile().value(21), QStringLiteral("185"));  // kept in memory
}

TEST_F(Form2Test, PrintingTakesTheMarginsAsShownAndClosesTheWindow)
{
    QSignalSpy print(&form, &TForm2::printRequested);
    form.showForCanvasWidth(340);
    select(3);
    const int shownTop = top()->value();
    typeInto(left(), "-5");
    typeInto(top(), "abc");  // not a number: refused as typed
    QTest::mouseClick(child<QCheckBox>("scznc"), Qt::LeftButton);
    QTest::mouseClick(printButton(), Qt::LeftButton);
    EXPECT_EQ(print.count(), 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.currentLayout().leftMargin, -5);
    EXPECT_EQ(form.currentLayout().topMargin, shownTop);
    EXPECT_EQ(form.currentLayout().cardWidth, 336);
    EXPECT_TRUE(form.cutMarks());

    // The next showing lists anew with the chosen stock selected, and "Drukuj" prints that layout.
    form.showForCanvasWidth(340);
    EXPECT_EQ(list()->currentRow(), 3);
    EXPECT_TRUE(printButton()->isEnabled());
    EXPECT_EQ(form.currentLayout().leftMargin, -5);
}

TEST_F(Form2Test, AMalformedNumberStopsTheSelectionAndKeepsTheLayoutInPixels)
{
    QByteArray file = asset("ust90x50.opt");
    file.replace("CardHeight=5200", "CardHeight=52,0");
    dir.write("ust90x50.opt", file);
    form.showForCanvasWidth(340);
    select(1);
    EXPECT_EQ(dialogs->texts("error"), QStringList{"'52,0' is not a valid integer value."});
    EXPECT_EQ(form.currentLayout(), SheetLayout());
    EXPECT_FALSE(printButton()->isEnabled());
    EXPECT_EQ(details(), QStringLiteral("Szczegóły"));

    select(0);
    const SheetLayout good = form.currentLayout();
    typeInto(top(), "10");
    select(1);
    EXPECT_EQ(form.currentLayout(), good);
    EXPECT_EQ(form.blockStart(), 0);  // a save still goes to the block whose margins are shown
    EXPECT_EQ(top()->value(), 10);
    EXPECT_EQ(visibleImages(), QStringList{"Image4"});
}

TEST_F(Form2Test, FileErrorsAreReportedAndTheWindowStaysUsable)
{
    QFile::remove(dir.file("ust90x50.opt"));
    form.showForCanvasWidth(340);
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(dialogs->texts("error").size(), 1);
    EXPECT_TRUE(dialogs->texts("error")[0].startsWith(QString::fromUtf8("Nie można otworzyć pliku „")));
    EXPECT_TRUE(dialogs->texts("error")[0].endsWith(QString::fromUtf8("ust90x50.opt”. File not found.")));
    EXPECT_EQ(list()->count(), 10);
    select(2);
    EXPECT_EQ(dialogs->texts("error").last(), QStringLiteral("Indeks listy poza zakresem (2)."));
    EXPECT_FALSE(printButton()->isEnabled());

    // Lines still held from the other format's file never replace this format's file.
    form.close();
    form.showForCanvasWidth(321);
    form.close();
    form.showForCanvasWidth(340);  // ust90x50.opt is still missing
    EXPECT_EQ(list()->item(0)->text(), QStringLiteral("Avery C9362 or Similar"));
    select(0);
    typeInto(top(), "49");
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(dir.file("ust90x50.opt")));

    // A failed write keeps the new margins in memory and the button ready for another try.
    form.close();
    form.showForCanvasWidth(321);
    select(0);
    QFile::remove(dir.file("ust85x54.opt"));
    dir.mkdir("ust85x54.opt");
    typeInto(top(), "49");
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    EXPECT_TRUE(dialogs->texts("error").last().startsWith(QString::fromUtf8("Nie można utworzyć pliku „"))) << dialogs->texts("error").last().toStdString();
    EXPECT_TRUE(saveButton()->isEnabled());
    EXPECT_EQ(form.layoutFile().value(6), QStringLiteral("1296"));
}

TEST(SpinEdit, StepsByOneWithoutBoundsAndKeepsTheLastWholeNumberForOtherText)
{
    SpinEdit spin;
    QSignalSpy changed(&spin, &SpinEdit::changed);
    spin.setValue(-1);
    spin.stepBy(1);
    spin.stepBy(1);
    EXPECT_EQ(spin.value(), 1);
    spin.setValue(std::numeric_limits<int>::max());
    spin.stepBy(1);
    EXPECT_EQ(spin.value(), std::numeric_limits<int>::max());
    spin.findChild<QLineEdit *>()->setText(QStringLiteral("12x"));
    EXPECT_EQ(spin.value(), std::numeric_limits<int>::max());
    EXPECT_EQ(changed.count(), 5);
}

TEST_F(Form2Test, DrawsTheChosenSheet)
{
    form.showForCanvasWidth(340);
    select(0);
    const QImage shot = form.grab().toImage();
    if (qEnvironmentVariableIsSet("TESSALY_SCREENSHOT"))
        shot.save(qEnvironmentVariable("TESSALY_SCREENSHOT"));
    // The picture panel is grey with a black edge; the A4 sheet stands white in its middle with
    // the first card's outline where the layout puts it.
    QWidget *panel = child<QWidget>("picturePanel");
    const QPoint origin = panel->mapTo(&form, QPoint(0, 0));
    EXPECT_EQ(shot.pixelColor(origin + QPoint(0, 90)), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(origin + QPoint(10, 90)), QColor(128, 128, 128));
    QWidget *img = child<QWidget>("Image4");
    EXPECT_EQ(img->size(), QSize(124, 175));
    const QPoint sheet = img->mapTo(&form, QPoint(0, 0));
    EXPECT_EQ(shot.pixelColor(sheet + QPoint(3, 3)), QColor(Qt::white));
    // 15 mm from the left edge and 21.5 mm from the top at 123/210 and 174/297 pixels per mm.
    EXPECT_EQ(shot.pixelColor(sheet + QPoint(9, 20)), QColor(92, 112, 140));
    EXPECT_NE(shot.pixelColor(sheet + QPoint(9, 10)), QColor(92, 112, 140));
}

TEST_F(Form2Test, EverySheetIsDrawnFromItsOwnLayout)
{
    auto shown = [&]() -> SheetPicture * {
        SheetPicture *out = nullptr;
        for (int i = 1; i <= 8; ++i)
            if (auto *p = child<SheetPicture>(qPrintable(QStringLiteral("Image%1").arg(i))); p->isVisible()) {
                EXPECT_EQ(out, nullptr) << "two pictures at once";
                out = p;
            }
        return out;
    };
    form.showForCanvasWidth(340);
    const QList<QListWidgetItem *> found = list()->findItems(QStringLiteral("DataBecker 0491"), Qt::MatchStartsWith);
    ASSERT_EQ(found.size(), 1);
    select(list()->row(found[0]));
    // A typical A4 sheet of 2 x 5 cards, drawn with this stock's own margins and gaps.
    SheetPicture *pic = shown();
    if (qEnvironmentVariableIsSet("TESSALY_SCREENSHOT"))
        form.grab().save(qEnvironmentVariable("TESSALY_SCREENSHOT") + QStringLiteral(".a4.png"));
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->objectName(), QStringLiteral("Image4"));
    const SheetPicture::Sheet &s = pic->sheet();
    EXPECT_EQ(QList<int>({s.paperWidth, s.paperHeight, s.columns, s.rows, s.cardWidth, s.cardHeight, s.left, s.top,
                          s.columnGap, s.rowGap}),
              QList<int>({21000, 29700, 2, 5, 9000, 5000, 1250, 1500, 455, 400}));

    // 85 x 54 cards on Letter match none of the typical sheets and still show theirs.
    form.close();
    form.showForCanvasWidth(321);
    ASSERT_EQ(list()->item(2)->text(), QStringLiteral("Plain Paper - Letter"));
    select(2);
    pic = shown();
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->objectName(), QStringLiteral("Image8"));
    EXPECT_EQ(pic->size(), QSize(127, 165));
    EXPECT_EQ(pic->sheet().top, 3170);
    const QImage img = pic->grab().toImage();
    // 22.95 mm in and 31.7 mm down at 126/215.9 and 164/279.4 pixels to the millimetre.
    EXPECT_EQ(img.pixelColor(13, 30), QColor(92, 112, 140));
    EXPECT_EQ(img.pixelColor(5, 30), QColor(Qt::white));
}

TEST_F(Form2Test, SearchHidesOtherStocksAndKeepsTheListsSelectionRules)
{
    form.showForCanvasWidth(340);
    QLineEdit *search = child<QLineEdit>("sEdit1");
    auto visibleNames = [&] {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i)
            if (!list()->item(i)->isHidden())
                out << list()->item(i)->text();
        return out;
    };
    const int all = list()->count();
    select(0);  // Avery L7413
    QTest::keyClicks(search, "avery 837");
    // Words in any order and case, anywhere in the name; the designed stocks are searched too.
    EXPECT_EQ(visibleNames(), QStringList({"Avery 098 - 8373 or Similar", "Avery 012 - 8371 or Similar",
                                           "Avery 8372 (10 kart, Letter)", "Avery 8374 (10 kart, Letter)",
                                           "Avery 8376 (10 kart, Letter)", "Avery 8377 (10 kart, Letter)",
                                           "Avery 8379 (10 kart, Letter)", "Avery 28371 (10 kart, Letter)",
                                           "Avery 28373 (8 kart, Letter)"}));
    // The chosen stock was hidden: nothing shows as chosen, yet it is still what "Drukuj" prints.
    EXPECT_EQ(list()->currentRow(), -1);
    EXPECT_EQ(form.currentLayout().name, QStringLiteral("Avery L7413"));
    EXPECT_TRUE(printButton()->isEnabled());
    EXPECT_FALSE(saveButton()->isEnabled());

    // Choosing a found stock reads its own block; the keyboard steps over the hidden ones.
    const int row = list()->row(list()->findItems(QStringLiteral("Avery 8379 (10 kart, Letter)"), Qt::MatchExactly)[0]);
    select(row);
    EXPECT_EQ(form.blockStart(), row * 14);
    EXPECT_EQ(form.currentLayout().name, QStringLiteral("Avery 8379 (10 kart, Letter)"));
    EXPECT_EQ(visibleImages(), QStringList{"Image5"});
    QTest::keyClick(list(), Qt::Key_Down);
    if (qEnvironmentVariableIsSet("TESSALY_SCREENSHOT"))
        form.grab().save(qEnvironmentVariable("TESSALY_SCREENSHOT") + QStringLiteral(".letter.png"));
    EXPECT_GT(list()->currentRow(), row + 1);
    EXPECT_EQ(form.currentLayout().name, QStringLiteral("Avery 28371 (10 kart, Letter)"));
    EXPECT_EQ(form.blockStart(), list()->currentRow() * 14);

    // Margins still go into the chosen block.
    typeInto(top(), "10");
    saveButton()->click();
    const LayoutFile saved = LayoutFile::load(dir.file("ust90x50.opt"));
    EXPECT_EQ(saved.layout(list()->currentRow()).topMargin, 265);
    EXPECT_EQ(saved.layout(list()->currentRow()).name, QStringLiteral("Avery 28371 (10 kart, Letter)"));

    // A search that finds nothing, then none: every stock is back.
    search->setText(QStringLiteral("no such stock"));
    EXPECT_TRUE(visibleNames().isEmpty());
    search->clear();
    EXPECT_EQ(visibleNames().size(), all);

    // The search stays across showings and applies to the list read anew.
    search->setText(QStringLiteral("southworth"));
    form.close();
    form.showForCanvasWidth(340);
    EXPECT_EQ(visibleNames().size(), 4);
    EXPECT_EQ(list()->currentRow(), -1);
}
