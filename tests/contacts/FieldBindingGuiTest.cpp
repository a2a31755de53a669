#include "app/Startup.h"
#include "contacts/ContactFixtures.h"
#include "contacts/TextWidths.h"
#include "designer/canvas/CardCanvas.h"
#include "designer/editing/DesignerController.h"
#include "designer/model/CardDocument.h"
#include "designer/model/CardHistory.h"
#include "designer/model/TextMetrics.h"
#include "designer/render/CardPainter.h"
#include "designer/ui/TForm1.h"
#include "platform/core/Cp1250.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/grid/StringGrid.h"
#include "printing/page/TMetafileList.h"
#include "printing/ui/TForm2.h"
#include "printing/ui/TMainForm.h"
#include "printing/ui/TPrintPreview.h"
#include "support/TempDir.h"
#include "templates/browser/TForm11.h"
#include "templates/browser/ThumbTile.h"
#include "templates/format/CompFileIo.h"
#include "templates/ui/TemplateController.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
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

QByteArray asset(const QString &relative)
{
    QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/assets/") + relative);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
    return f.readAll();
}

// What else the program directory holds: the company file and the interface language; a
// ready-made design and the sheet layouts are always there.
struct Extras {
    QByteArray companyFile = companies();
    QByteArray language = "Polski";
};

// The program as start-up assembles it, on a program directory with two contact files.
struct Program {
    TempDir dir;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<Startup> startup;

    // Without the person file it is missing, or (unreadable) a directory stands in its place.
    explicit Program(const QByteArray &persons = people(), bool withPersonFile = true, bool unreadable = false,
                     const Extras &extras = Extras())
    {
        dir.write("ustawienia.opt", "Tessaly= ustawienia\r\njezyk=" + extras.language + "\r\nwyglad=\r\n");
        if (extras.language != "Polski")
            dir.write("lng/" + extras.language + ".lng", asset("lng/" + extras.language + ".lng"));
        dir.write("ust90x50.opt", asset("ust90x50.opt"));
        for (const char *file : {"data/Firmowe/Granat.wzz", "data/Firmowe/Granat.jpg"})
            dir.write(file, asset(file));
        dir.mkdir("szablony");
        if (withPersonFile)
            dir.write("baza.adb", persons);
        else if (unreadable)
            QDir(dir.path()).mkdir(QStringLiteral("baza.adb"));
        dir.write("bazaf.adb", extras.companyFile);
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

    CardHistory &history() const { return designer()->history(); }
    TKLabel *label(const char *name) const
    {
        auto *l = static_cast<TKLabel *>(card().findByName(QLatin1String(name)));
        EXPECT_TRUE(l && l->kind() == ElementKind::Label) << name;
        return l;
    }
    // "Nowy szablon" (the ready-made designs) or "Wczytaj szablon" (the user's), then the
    // browser's first template.
    void openTemplate(bool readyMade) const
    {
        click(readyMade ? "sBitBtn22" : "sBitBtn21");
        TForm11 *browser = startup->form11();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !browser->isBuilding(); }, 5000));
        // Among the designs, the blank card comes first.
        auto *tile = browser->findChild<ThumbTile *>(readyMade ? QStringLiteral("at1") : QStringLiteral("at0"));
        ASSERT_TRUE(tile);
        QTest::mouseClick(tile, Qt::LeftButton);
    }
    // "Zapisz jako..." under the name, through the delayed save.
    void saveAs(const QString &file)
    {
        dialogs->fileAnswers.enqueue(file);
        click("sBitBtnSaveAs");
        auto *templates = form()->findChild<TemplateController *>();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !templates->isSaving(); }, 5000));
    }
    // "Podgląd wydruku", a ten-up stock and "Drukuj": the composed page as the store holds it.
    QByteArray previewPage() const
    {
        click("sBitBtn19");
        TForm2 *setup = startup->form2();
        setup->findChild<QListWidget *>(QStringLiteral("sListBox1"))->setCurrentRow(0);
        QTest::mouseClick(setup->findChild<QPushButton *>(QStringLiteral("sBitBtn3")), Qt::LeftButton);
        TMainForm *preview = startup->mainForm();
        EXPECT_TRUE(preview->isVisible());
        const QByteArray page = preview->printPreview()->pages().pageBytes(0);
        preview->close();
        return page;
    }
};

