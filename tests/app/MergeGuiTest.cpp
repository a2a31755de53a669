// Merged sheets in the program as Startup assembles it: the sheet setup's merge choice, the
// personal list and the marked entries, the progress window, and the pages that follow.
#include "app/Startup.h"
#include "contacts/ContactList.h"
#include "designer/model/CardDocument.h"
#include "designer/ui/TForm1.h"
#include "designer/ui/Toolbar.h"
#include "platform/dialogs/ReportWindow.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/grid/StringGrid.h"
#include "platform/skins/SkinEngine.h"
#include "printing/page/TMetafileList.h"
#include "printing/ui/TForm2.h"
#include "printing/ui/TMainForm.h"
#include "printing/ui/TPrintPreview.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
QString person(int i) { return QStringLiteral("Osoba%1").arg(i, 2, 10, QLatin1Char('0')); }

QByteArray utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// A program directory with the shipped stocks, twelve people and one company.
struct MergeProgram {
    TempDir dir;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<Startup> startup;
    TKLabel *name = nullptr;

    // Twelve people OsobaNN, or the names given.
    explicit MergeProgram(const QStringList &names = {})
    {
        dir.write("ustawienia.opt", "Tessaly= ustawienia\r\njezyk=Polski\r\nwyglad=Las\r\n");
        dir.write("skins/Las/Options.dat", "[Palette]\nWindow=#203040\n");
        dir.write("lng/Polski.lng", "[Form1]\r\n");
        QFile layouts(QStringLiteral(TESSALY_SOURCE_DIR "/assets/ust90x50.opt"));
        EXPECT_TRUE(layouts.open(QIODevice::ReadOnly));
        dir.write("ust90x50.opt", layouts.readAll());  // the first stock is ten-up A4
        ContactList people, companies;
        for (int i = 0; i < 12 && names.isEmpty(); ++i)
            people.append(ContactRecord::fromTexts({person(i), QStringLiteral("Stanowisko%1").arg(i)}));
        for (const QString &n : names)
            people.append(ContactRecord::fromTexts({n}));
        companies.append(ContactRecord::fromTexts({QStringLiteral("FirmaTest")}));
        dir.write("baza.adb", contactFileBytes(people));
        dir.write("bazaf.adb", contactFileBytes(companies));
        startup = std::make_unique<Startup>(dir.path());
        startup->createWindows();
        Card &card = startup->document()->card();
        name = bound(card, QPoint(20, 20), 1);
        bound(card, QPoint(20, 80), 8);
    }
    ~MergeProgram()
    {
        startup->mainForm()->close();
        startup->form2()->close();
        startup.reset();
        SkinEngine::applyPlainLook();
    }
    static TKLabel *bound(Card &card, QPoint at, int field)
    {
        TKLabel *t = card.insertText(at);
        t->setCaption(QStringLiteral("pole"));
        t->highlightDepth = field;
        t->showHint = true;
        return t;
    }
    TMainForm *preview() { return startup->mainForm(); }
    TMetafileList &pages() { return preview()->printPreview()->pages(); }
    // "Podgląd wydruku", the first stock, the merge choice, then "Drukuj".
    void print(const char *merge, bool onlyMarked = false)
    {
        startup->form1()->sPanel2->sBitBtn19->click();
        TForm2 *setup = startup->form2();
        setup->findChild<QListWidget *>(QStringLiteral("sListBox1"))->setCurrentRow(0);
        setup->findChild<QRadioButton *>(QLatin1String(merge))->click();
        auto *marked = setup->findChild<QCheckBox *>(QStringLiteral("szazn"));
        if (marked->isChecked() != onlyMarked)
            marked->click();
        setup->findChild<QPushButton *>(QStringLiteral("sBitBtn3"))->click();
    }
};
}  // namespace

