#include "app/Startup.h"
#include "contacts/ContactFixtures.h"
#include "contacts/TextWidths.h"
#include "designer/canvas/CardCanvas.h"
#include "designer/editing/DesignerController.h"
#include "designer/model/CardDocument.h"
#include "designer/ui/TForm1.h"
#include "platform/core/Cp1250.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/grid/StringGrid.h"
#include "support/TempDir.h"
#include "templates/format/CompFileIo.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
QByteArray people()
{
    return recordBytes({"Anna Nowak", "Prezes", "22 111 11 11", "600 100 100", "anna@x.pl", "", "www"}) +
           recordBytes({"Jan Kowalski", "Grafik", "22 222 22 22", "", "jan@x.pl"});
}
QByteArray companies()
{
    return recordBytes({"Drukarnia", "ul. D\xb3uga 5", "31-147 Krak\xf3w", "12 345"});
}

// The program as start-up assembles it, on a program directory with two contact files.
struct Program {
    TempDir dir;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<Startup> startup;

    // Without the person file it is missing, or (unreadable) a directory stands in its place.
    explicit Program(const QByteArray &persons = people(), bool withPersonFile = true, bool unreadable = false)
    {
        dir.write("ustawienia.opt", "Tessaly= ustawienia\r\njezyk=Polski\r\nwyglad=\r\n");
        if (withPersonFile)
            dir.write("baza.adb", persons);
        else if (unreadable)
            QDir(dir.path()).mkdir(QStringLiteral("baza.adb"));
        dir.write("bazaf.adb", companies());
        startup = std::make_unique<Startup>(dir.path());
        startup->createWindows();
        form()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form()));
    }
    ~Program() { startup.reset(); }

    TForm1 *form() const { return startup->form1(); }
    Card &card() const { return startup->document()->card(); }
    DesignerController *designer() const { return form()->findChild<DesignerController *>("DesignerController"); }
    template <class T = QWidget> T *ctl(const char *name) const
    {
        T *w = form()->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QLineEdit *edit(const char *name) const { return ctl<QLineEdit>(name); }
    QFrame *rama() const { return ctl<QFrame>("rama"); }

    void click(const char *name) const { QTest::mouseClick(ctl<QAbstractButton>(name), Qt::LeftButton); }
    void pressCanvas(QPoint p) const
    {
        CardCanvas *c = form()->ScrollBox1;
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(p), QPointF(c->mapToGlobal(p)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c, &e);
        QMouseEvent r(QEvent::MouseButtonRelease, QPointF(p), QPointF(c->mapToGlobal(p)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(c, &r);
    }
    void pressField(const char *name) const { QTest::mousePress(edit(name), Qt::LeftButton); }
    void clickRow(const char *gridName, int row) const
    {
        auto *grid = ctl<StringGrid>(gridName);
        const QModelIndex i = grid->model()->index(row - 1, 0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(i).center());
    }
    // "Tekst", a press on the canvas, and the text typed into the panel: the new text is current.
    TKLabel *insertText(QPoint at, const QString &text) const
    {
        click("sBitBtn3");
        pressCanvas(at);
        auto *label = designer()->current<TKLabel>(ElementKind::Label);
        EXPECT_TRUE(label);
        edit("sEdit2")->setText(text);
        return label;
    }
    // Selects an element by pressing it after a press on the empty canvas.
    void select(const Element &e) const
    {
        pressCanvas(QPoint(1, 1));
        pressCanvas(QPoint(e.left + e.width / 2, e.top + e.height / 2));
    }
    void bind(const char *field) const
    {
        click("sButton7");
        pressField(field);
    }
    QRect frameAround(const char *field) const { return edit(field)->geometry().adjusted(-2, -2, 2, 2); }
};
}  // namespace

TEST(FieldBindingGui, PickWithTheBoxUntickedRecordsTheFieldOnly)
{
    Program p;
    TKLabel *l = p.insertText(QPoint(40, 40), "mój tekst");
    p.bind("stek");
    EXPECT_EQ(l->highlightDepth, 4);
    EXPECT_FALSE(l->showHint);
    EXPECT_EQ(l->caption(), "mój tekst");
    EXPECT_TRUE(p.rama()->isVisible());
    EXPECT_EQ(p.rama()->geometry(), p.frameAround("stek"));
    EXPECT_EQ(p.designer()->mode(), DesignerMode::PickDone);

    // Ticking the box changes only the flag, which the template then keeps.
    QTest::mouseClick(p.ctl<QCheckBox>("ztab"), Qt::LeftButton);
    EXPECT_TRUE(l->showHint);
    EXPECT_EQ(l->caption(), "mój tekst");
    EXPECT_TRUE(saveCardToBytes(p.card()).contains("ShowHint = True"));

    // The next choice of an entry brings the field's text.
    p.clickRow("main_stringgrid", 1);
    EXPECT_EQ(l->caption(), "600 100 100");
    EXPECT_EQ(p.ctl<QLineEdit>("sEdit2")->text(), "600 100 100");

    // Unticked again: the text and the number stay, the frame still marks the field.
    QTest::mouseClick(p.ctl<QCheckBox>("ztab"), Qt::LeftButton);
    p.clickRow("main_stringgrid", 2);
    EXPECT_EQ(l->caption(), "600 100 100");
    p.select(*l);
    EXPECT_EQ(p.designer()->currentElement(), l);
    EXPECT_TRUE(p.rama()->isVisible());
    EXPECT_EQ(p.rama()->geometry(), p.frameAround("stek"));
}

TEST(FieldBindingGui, PickingAnEmptyFieldBindsNothingButEndsThePick)
{
    Program p;
    TKLabel *l = p.insertText(QPoint(40, 40), "x");
    ASSERT_TRUE(p.edit("sdo1")->text().isEmpty());
    p.bind("sdo1");
    EXPECT_EQ(l->highlightDepth, 0);
    EXPECT_FALSE(p.rama()->isVisible());
    EXPECT_EQ(p.designer()->mode(), DesignerMode::PickDone);
    // A canvas press after the pick selects nothing and inserts nothing.
    const int count = p.card().count();
    p.pressCanvas(QPoint(300, 150));
    EXPECT_EQ(p.card().count(), count);
    EXPECT_EQ(p.designer()->mode(), DesignerMode::None);
}

TEST(FieldBindingGui, PersonalChoiceUpdatesPersonalFieldsAndReappliesCompanyFields)
{
    Program p;
    TKLabel *name = p.insertText(QPoint(20, 20), "imię");
    QTest::mouseClick(p.ctl<QCheckBox>("ztab"), Qt::LeftButton);
    p.bind("snaz");
    EXPECT_EQ(name->caption(), "Anna Nowak");  // ticked: the pick takes the text at once

    TKLabel *firm = p.insertText(QPoint(20, 80), "firma");
    QTest::mouseClick(p.ctl<QCheckBox>("ztab"), Qt::LeftButton);
    p.bind("sfad2");
    EXPECT_EQ(firm->caption(), "31-147 Kraków");
    EXPECT_EQ(p.rama()->geometry(), p.frameAround("sfad2"));

    firm->setCaption("stale");
    p.clickRow("main_stringgrid", 2);
    EXPECT_EQ(name->caption(), "Jan Kowalski");
    EXPECT_EQ(firm->caption(), "31-147 Kraków");  // only the personal grid was chosen

    // Deleting the chosen entry, and then the last one: the bound text follows the edits.
    p.dialogs->questionAnswers.append(true);
    p.dialogs->questionAnswers.append(true);
    p.click("usunn");
    EXPECT_EQ(name->caption(), "Anna Nowak");
    p.click("usunn");
    EXPECT_EQ(name->caption(), "");
    EXPECT_EQ(firm->caption(), "31-147 Kraków");
}

TEST(FieldBindingGui, CentredBoundTextKeepsItsCentre)
{
    // The font a new text starts with, and two names of 20 and 31 pixels in it.
    Card scratch;
    CardFont font = scratch.insertText(QPoint(0, 0))->font();
    QString narrow, wide;
    ASSERT_TRUE(textsOfWidths(20, 31, &font, &narrow, &wide)) << "no texts of 20 and 31 pixels";
    Program p(recordBytes({narrow.toLatin1()}) + recordBytes({wide.toLatin1()}));

    TKLabel *l = p.insertText(QPoint(150, 80), "x");
    p.edit("sEdit1")->setText(QString::number(font.size()));
    p.click("sBitBtn12");
    QTest::mouseClick(p.ctl<QCheckBox>("ztab"), Qt::LeftButton);
    p.bind("snaz");
    ASSERT_EQ(l->caption(), narrow);
    ASSERT_EQ(l->width, 20);
    const int left = l->left;
    p.clickRow("main_stringgrid", 2);
    EXPECT_EQ(l->width, 31);
    EXPECT_EQ(l->left, left - 5);
    p.clickRow("main_stringgrid", 1);
    EXPECT_EQ(l->left, left);  // (20 - 31) / 2 truncates to -5
}

TEST(FieldBindingGui, TextThenFieldPressEndsTheInsertMode)
{
    Program p;
    p.click("sBitBtn3");
    EXPECT_EQ(p.designer()->mode(), DesignerMode::InsertText);
    p.pressField("snaz");
    p.pressCanvas(QPoint(50, 50));
    EXPECT_EQ(p.card().count(), 0);
}

TEST(FieldBindingGui, TemplatesKeepBindingsAndOutOfRangeNumbersAreUnbound)
{
    Program p;
    for (int depth : {15, -1, 2}) {
        const QByteArray wzz = "object TScrollBox\r\n  Left = 233\r\n  Top = 73\r\n  Width = 340\r\n  Height = 192\r\n"
                               "  object KLabel1: TKLabel\r\n    Left = 10\r\n    Top = 10\r\n    Width = 60\r\n"
                               "    Height = 16\r\n    Caption = 'zapisany'\r\n    HighlightDepth = " +
                               QByteArray::number(depth) + "\r\n    ShowHint = True\r\n  end\r\nend\r\n";
        auto card = std::make_unique<Card>();
        ASSERT_TRUE(loadCardFromBytes(*card, wzz));
        p.startup->document()->replace(std::move(card));
        auto *l = static_cast<TKLabel *>(p.card().elementAt(0));
        EXPECT_EQ(l->caption(), "zapisany");  // loading does not refresh
        p.select(*l);
        ASSERT_EQ(p.designer()->currentElement(), l);
        EXPECT_EQ(l->boundField(), depth == 2 ? 2 : 0);
        EXPECT_EQ(l->caption(), depth == 2 ? QString("Prezes") : QString("zapisany")) << depth;
        EXPECT_EQ(p.rama()->isVisible(), depth == 2) << depth;
        EXPECT_TRUE(p.ctl<QCheckBox>("ztab")->isChecked());
        // The number travels back into the template as it was read.
        const QByteArray saved = saveCardToBytes(p.card());
        EXPECT_TRUE(saved.contains("HighlightDepth = " + QByteArray::number(depth))) << depth;
        EXPECT_TRUE(saved.contains("ShowHint = True")) << depth;
    }
}

TEST(FieldBindingGui, ImportAndExportFromTheGridMenus)
{
    Program p;
    const QString vcf = p.dir.file("nowi.vcf");
    // The second card lost its END line; the one after it still comes in.
    p.dir.write("nowi.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bo\xc5\xbc" "ena Adamska\r\nTEL:1\r\nEND:VCARD\r\n"
                            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jos\xc3\xa9 Pe\xc3\xb1" "a\r\n"
                            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Nowak\r\nEND:VCARD\r\n");
    auto *importn = p.form()->findChild<QAction *>("importn");
    ASSERT_TRUE(importn);
    EXPECT_EQ(importn->text(), "Importuj kontakty...");
    EXPECT_TRUE(p.ctl<StringGrid>("main_stringgrid")->actions().contains(importn));
    p.dialogs->fileAnswers.append(vcf);
    importn->trigger();
    auto *grid = p.ctl<StringGrid>("main_stringgrid");
    EXPECT_EQ(grid->cell(0, 1), "Anna Nowak");
    EXPECT_EQ(grid->cell(0, 2), "Bożena Adamska");
    EXPECT_EQ(grid->cell(0, 3), "Jan Kowalski");
    EXPECT_EQ(grid->cell(0, 4), "José Pena");
    EXPECT_EQ(p.dir.read("baza.adb").size(), 4 * 357);
    ASSERT_EQ(p.dialogs->texts("message").size(), 1);
    EXPECT_EQ(p.dialogs->texts("message")[0].toStdString(),
              "Dodano wpisów: 2\n"
              "Pominięto wpisy o nazwie, która już jest na liście: 1\n"
              "   • „Anna Nowak” (wiersz 9)\n"
              "Wizytówki bez wiersza END:VCARD, odczytane do początku następnej: 1\n"
              "   • „José Peña” (wiersz 6)\n"
              "Wpisy, w których litery, jakich plik kontaktów nie mieści, zastąpiono najbliższymi: 1\n"
              "   • „José Pena” (wiersz 6): ñ na n");

    // The report speaks the language file's words.
    p.form()->findChild<QLabel *>("impDodane")->setText("Added: %1");
    p.form()->findChild<QLabel *>("impIstniejace")->setText("Already there: %1");
    p.form()->findChild<QLabel *>("impPozycja")->setText("\"%1\" at line %2");
    p.dialogs->fileAnswers.append(vcf);
    importn->trigger();
    EXPECT_EQ(p.dialogs->texts("message").value(1).section(u'\n', 0, 2).toStdString(),
              "Added: 0\nAlready there: 3\n   • \"Bożena Adamska\" at line 1");

    p.dialogs->fileAnswers.append(p.dir.file("firmy.csv"));
    p.form()->findChild<QAction *>("eksportf")->trigger();
    EXPECT_EQ(p.dir.read("firmy.csv"), "\xef\xbb\xbfNazwa,Adres,Adres 2,Telefon,Dane,Dane 2,Dane 3\r\n"
                                       "Drukarnia,ul. D\xc5\x82uga 5,31-147 Krak\xc3\xb3w,12 345,,,\r\n");
}

TEST(FieldBindingGui, ASideWhoseFileWasNotReadRefusesImport)
{
    Program p(QByteArray(), false, true);  // a directory where baza.adb should be
    ASSERT_FALSE(p.dialogs->texts("error").isEmpty());
    p.dir.write("nowi.csv", "Nazwisko\r\nAdam\r\n");
    p.dialogs->fileAnswers.append(p.dir.file("nowi.csv"));
    p.form()->findChild<QAction *>("importn")->trigger();
    EXPECT_EQ(p.dialogs->texts("message"),
              QStringList({"Pliku tej listy nie udało się odczytać, więc nie można do niej importować."}));
    EXPECT_EQ(p.dialogs->fileAnswers.size(), 1);  // no file was asked for
    EXPECT_TRUE(QFileInfo(p.dir.file("baza.adb")).isDir());

    // A file that is merely missing is an empty list: the import creates it.
    Program q(QByteArray(), false);
    q.dir.write("nowi.csv", "Nazwisko\r\nAdam\r\n");
    q.dialogs->fileAnswers.append(q.dir.file("nowi.csv"));
    q.form()->findChild<QAction *>("importn")->trigger();
    EXPECT_EQ(q.dir.read("baza.adb").size(), 357);
}