// How often a text is drawn on a page: its glyph runs are recorded as UTF-16.
qsizetype timesOnPage(const QByteArray &page, const QString &text)
{
    return page.count(QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
}

// A template of one text bound to the personal name, as it was saved with some other name.
QByteArray boundNameTemplate(const QByteArray &storedCaption)
{
    return "object TScrollBox\r\n  Left = 233\r\n  Top = 73\r\n  Width = 340\r\n  Height = 192\r\n"
           "  object KLabel1: TKLabel\r\n    Left = 40\r\n    Top = 40\r\n    Width = 60\r\n    Height = 13\r\n"
           "    Caption = " + storedCaption + "\r\n    HighlightDepth = 1\r\n    ParentShowHint = False\r\n"
           "    ShowAccelChar = False\r\n    ShowHint = True\r\n    Transparent = True\r\n  end\r\nend\r\n";
}

QByteArray thumbnailJpeg()
{
    QImage img(272, 151, QImage::Format_RGB32);
    img.fill(Qt::white);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return bytes;
}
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

    // Ticking the box brings the chosen entry's field at once (the template keeps the flag),
    // and the panel shows the field's place; the next entry brings its own.
    // The text's own words stay around the field's place.
    QTest::mouseClick(p.ctl<QCheckBox>("ztab"), Qt::LeftButton);
    EXPECT_TRUE(l->showHint);
    EXPECT_EQ(l->caption(), "mój tekst 600 100 100");
    EXPECT_EQ(p.ctl<QLineEdit>("sEdit2")->text(), "mój tekst {Telefon kom.}");
    EXPECT_TRUE(saveCardToBytes(p.card()).contains("ShowHint = True"));
    p.clickRow("main_stringgrid", 2);
    EXPECT_EQ(l->caption(), "");
    p.clickRow("main_stringgrid", 1);
    EXPECT_EQ(l->caption(), "mój tekst 600 100 100");

    // Unticked again: the text and the number stay, the frame still marks the field.
    QTest::mouseClick(p.ctl<QCheckBox>("ztab"), Qt::LeftButton);
    p.clickRow("main_stringgrid", 2);
    EXPECT_EQ(l->caption(), "mój tekst 600 100 100");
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
    TKLabel *name = p.insertText(QPoint(20, 20), "");
    QTest::mouseClick(p.ctl<QCheckBox>("ztab"), Qt::LeftButton);
    p.bind("snaz");
    EXPECT_EQ(name->caption(), "Anna Nowak");  // ticked: the pick takes the text at once

    TKLabel *firm = p.insertText(QPoint(20, 80), "");
    QTest::mouseClick(p.ctl<QCheckBox>("ztab"), Qt::LeftButton);
    p.bind("sfad2");
    EXPECT_EQ(firm->caption(), "31-147 Kraków");
    EXPECT_EQ(p.rama()->geometry(), p.frameAround("sfad2"));

    firm->setCaption("stale");
    p.clickRow("main_stringgrid", 2);
    EXPECT_EQ(name->caption(), "Jan Kowalski");
    EXPECT_EQ(firm->caption(), "31-147 Kraków");  // only the personal grid was chosen

    // Deleting the chosen entry shows the next one; deleting the last leaves no entry, and the
    // text keeps what it shows.
    p.dialogs->questionAnswers.append(true);
    p.dialogs->questionAnswers.append(true);
    p.click("usunn");
    EXPECT_EQ(name->caption(), "Anna Nowak");
    p.click("usunn");
    EXPECT_TRUE(p.edit("snaz")->text().isEmpty());
    EXPECT_EQ(name->caption(), "Anna Nowak");
    EXPECT_EQ(firm->caption(), "31-147 Kraków");
}