TEST(MergedSheetsGui, DrukujMergesTheWholeListOrTheMarkedEntries)
{
    MergeProgram p;
    QSignalSpy composed(p.preview()->printPreview(), &TPrintPreview::beginDoc);
    p.print("scal1");
    ASSERT_TRUE(p.preview()->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(p.preview()));
    QTest::qWait(20);
    // Twelve people on a ten-up sheet: two pages, made once (not again on activation).
    EXPECT_EQ(composed.count(), 1);
    ASSERT_EQ(p.pages().count(), 2);
    EXPECT_EQ(p.preview()->findChild<QTabBar *>(QStringLiteral("PageNavigator"))->count(), 2);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(p.pages().pageBytes(i / 10).count(utf16(person(i))), 1) << i;
        EXPECT_EQ(p.pages().pageBytes(1 - i / 10).count(utf16(person(i))), 0) << i;
    }
    // The company fields come from the company chosen in its grid, on every card.
    EXPECT_EQ(p.pages().pageBytes(0).count(utf16(QStringLiteral("FirmaTest"))), 10);
    EXPECT_EQ(p.pages().pageBytes(1).count(utf16(QStringLiteral("FirmaTest"))), 2);
    // The canvas is untouched.
    EXPECT_EQ(p.name->caption(), QStringLiteral("pole"));

    // Every page exported, each to its numbered file.
    p.preview()->findChild<QCheckBox *>(QStringLiteral("sCheckBox1"))->setChecked(true);
    p.dialogs->fileAnswers.enqueue(p.dir.file("arkusz.tif"));
    p.preview()->findChild<QPushButton *>(QStringLiteral("sButton1"))->click();
    EXPECT_TRUE(QFile::exists(p.dir.file("arkusz-1.tif")));
    EXPECT_TRUE(QFile::exists(p.dir.file("arkusz-2.tif")));
    EXPECT_FALSE(QFile::exists(p.dir.file("arkusz.tif")));
    p.preview()->close();

    // Rows 3 and 5 marked in the personal grid (Ctrl + click), one sheet each.
    auto *grid = p.startup->form1()->findChild<StringGrid *>(QStringLiteral("main_stringgrid"));
    ASSERT_NE(grid, nullptr);
    const QPoint row3 = grid->visualRect(grid->model()->index(2, 0)).center();
    const QPoint row5 = grid->visualRect(grid->model()->index(4, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, row3);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, row5);
    EXPECT_EQ(grid->markedRows(), QList<int>({3, 5}));
    p.print("scal2", true);
    ASSERT_EQ(p.pages().count(), 2);
    EXPECT_EQ(p.pages().pageBytes(0).count(utf16(person(2))), 10);
    EXPECT_EQ(p.pages().pageBytes(1).count(utf16(person(4))), 10);
    EXPECT_TRUE(p.dialogs->texts("error").isEmpty());
}

TEST(MergedSheetsGui, LongJobsShowProgressAndCancellingOrRefusingKeepsThePages)
{
    MergeProgram p;
    p.print("scal0");
    ASSERT_EQ(p.pages().count(), 1);
    // The first activation composes the unmerged page once more; let it pass.
    EXPECT_TRUE(QTest::qWaitForWindowActive(p.preview()));
    QTest::qWait(20);
    const QByteArray before = p.pages().stream();
    p.preview()->close();

    // Twelve sheets: the progress window shows, takes the cancel and the job is dropped.
    auto *progress = p.preview()->findChild<QWidget *>(QStringLiteral("MergeProgress"));
    ASSERT_NE(progress, nullptr);
    // The person presses "Przerwij" as soon as the window shows.
    bool sawProgress = false;
    QTimer press;
    press.setInterval(0);
    QObject::connect(&press, &QTimer::timeout, progress, [&] {
        if (!progress->isVisible())
            return;
        sawProgress = true;
        press.stop();
        progress->findChild<QPushButton *>(QStringLiteral("przerwij"))->click();
    });
    press.start();
    p.print("scal2");
    press.stop();
    EXPECT_TRUE(sawProgress);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(p.preview()->isVisible());
    EXPECT_EQ(p.pages().stream(), before);
    EXPECT_EQ(p.preview()->printPreview()->state(), TPrintPreview::DocState::Idle);

    // A job past what the store can hold is refused before it is made.
    p.pages().setCapacityForTesting(before.size() * 5);
    p.print("scal2");
    ASSERT_EQ(p.dialogs->texts("error").size(), 1);
    EXPECT_TRUE(p.dialogs->texts("error").first().contains(QStringLiteral("12"))) << p.dialogs->texts("error").first().toStdString();
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(p.preview()->isVisible());
    EXPECT_EQ(p.pages().stream(), before);

    // Without the limit the twelve sheets go through.
    p.pages().setCapacityForTesting(TMetafileList::kMaxStreamBytes);
    p.print("scal2");
    EXPECT_EQ(p.pages().count(), 12);
}

TEST(MergedSheetsGui, ACardThatCannotComeOutRightIsSaidBeforeThePreviewAndBeforeWriting)
{
    // Fifty letters, all the record form holds, and far wider than the card.
    const QString longName = QStringLiteral("Władysław ") + QString(40, QLatin1Char('W'));
    MergeProgram p({QStringLiteral("Anna Nowak"), longName});
    // "Anuluj": no preview, no pages.
    p.print("scal1");
    ASSERT_EQ(p.dialogs->texts("report").size(), 1);
    EXPECT_EQ(p.dialogs->lastReport.size(), 1);
    EXPECT_TRUE(p.dialogs->lastReport.value(0).startsWith(longName + QStringLiteral(" – ") + p.name->name))
        << p.dialogs->lastReport.value(0).toStdString();
    EXPECT_FALSE(p.preview()->isVisible());
    EXPECT_EQ(p.pages().count(), 0);

    // "Drukuj mimo to": the job is made and shown.
    p.dialogs->reportAnswers.enqueue(true);
    p.print("scal1");
    ASSERT_EQ(p.dialogs->texts("report").size(), 2);
    ASSERT_TRUE(p.preview()->isVisible());
    EXPECT_EQ(p.pages().count(), 1);

    // Written from the preview: asked again, and "Anuluj" writes nothing.
    p.dialogs->fileAnswers.enqueue(p.dir.file("arkusz.pdf"));
    p.preview()->findChild<QPushButton *>(QStringLiteral("sButton1"))->click();
    EXPECT_EQ(p.dialogs->texts("report").size(), 3);
    EXPECT_FALSE(QFile::exists(p.dir.file("arkusz.pdf")));
    p.dialogs->fileAnswers.enqueue(p.dir.file("arkusz.pdf"));
    p.dialogs->reportAnswers.enqueue(true);
    p.preview()->findChild<QPushButton *>(QStringLiteral("sButton1"))->click();
    EXPECT_TRUE(QFile::exists(p.dir.file("arkusz.pdf")));
    EXPECT_TRUE(p.dialogs->texts("error").isEmpty());
}

TEST(MergedSheetsGui, AJobWhoseCardsAllComeOutRightAsksNothing)
{
    MergeProgram p({QStringLiteral("Anna Nowak"), QStringLiteral("Jan Kowalski")});
    p.print("scal1");
    EXPECT_TRUE(p.dialogs->texts("report").isEmpty());
    ASSERT_TRUE(p.preview()->isVisible());
    EXPECT_EQ(p.pages().count(), 1);
}

TEST(MergedSheetsGui, TheReportWindowListsTheFindingsAndSavesThem)
{
    TempDir dir;
    ScopedScriptedDialogs dialogs;
    const QStringList lines{QStringLiteral("Anna – KLabel1: tekst ucięty"), QStringLiteral("李静怡 – KImage1: kod")};
    ReportWindow window(lines);
    auto *list = window.findChild<QListWidget *>(QStringLiteral("ListReport"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), lines[1]);
    const QStringList buttons{QStringLiteral("ButtonPrintAnyway"), QStringLiteral("ButtonCancel"), QStringLiteral("ButtonSaveList")};
    const QStringList captions{QStringLiteral("Drukuj mimo to"), QStringLiteral("Anuluj"), QStringLiteral("Zapisz listę...")};
    for (qsizetype i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(window.findChild<QPushButton *>(buttons[i])->text(), captions[i]);

    // "Zapisz listę...": the lines in a text file; the window stays open for the choice.
    dialogs->fileAnswers.enqueue(dir.file("lista.txt"));
    window.show();
    window.findChild<QPushButton *>(QStringLiteral("ButtonSaveList"))->click();
    EXPECT_EQ(dir.read("lista.txt"), (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    EXPECT_TRUE(window.isVisible());
    window.findChild<QPushButton *>(QStringLiteral("ButtonPrintAnyway"))->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    window.show();
    window.findChild<QPushButton *>(QStringLiteral("ButtonCancel"))->click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
}