// The centre is where the text was bound, whatever came between: also after a name wider than
// the card, which is drawn clamped at the card's left edge and cut at its right.
TEST(FieldBindingGui, CentredBoundTextKeepsItsCentre)
{
    // The font a new text starts with, and two names of 20 and 31 pixels in it.
    Card scratch;
    CardFont font = scratch.insertText(QPoint(0, 0))->font();
    QString narrow, wide;
    ASSERT_TRUE(textsOfWidths(20, 31, &font, &narrow, &wide)) << "no texts of 20 and 31 pixels";
    const QByteArray huge(50, 'W');
    ASSERT_GT(measureText(QString::fromLatin1(huge), font, false, 0, false).width(), 340);
    Program p(recordBytes({narrow.toLatin1()}) + recordBytes({wide.toLatin1()}) + recordBytes({huge}));

    TKLabel *l = p.insertText(QPoint(150, 80), "");
    p.edit("sEdit1")->setText(QString::number(font.size()));
    p.click("sBitBtn12");
    QTest::mouseClick(p.ctl<QCheckBox>("ztab"), Qt::LeftButton);
    p.bind("snaz");
    ASSERT_EQ(l->caption(), narrow);
    ASSERT_EQ(l->width, 20);
    const int left = l->left;
    for (int round = 0; round < 2; ++round) {
        p.clickRow("main_stringgrid", 2);
        EXPECT_EQ(l->width, 31);
        EXPECT_NEAR(l->left, left - 5, 1);  // the centre may lie on a half pixel
        p.clickRow("main_stringgrid", 1);
        EXPECT_EQ(l->left, left);
        p.clickRow("main_stringgrid", 3);
        EXPECT_EQ(l->rect(), QRect(0, l->top, 340, l->height));
    }
    p.clickRow("main_stringgrid", 2);
    EXPECT_NEAR(l->left, left - 5, 1);  // the centre may lie on a half pixel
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
        // The card shows the chosen entry at once.
        EXPECT_EQ(l->caption(), depth == 2 ? QString("Prezes") : QString("zapisany")) << depth;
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
    EXPECT_EQ(grid->cell(0, 4), "José Peña");  // kept exactly beside the record file
    EXPECT_EQ(p.dir.read("baza.adb").size(), 4 * 357);
    ASSERT_EQ(p.dialogs->texts("message").size(), 1);
    EXPECT_EQ(p.dialogs->texts("message")[0].toStdString(),
              "Dodano wpisów: 2\n"
              "Pominięto wpisy o nazwie, która już jest na liście: 1\n"
              "   • „Anna Nowak” (wiersz 9)\n"
              "Wizytówki bez wiersza END:VCARD, odczytane do początku następnej: 1\n"
              "   • „José Peña” (wiersz 6)");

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

// A ready-made design opened with both lists empty: pressing its texts shows their patterns and
// keeps their sample texts, nothing counts as a change, and the design saves as it came.
TEST(FieldBindingGui, ReadyMadeTextsSurviveClicksWithEmptyLists)
{
    Extras extras;
    extras.companyFile.clear();
    Program p(QByteArray(), true, false, extras);
    p.openTemplate(true);
    ASSERT_EQ(p.card().count(), 12);
    const int steps = p.history().undoCount();
    TKLabel *title = p.label("KLabel4");
    TKLabel *name = p.label("KLabel3");
    ASSERT_EQ(title->caption(), "Dyrektor ds. sprzedaży");
    ASSERT_EQ(name->caption(), "Anna Nowak");

    struct Press {
        TKLabel *label;
        const char *field;
        QString pattern;
    } presses[] = {{title, "ssta", "{Stanowisko}"}, {name, "snaz", "{Nazwisko}"}};
    for (const Press &press : presses) {
        // Pressed straight away: a press on the design's shapes would set their pens anew.
        p.pressCanvas(press.label->rect().center());
        ASSERT_EQ(p.designer()->currentElement(), press.label);
        EXPECT_EQ(p.edit("sEdit2")->text(), press.pattern);
        EXPECT_EQ(p.rama()->geometry(), p.frameAround(press.field));
    }
    EXPECT_EQ(title->caption(), "Dyrektor ds. sprzedaży");
    EXPECT_EQ(name->caption(), "Anna Nowak");
    EXPECT_EQ(p.history().undoCount(), steps);

    p.saveAs(p.dir.file("szablony/granat"));
    EXPECT_EQ(p.dir.read("szablony/granat.wzz"), asset("data/Firmowe/Granat.wzz"));

    // The first entries imported are shown at once.
    p.dir.write("nowi.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ewa Lis\r\nTITLE:Prezes\r\nEND:VCARD\r\n");
    p.dialogs->fileAnswers.append(p.dir.file("nowi.vcf"));
    p.form()->findChild<QAction *>("importn")->trigger();
    EXPECT_EQ(name->caption(), "Ewa Lis");
    EXPECT_EQ(title->caption(), "Prezes");
    EXPECT_EQ(p.label("KLabel1")->caption(), "NORDIS");  // still no company
}

// An entry whose field is empty empties its text; the designer still frames the text, on the
// screen only, and a press inside the frame selects it.
TEST(FieldBindingGui, AnEmptyTextIsFramedAndStillTakesPresses)
{
    Program p;
    TKLabel *l = p.insertText(QPoint(100, 100), "");
    QTest::mouseClick(p.ctl<QCheckBox>("ztab"), Qt::LeftButton);
    p.bind("stek");
    ASSERT_EQ(l->caption(), "600 100 100");
    p.clickRow("main_stringgrid", 2);  // Jan Kowalski has no mobile number
    ASSERT_EQ(l->caption(), "");
    const QRect box = pressBox(*l, p.card().size());
    ASSERT_GE(box.width(), 2 * l->height);
    ASSERT_LT(l->width, 5);

    const QImage screen = p.form()->ScrollBox1->grab().toImage();
    const QImage paper = renderCard(p.card());
    auto framed = [&](const QImage &img) {
        int grey = 0;
        for (int x = box.left(); x <= box.right(); ++x)
            for (int y : {box.top(), box.bottom()})
                grey += qGray(img.pixel(x, y)) < 200;
        return grey;
    };
    EXPECT_GT(framed(screen), box.width() / 3);  // dashed: about half of each edge
    EXPECT_LT(framed(screen), 2 * box.width());
    EXPECT_EQ(framed(paper), 0);

    TKLabel *other = p.insertText(QPoint(200, 150), "inny");
    ASSERT_EQ(p.designer()->currentElement(), other);
    p.pressCanvas(QPoint(box.right() - 1, box.center().y()));
    EXPECT_EQ(p.designer()->currentElement(), l);
}

// After a long entry the text is clamped into the card and cut at its edge; the next entry puts
// it back where the design placed it, left-aligned or centred alike. Choosing entries makes no
// undo step.
TEST(FieldBindingGui, ALongEntryThenAShortOneLeavesTheTextWhereItWas)
{
    const QByteArray longName = "Aleksandra Konstancja Wierzbicka-Przybyszewska XYZ";
    ASSERT_EQ(longName.size(), 50);
    Extras extras;
    extras.companyFile = recordBytes({"Nordis"}) + recordBytes({longName});
    Program p(recordBytes({"Jan Nowak", "Grafik"}) + recordBytes({longName, "Prezes"}), true, false, extras);
    p.openTemplate(true);
    struct Case {
        const char *label;
        const char *grid;
    } cases[] = {{"KLabel3", "main_stringgrid"}, {"KLabel1", "main_stringgrid1"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        TKLabel *l = p.label(c.label);
        p.select(*l);
        const QRect placed = l->rect();
        const QString shortText = l->caption();
        ASSERT_TRUE(shortText == "Jan Nowak" || shortText == "Nordis") << shortText.toStdString();
        p.history().flush();
        const int steps = p.history().undoCount();
        auto *warning = p.ctl<QLabel>("zaszeroki");
        EXPECT_FALSE(warning->isVisible());

        p.clickRow(c.grid, 2);
        EXPECT_EQ(l->caption(), QString::fromLatin1(longName));
        EXPECT_EQ(l->left, 0);
        EXPECT_EQ(l->width, p.card().width());
        EXPECT_TRUE(warning->isVisible());
        for (int round = 0; round < 2; ++round) {
            p.clickRow(c.grid, 1);
            EXPECT_EQ(l->rect(), placed);
            EXPECT_FALSE(warning->isVisible());
            p.clickRow(c.grid, 2);
        }
        p.clickRow(c.grid, 1);
        p.history().flush();
        EXPECT_EQ(p.history().undoCount(), steps);
    }
}

// "Zatwierdź" after editing the chosen entry shows the edited entry on the card at once, and the
// page composed for printing carries it.
TEST(FieldBindingGui, AConfirmedEditShowsAtOnceAndOnThePage)
{
    Program p;
    TKLabel *l = p.insertText(QPoint(20, 20), "");
    QTest::mouseClick(p.ctl<QCheckBox>("ztab"), Qt::LeftButton);
    p.bind("snaz");
    ASSERT_EQ(l->caption(), "Anna Nowak");
    p.click("edytujn");
    p.edit("snaz")->setText("Anna Zielińska");
    p.click("dodaje");
    EXPECT_EQ(l->caption(), "Anna Zielińska");
    const QByteArray page = p.previewPage();
    EXPECT_EQ(timesOnPage(page, "Anna Zielińska"), 10);
    EXPECT_EQ(timesOnPage(page, "Anna Nowak"), 0);
}

// An opened template shows the chosen entry, not the name it was saved with, on the card and on
// the page; the refresh is part of opening: the opened card starts the history, unchanged.
TEST(FieldBindingGui, AnOpenedTemplateShowsTheChosenEntryAtOnceAndOnThePage)
{
    Program p;
    p.clickRow("main_stringgrid", 2);
    p.dir.write("szablony/stary.wzz", boundNameTemplate("'Jos'#233' PePenaa'"));
    p.dir.write("szablony/stary.jpg", thumbnailJpeg());
    p.openTemplate(false);
    ASSERT_EQ(p.card().count(), 1);
    EXPECT_EQ(p.label("KLabel1")->caption(), "Jan Kowalski");
    QTest::qWait(10);
    EXPECT_EQ(p.history().undoCount(), 0);
    EXPECT_FALSE(p.history().isModified());

    const QByteArray page = p.previewPage();
    EXPECT_EQ(timesOnPage(page, "Jan Kowalski"), 10);
    EXPECT_EQ(timesOnPage(page, "José PePenaa"), 0);

    EXPECT_FALSE(p.history().undo());
    ASSERT_EQ(p.card().count(), 1);
    EXPECT_EQ(p.label("KLabel1")->caption(), "Jan Kowalski");
}

// A text with fixed words around the field keeps them through binding, other entries, saving
// and opening again; the panel names the field as the interface does, the file as the program.
TEST(FieldBindingGui, APatternSurvivesBindingSavingAndReopening)
{
    for (const QByteArray language : {"Polski", "English"}) {
        SCOPED_TRACE(language.constData());
        Extras extras;
        extras.language = language;
        Program p(people(), true, false, extras);
        const QString shown = language == "English" ? "tel. {Phone}" : "tel. {Telefon}";
        TKLabel *l = p.insertText(QPoint(40, 40), "tel. 22 111 11 11");
        QTest::mouseClick(p.ctl<QCheckBox>("ztab"), Qt::LeftButton);
        p.bind("stel");
        EXPECT_EQ(l->caption(), "tel. 22 111 11 11");
        EXPECT_EQ(p.edit("sEdit2")->text(), shown);
        p.clickRow("main_stringgrid", 2);
        EXPECT_EQ(l->caption(), "tel. 22 222 22 22");

        p.saveAs(p.dir.file("szablony/tel"));
        EXPECT_TRUE(p.dir.read("szablony/tel.wzz").contains("    Hint = 'tel. {Telefon}'\r\n"));
        // Another person chosen and another card opened in between: what follows comes from
        // the file, filled for the person chosen.
        p.clickRow("main_stringgrid", 1);
        p.openTemplate(true);
        ASSERT_EQ(p.card().count(), 12);
        p.openTemplate(false);
        ASSERT_EQ(p.card().count(), 1);
        l = p.label("KLabel1");
        ASSERT_TRUE(l);
        EXPECT_EQ(l->caption(), "tel. 22 111 11 11");
        p.select(*l);
        EXPECT_EQ(p.edit("sEdit2")->text(), shown);

        // Typed words change the pattern; the field's place stays.
        QLineEdit *text = p.edit("sEdit2");
        text->setFocus();
        text->setCursorPosition(4);
        QTest::keyClick(text, Qt::Key_Backspace);
        QTest::keyClicks(text, ":");
        EXPECT_EQ(l->caption(), "tel: 22 111 11 11");
        EXPECT_EQ(l->pattern, "tel: {Telefon}");
    }
}

// A pick keeps the words of the text: the field takes the place of the value it holds (the old
// field's or the new one's), or goes where the panel's cursor stands, or at the end. A press on
// a field's caption picks that field as a press on its edit does.
TEST(FieldBindingGui, APickKeepsTheWordsAndACaptionPicksToo)
{
    Program p;
    ASSERT_EQ(p.edit("stek")->text(), "600 100 100");
    ASSERT_EQ(p.edit("stel")->text(), "22 111 11 11");

    TKLabel *l = p.insertText(QPoint(20, 20), "kom. ");
    QTest::mouseClick(p.ctl<QCheckBox>("ztab"), Qt::LeftButton);
    p.bind("stek");
    EXPECT_EQ(l->caption(), "kom. 600 100 100");
    EXPECT_EQ(l->pattern, "kom. {Telefon kom.}");
    // Rebound, the words stay and the other field takes the value's place.
    p.bind("stel");
    EXPECT_EQ(l->caption(), "kom. 22 111 11 11");
    EXPECT_EQ(p.edit("sEdit2")->text(), "kom. {Telefon}");

    // The panel's cursor marks the place in a text that holds no field's value.
    TKLabel *fax = p.insertText(QPoint(20, 60), "tel. , fax 12");
    QTest::mouseClick(p.ctl<QCheckBox>("ztab"), Qt::LeftButton);
    p.edit("sEdit2")->setCursorPosition(5);
    p.bind("stel");
    EXPECT_EQ(fax->caption(), "tel. 22 111 11 11, fax 12");

    // A caption picks; a place written into the text is where the value goes.
    TKLabel *back = p.insertText(QPoint(20, 100), "Tył dla {Nazwisko}");
    QTest::mouseClick(p.ctl<QCheckBox>("ztab"), Qt::LeftButton);
    p.click("sButton7");
    QTest::mousePress(p.ctl<QLabel>("sLabel14"), Qt::LeftButton);
    EXPECT_EQ(back->highlightDepth, 1);
    EXPECT_EQ(back->caption(), "Tył dla Anna Nowak");
    EXPECT_EQ(p.rama()->geometry(), p.frameAround("snaz"));
    EXPECT_EQ(p.designer()->mode(), DesignerMode::PickDone);
    // Outside a pick a caption press does nothing.
    QTest::mousePress(p.ctl<QLabel>("sLabel15"), Qt::LeftButton);
    EXPECT_EQ(back->highlightDepth, 1);
}

// Rebinding a name to a company field whose value the name happens to hold makes the text the
// company's value alone; the saved template keeps no fixed words from the old value.
TEST(FieldBindingGui, RebindingTakesNoWordsFromTheOldValue)
{
    Extras extras;
    extras.companyFile = recordBytes({"Kowalski", "ul. Polna 1"});
    Program p(people(), true, false, extras);
    p.clickRow("main_stringgrid", 2);
    ASSERT_EQ(p.edit("snaz")->text(), "Jan Kowalski");
    TKLabel *l = p.insertText(QPoint(20, 20), "");
    QTest::mouseClick(p.ctl<QCheckBox>("ztab"), Qt::LeftButton);
    p.bind("snaz");
    ASSERT_EQ(l->caption(), "Jan Kowalski");
    p.bind("sfnaz");
    EXPECT_EQ(l->caption(), "Kowalski");
    EXPECT_EQ(l->pattern, "");
    p.saveAs(p.dir.file("szablony/firma"));
    const QByteArray saved = p.dir.read("szablony/firma.wzz");
    EXPECT_FALSE(saved.contains("    Hint =")) << saved.constData();
    EXPECT_TRUE(saved.contains("HighlightDepth = 8"));
}
