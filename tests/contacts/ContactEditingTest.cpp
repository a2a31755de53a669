/*
 * Drives the designer window's contact panel with real clicks and keystrokes, then checks the
 * record file on disk, the grid, the edit fields and the dialogs after each step. openDesigner
 * builds a TForm1 whose hooks attach a ContactsController and apply the grid headings, so the
 * panel is set up as at program start. The parameterized fixture ContactEditing runs each test
 * once for the person side and once for the company side. It finds the file, grid, edits and
 * buttons through the names held in ContactSideNames. Dialogs are scripted: questions take answers
 * queued in advance, and every shown text is recorded for the checks.
 */
#include "contacts/ContactFixtures.h"
#include "contacts/ui/ContactGrid.h"
#include "contacts/ui/ContactsController.h"
#include "designer/ui/TForm1.h"
#include "platform/core/Cp1250.h"
#include "platform/grid/StringGrid.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "support/FileAccess.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tessaly;
using Mode = ContactSide::Mode;

namespace {
// Each entry is built as a full 357-byte record, the size the file-size checks below count by;
// Kowalski fills all seven fields.
const QByteArray kKowalski = recordBytes({"Kowalski", "Dyrektor", "22 111", "600 700", "k@x.pl", "d1", "d2"});
const QByteArray kNowak = recordBytes({"Nowak", "Kierownik"});
// The key in the record's single-byte form; kZielinskiText is the same key as the grid shows it.
const QByteArray kZielinski = recordBytes({"Zieli\xF1ski"});
const QString kZielinskiText = QString::fromUtf8("Zieliński");

// The designer window in a temporary program directory with the contact files given, the
// contact panel attached as the program attaches it, and the window shown once.
std::unique_ptr<TForm1> openDesigner(const TempDir &dir)
{
    dir.write("ustawienia.opt", "Tessaly= ustawienia\r\njezyk=Polski\r\nwyglad=\r\n");
    // The hooks do what start-up wires in: loadContacts attaches the controller and reads both
    // contact files, and refreshGridHeadings rewrites the headings from the language labels.
    TForm1::Hooks hooks;
    hooks.loadContacts = [](TForm1 &f) { ContactsController::attach(&f, f.programDir())->setUp(); };
    hooks.refreshGridHeadings = [](TForm1 &f) { ContactsController::of(&f)->applyGridHeadings(); };
    auto form = std::make_unique<TForm1>(dir.path(), hooks);
    // The window is shown once, because click() asserts that a button is visible before pressing
    // it.
    form->show();
    return form;
}

// The texts the panel uses, such as headings and messages, are read from labels on the form,
// looked up by name.
QString languageString(QWidget *form, const char *name) { return form->findChild<QLabel *>(name)->text(); }

// The contact panel of the designer window; runs for either side.
class ContactEditing : public ::testing::TestWithParam<const ContactSideNames *> {
protected:
    const ContactSideNames &n() const { return *GetParam(); }
    // The check compares addresses, so the parameter must be one of the two side tables itself.
    bool person() const { return GetParam() == &kPersonSide; }

    void start(const QByteArray &fileBytes)
    {
        dir.write(n().fileName, fileBytes);
        startAsIs();
    }
    // Starts with the side's file as the test laid it (or left it missing).
    void startAsIs()
    {
        // The other side's file is written empty, so only this side's file can give a "File not
        // found" report. The old window is destroyed before a new one reads the files.
        dir.write(person() ? kCompanySide.fileName : kPersonSide.fileName, {});
        form.reset();
        form = openDesigner(dir);
        controller = ContactsController::of(form.get());
        ASSERT_NE(controller, nullptr);
    }
    ContactSide &side() { return person() ? controller->personSide() : controller->companySide(); }
    StringGrid *grid() { return form->findChild<StringGrid *>(n().grid); }
    QLineEdit *edit(int field) { return form->findChild<QLineEdit *>(n().edits[field]); }
    QAbstractButton *button(const char *name) { return form->findChild<QAbstractButton *>(name); }
    QByteArray file() const { return dir.read(n().fileName); }

    void click(const char *name)
    {
        QAbstractButton *b = button(name);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void clickRow(int row)
    {
        // Grid rows count the heading as row 0 while the model has no heading row, so grid row 2
        // is model row 1.
        const QModelIndex i = grid()->model()->index(row - 1, 0);
        // The row is scrolled into view first, so its visual rect gives a point the click can
        // reach.
        grid()->scrollTo(i);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(i).center());
    }
    void type(int field, const QString &text)
    {
        edit(field)->selectAll();
        // Characters go one at a time through the edit's own input handling, so its length limit
        // applies as it would for a user.
        for (QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(edit(field), char(c.unicode()));
            else  // letters without a key code of their own arrive as text
                QTest::sendKeyEvent(QTest::Click, edit(field), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    QStringList gridKeys()
    {
        QStringList out;
        // Row 0 is the heading, so keys start at row 1.
        for (int row = 1; row < grid()->rowCount(); ++row)
            out << grid()->cell(0, row);
        return out;
    }
    QStringList editTexts()
    {
        QStringList out;
        // All seven fields of the side, in the order of its edit names.
        for (int i = 0; i < 7; ++i)
            out << edit(i)->text();
        return out;
    }
    // Editable means both the first field and the last one accept input.
    bool editable() { return !edit(0)->isReadOnly() && !edit(6)->isReadOnly(); }
    QStringList messages() { return dialogs->texts("message"); }

    QString text(const char *languageStringName) { return languageString(form.get(), languageStringName); }

    TempDir dir;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form;
    ContactsController *controller = nullptr;
};

TEST(ContactStartUp, LoadsBothFilesShowsRowOneAndReportsAMissingFile)
{
    TempDir dir;
    ScopedScriptedDialogs dialogs;
    // Only the person file is written, so the missing company file causes the single error.
    dir.write("baza.adb", kKowalski + kNowak);
    const std::unique_ptr<TForm1> form = openDesigner(dir);
    ContactsController *c = ContactsController::of(form.get());

    EXPECT_EQ(dialogs->texts("error"), QStringList{"File not found."});
    auto *grid = form->findChild<StringGrid *>("main_stringgrid");
    // The heading plus two entries; the selection starts on row 1, whose fields fill the edits, as
    // the mobile number shows.
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->cell(0, 2), "Nowak");
    EXPECT_EQ(grid->selectedRow(), 1);
    EXPECT_EQ(grid->defaultColWidth(), 131);
    EXPECT_EQ(grid->defaultRowHeight(), 18);
    EXPECT_EQ(grid->cell(0, 0), languageString(form.get(), "Label38"));
    EXPECT_EQ(form->findChild<QLineEdit *>("stek")->text(), "600 700");
    // In Browse mode the fields are read-only while Edit stays enabled, because an entry is
    // chosen.
    EXPECT_TRUE(form->findChild<QLineEdit *>("snaz")->isReadOnly());
    EXPECT_TRUE(form->findChild<QAbstractButton *>("edytujn")->isEnabled());

    auto *companyGrid = form->findChild<StringGrid *>("main_stringgrid1");
    // An empty grid keeps one blank row under its heading, which is why it has two rows;
    // contactGridIsEmpty is the test for no entries.
    EXPECT_TRUE(contactGridIsEmpty(*companyGrid));
    EXPECT_EQ(companyGrid->rowCount(), 2);
    EXPECT_FALSE(form->findChild<QAbstractButton *>("edytujf")->isEnabled());
    // The confirm buttons of both sides stay disabled outside Add and Edit.
    for (const char *name : {"dodajn", "dodaje", "dodajnf", "dodajef"})
        EXPECT_FALSE(form->findChild<QAbstractButton *>(name)->isEnabled()) << name;

    // Headings are the language strings at the time they are applied.
    form->findChild<QLabel *>("Label38")->setText("Osoby");
    // Applying the headings reads each label's current text, so a changed language string shows
    // only after headings are applied again.
    c->applyGridHeadings();
    EXPECT_EQ(grid->cell(0, 0), "Osoby");
    EXPECT_EQ(companyGrid->cell(0, 0), languageString(form.get(), "Label39"));

    // A grid choice is announced for text bound to the contact fields.
    QSignalSpy personChanged(c, &ContactsController::currentPersonChanged);
    QSignalSpy companyChanged(c, &ContactsController::currentCompanyChanged);
    // Model row 1 is Nowak; the click fills the edits and signals the person side only.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    EXPECT_EQ(form->findChild<QLineEdit *>("ssta")->text(), "Kierownik");
    EXPECT_EQ(personChanged.count(), 1);
    EXPECT_EQ(companyChanged.count(), 0);
}

TEST_P(ContactEditing, AddingInsertsInKeyOrderAndSavesTheWholeList)
{
    // The new entry must land between Kowalski and Zieliński by key, with the whole list written
    // back.
    start(kKowalski + kZielinski);
    click(n().add);
    EXPECT_EQ(side().mode(), Mode::Add);
    EXPECT_TRUE(editable());
    EXPECT_EQ(editTexts(), QStringList(7, QString()));
    // In Add mode only the confirm-new button shows, while confirm-changes belongs to Edit.
    EXPECT_FALSE(button(n().confirmChanges)->isVisible());

    type(0, "Nowak");
    type(1, "Kierownik");
    click(n().confirmNew);
    EXPECT_EQ(file(), kKowalski + kNowak + kZielinski);
    EXPECT_EQ(gridKeys(), (QStringList{"Kowalski", "Nowak", kZielinskiText}));
    EXPECT_EQ(side().mode(), Mode::Browse);
    EXPECT_FALSE(editable());
    EXPECT_EQ(edit(0)->text(), "Nowak");  // the typed texts stay
    // After confirming, the button stays visible but is disabled until the next Add.
    EXPECT_TRUE(button(n().confirmNew)->isVisible());
    EXPECT_FALSE(button(n().confirmNew)->isEnabled());
    // The grid chooses the entry the edits show.
    EXPECT_EQ(grid()->selectedRow(), 2);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_P(ContactEditing, NamesSortAsPolishReadersExpect)
{
    // A file in the byte order of earlier versions (Ł and Ó after Z) keeps it until an entry
    // is added.
    const QString names = QString::fromUtf8("Lech Olga Źdźbło Łukasz Óscar");
    // The names are stored in an older byte order; opening keeps that order in the grid and in the
    // file.
    QByteArray stored;
    for (const QString &name : names.split(' '))
        stored += recordBytes({toCp1250(name)});
    start(stored);
    EXPECT_EQ(gridKeys(), names.split(' '));
    EXPECT_EQ(file(), stored);

    // The first added entry re-sorts the whole list by the current rule, moving the old entries as
    // well.
    click(n().add);
    type(0, "Marek");
    click(n().confirmNew);
    EXPECT_EQ(gridKeys(), QString::fromUtf8("Lech Łukasz Marek Olga Óscar Źdźbło").split(' '));

    // New entries typed one by one go to their places.
    start({});
    // They are typed in an order unlike the result, so each insert has to find its own place.
    for (const char *name : {"Łukasz", "Lech", "Źdźbło", "Óscar", "Olga"}) {
        click(n().add);
        type(0, QString::fromUtf8(name));
        click(n().confirmNew);
    }
    EXPECT_EQ(gridKeys(), QString::fromUtf8("Lech Łukasz Olga Óscar Źdźbło").split(' '));
}

TEST_P(ContactEditing, TheFirstEntryIsChosenAndEditableAtOnce)
{
    // The side's file is empty: the grid shows no entries and Edit is disabled.
    start({});
    EXPECT_TRUE(contactGridIsEmpty(*grid()));
    EXPECT_FALSE(button(n().edit)->isEnabled());
    click(n().add);
    type(0, QString(60, 'x'));
    click(n().confirmNew);
    EXPECT_EQ(file(), recordBytes({QByteArray(50, 'x')}));  // the record form; the whole name beside it
    EXPECT_EQ(gridKeys(), QStringList{QString(60, 'x')});
    // The only entry is chosen at once, so Edit is enabled without a click.
    EXPECT_EQ(grid()->selectedRow(), 1);
    EXPECT_TRUE(button(n().edit)->isEnabled());
}

TEST_P(ContactEditing, ConfirmNewRefusesAnEmptyOrExistingName)
{
    start(kKowalski + kNowak);
    click(n().add);
    // A field is filled but the name is empty: this is refused with the missing-name message, the
    // edits are cleared and Add mode stays.
    type(1, "orphan");
    click(n().confirmNew);
    EXPECT_EQ(messages(), QStringList{text(n().nameMissingText)});
    EXPECT_EQ(editTexts(), QStringList(7, QString()));
    EXPECT_EQ(side().mode(), Mode::Add);

    // A name already present is refused, while the typed fields stay for correction.
    type(0, "Nowak");
    type(2, "123");
    click(n().confirmNew);
    EXPECT_EQ(messages().last(), text(n().namePresentText));
    EXPECT_EQ(edit(2)->text(), "123");
    EXPECT_EQ(side().mode(), Mode::Add);
    EXPECT_EQ(file(), kKowalski + kNowak);

    // Case matters: another entry, small letters before capitals among the same letters.
    type(0, "nowak");
    // nowak and Nowak are distinct keys.
    click(n().confirmNew);
    EXPECT_EQ(gridKeys(), (QStringList{"Kowalski", "nowak", "Nowak"}));
    // Three records now.
    EXPECT_EQ(file().size(), 3 * 357);
}

TEST_P(ContactEditing, ClickingARowWhileAddingFillsTheEditsWithThatEntry)
{
    start(kKowalski + kNowak);
    click(n().add);
    type(0, "Adam");
    // A row click in Add mode copies that entry into fields that stay editable; confirming then
    // collides with the Nowak already there.
    clickRow(2);
    EXPECT_EQ(edit(1)->text(), "Kierownik");
    EXPECT_TRUE(editable());
    click(n().confirmNew);
    EXPECT_EQ(messages(), QStringList{text(n().namePresentText)});
    EXPECT_EQ(file(), kKowalski + kNowak);
}

TEST_P(ContactEditing, EditingKeepsOrMovesTheEntryByItsKey)
{
    // Kowalski's record is built with the extra '\x55' argument. After the edit it must equal the
    // plain form, so the save writes the record afresh instead of patching the old bytes.
    const QByteArray dirty = recordBytes({"Kowalski", "Dyrektor"}, '\x55');
    start(dirty + kNowak + kZielinski);
    click(n().edit);
    EXPECT_EQ(side().mode(), Mode::Edit);
    EXPECT_TRUE(editable());
    EXPECT_FALSE(button(n().confirmNew)->isVisible());
    // In Edit mode, confirm-changes replaces confirm-new and is enabled at once.
    EXPECT_TRUE(button(n().confirmChanges)->isEnabled());

    type(1, "Prezes");
    click(n().confirmChanges);
    EXPECT_EQ(file(), recordBytes({"Kowalski", "Prezes"}) + kNowak + kZielinski);
    EXPECT_EQ(side().mode(), Mode::Browse);
    EXPECT_FALSE(editable());
    EXPECT_FALSE(button(n().confirmChanges)->isEnabled());

    // Renaming the entry moves it to its new key position, and the file order follows the grid
    // order.
    clickRow(1);
    click(n().edit);
    type(0, "Wiśniewski");
    click(n().confirmChanges);
    EXPECT_EQ(gridKeys(), (QStringList{"Nowak", "Wi\u015Bniewski", kZielinskiText}));
    EXPECT_EQ(file(), kNowak + recordBytes({"Wi\x9Cniewski", "Prezes"}) + kZielinski);
    EXPECT_EQ(side().mode(), Mode::Browse);
}

TEST_P(ContactEditing, ConfirmChangesRefusesAnEmptyOrAnotherEntrysName)
{
    start(kKowalski + kNowak);
    click(n().edit);
    // The edited entry may not take another entry's name; the typed name stays so it can be
    // corrected.
    type(0, "Nowak");
    click(n().confirmChanges);
    EXPECT_EQ(messages(), QStringList{text(n().namePresentText)});
    EXPECT_EQ(edit(0)->text(), "Nowak");
    EXPECT_EQ(side().mode(), Mode::Edit);

    // An empty name is refused and the edits are cleared, yet Edit mode and the file stay as they
    // were.
    edit(0)->clear();
    click(n().confirmChanges);
    EXPECT_EQ(messages().last(), text(n().nameMissingText));
    EXPECT_EQ(editTexts(), QStringList(7, QString()));
    EXPECT_EQ(side().mode(), Mode::Edit);
    EXPECT_EQ(file(), kKowalski + kNowak);
}

TEST_P(ContactEditing, DeletingAsksAndOnlyYesRemoves)
{
    start(kKowalski + kNowak);
    clickRow(2);
    // Answers are used in order: No leaves the grid and the file untouched.
    dialogs->questionAnswers.enqueue(false);
    click(n().remove);
    EXPECT_EQ(dialogs->texts("question"), QStringList{text(n().deleteQuestionText)});
    EXPECT_EQ(gridKeys(), (QStringList{"Kowalski", "Nowak"}));
    EXPECT_EQ(file(), kKowalski + kNowak);

    dialogs->questionAnswers.enqueue(true);
    click(n().remove);
    EXPECT_EQ(file(), kKowalski);
    EXPECT_EQ(gridKeys(), QStringList{"Kowalski"});
    EXPECT_EQ(edit(0)->text(), "Kowalski");  // the grid click ran

    dialogs->questionAnswers.enqueue(true);
    click(n().remove);
    // Deleting the last entry leaves the file existing but empty.
    EXPECT_EQ(file(), QByteArray());
    EXPECT_TRUE(QFileInfo::exists(dir.file(n().fileName)));
    EXPECT_TRUE(contactGridIsEmpty(*grid()));
    EXPECT_FALSE(button(n().edit)->isEnabled());
    EXPECT_EQ(editTexts(), QStringList(7, QString()));

    click(n().remove);  // nothing left: no question
    EXPECT_EQ(dialogs->texts("question").size(), 3);
}

TEST_P(ContactEditing, DeletingTheEntryBeingEditedEndsTheEdit)
{
    start(kKowalski + kNowak);
    click(n().edit);
    type(1, "unconfirmed");
    dialogs->questionAnswers.enqueue(true);
    // Deleting the entry under edit drops the unconfirmed text and returns the side to Browse.
    click(n().remove);
    EXPECT_EQ(side().entryBeingEdited(), nullptr);
    EXPECT_EQ(side().mode(), Mode::Browse);
    EXPECT_FALSE(editable());
    EXPECT_FALSE(button(n().confirmChanges)->isEnabled());
    EXPECT_EQ(editTexts()[1], "Kierownik");  // the remaining entry is shown
    EXPECT_EQ(file(), kNowak);

    // Deleting another entry leaves an edit running on its own entry.
    start(kKowalski + kNowak + kZielinski);
    // Row 3 is deleted while Kowalski is being edited. The edit keeps running, and its confirm
    // writes Kowalski's original fields with the one change.
    click(n().edit);
    clickRow(3);
    dialogs->questionAnswers.enqueue(true);
    click(n().remove);
    EXPECT_EQ(side().mode(), Mode::Edit);
    ASSERT_NE(side().entryBeingEdited(), nullptr);
    EXPECT_EQ(side().entryBeingEdited()->keyText(), "Kowalski");
    type(1, "Prezes");
    click(n().confirmChanges);
    EXPECT_EQ(file(), recordBytes({"Kowalski", "Prezes", "22 111", "600 700", "k@x.pl", "d1", "d2"}) + kNowak);
}

TEST_P(ContactEditing, AFailedSaveIsShownAndKeepsTheFileAndTheGrid)
{
    start(kKowalski);
    // A directory in the file's place makes every write fail.
    QFile::remove(dir.file(n().fileName));
    dir.mkdir(n().fileName);
    click(n().add);
    type(0, "Nowak");
    click(n().confirmNew);
    // The failed save keeps the new entry in the grid and leaves Add mode on, so nothing typed is
    // lost.
    EXPECT_EQ(dialogs->texts("error"), QStringList{"File access denied."});
    EXPECT_TRUE(QFileInfo(dir.file(n().fileName)).isDir());
    EXPECT_EQ(gridKeys(), (QStringList{"Kowalski", "Nowak"}));
    EXPECT_EQ(side().mode(), Mode::Add);

    // Once the file can be written again, the next confirmed change saves everything.
    QDir(dir.file(n().fileName)).removeRecursively();
    // Confirming an edit without changes is enough to write the list, including the entry the
    // failed save held.
    click(n().edit);
    click(n().confirmChanges);
    EXPECT_EQ(file(), kKowalski + recordBytes({"Nowak"}));
}

TEST_P(ContactEditing, AFullDiskLeavesTheOldFileAndTheProgramGoesOn)
{
    start(kKowalski + kNowak);
    // A file size limit in a child process stands in for a disk that fills while writing.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Ignoring SIGXFSZ keeps the child alive at the limit, so the write fails with an error
        // instead of killing the process.
        signal(SIGXFSZ, SIG_IGN);
        // The 100-byte limit is below one 357-byte record, so any rewrite of the file fails part
        // way.
        rlimit lim{100, 100};
        setrlimit(RLIMIT_FSIZE, &lim);
        dialogs->questionAnswers.enqueue(true);
        button(n().remove)->click();
        // The child checks its own state: the disk-full error, Kowalski gone from the grid, and
        // the edits still showing Kowalski.
        const bool ok = dialogs->texts("error") == QStringList{"Disk full."} &&
                        gridKeys() == QStringList{"Nowak"} && edit(0)->text() == "Kowalski";
        // _exit ends the forked copy without running destructors or the test framework's exit
        // handling.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The parent finds the old file whole: the failed write did not cut it short.
    EXPECT_EQ(file(), kKowalski + kNowak);
}

TEST_P(ContactEditing, AFileThatCannotBeReadIsNeverWrittenOver)
{
    struct Case {
        const char *what;
        std::function<void(const TempDir &, const char *)> spoil, mend;
    } cases[] = {
        {"a directory in its place",
         [](const TempDir &d, const char *f) { d.mkdir(QString(f) + "/inside"); },
         [](const TempDir &d, const char *f) { QDir(d.file(f)).removeRecursively(); d.write(f, kKowalski + kNowak); }},
        {"no read permission",
         [](const TempDir &d, const char *f) {
             d.write(f, kKowalski + kNowak);
             QFile::setPermissions(d.file(f), QFileDevice::WriteOwner);
         },
         [](const TempDir &d, const char *f) { QFile::setPermissions(d.file(f), QFileDevice::ReadOwner | QFileDevice::WriteOwner); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // This is held for the whole case; the next assertion confirms the running user really
        // cannot open the file.
        const WithoutPermissionOverride asAnyUser;
        QFile::remove(dir.file(n().fileName));
        // spoil makes the file unreadable, and mend later restores it with the two entries
        // readable.
        c.spoil(dir, n().fileName);
        ASSERT_FALSE(QFile(dir.file(n().fileName)).open(QIODevice::ReadOnly)) << "the fault must hold for this user";
        dialogs->shown.clear();
        startAsIs();
        EXPECT_EQ(dialogs->texts("error"), QStringList{"File access denied."});
        // The side keeps the reason; while it is set, Add and Delete are refused with that reason
        // instead of writing over the file.
        EXPECT_EQ(side().unreadableFileError(), "File access denied");
        EXPECT_TRUE(contactGridIsEmpty(*grid()));

        // Adding and deleting are refused with the reason; editing stays disabled.
        const QString why = contactFileUnreadableText(n().fileName, "File access denied");
        click(n().add);
        EXPECT_EQ(messages(), QStringList{why});
        EXPECT_EQ(side().mode(), Mode::Browse);
        EXPECT_FALSE(editable());
        EXPECT_FALSE(button(n().confirmNew)->isEnabled());
        click(n().remove);
        // Delete shows the reason again and asks no question.
        EXPECT_EQ(messages(), QStringList(2, why));
        EXPECT_TRUE(dialogs->texts("question").isEmpty());
        EXPECT_FALSE(button(n().edit)->isEnabled());

        // Once it can be read, the next press reads it and goes on; the change keeps its entries.
        c.mend(dir, n().fileName);
        // The next Add reads the file first, so the new entry joins the two entries instead of
        // replacing them, and the stored reason is cleared.
        click(n().add);
        EXPECT_EQ(messages().size(), 2);
        EXPECT_EQ(gridKeys(), (QStringList{"Kowalski", "Nowak"}));
        EXPECT_EQ(side().mode(), Mode::Add);
        type(0, "Adamski");
        click(n().confirmNew);
        EXPECT_EQ(file(), recordBytes({"Adamski"}) + kKowalski + kNowak);
        EXPECT_TRUE(side().unreadableFileError().isEmpty());
    }

    // A file that is merely missing starts an empty list, and the first change creates it.
    QFile::remove(dir.file(n().fileName));
    // A missing file is a different case: it is reported once and then treated as an empty list.
    dialogs->shown.clear();
    startAsIs();
    EXPECT_EQ(dialogs->texts("error"), QStringList{"File not found."});
    click(n().add);
    type(0, "Nowak");
    click(n().confirmNew);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(file(), recordBytes({"Nowak"}));
}

TEST_P(ContactEditing, EditsKeepEveryTextExactly)
{
    start(kKowalski);
    // Every edit is limited to 200 characters.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(edit(i)->maxLength(), 200) << i;
    click(n().add);
    type(1, QString(250, 't'));
    EXPECT_EQ(edit(1)->text(), QString(200, 't'));  // what is kept is what the user sees

    // Letters of any script are kept as typed; the record file holds the nearest ones.
    const QString greek = QString::fromUtf8("Ελένη Παπαδοπούλου"), pena = QString::fromUtf8("Peña"),
                  phone = QString::fromUtf8("tel. ☎ 22"), emoji = QString::fromUtf8("ok 😀");
    click(n().add);
    type(0, greek);
    // Set directly rather than typed, since type() sends one QChar at a time and would split the
    // emoji's surrogate pair.
    edit(3)->setText(phone);
    edit(6)->setText(emoji);
    click(n().confirmNew);
    click(n().add);
    type(0, QString::fromUtf8("Pen\xcc\x83" "a"));  // decomposed: kept composed
    click(n().confirmNew);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(side().mode(), Mode::Browse);
    EXPECT_TRUE(gridKeys().contains(greek) && gridKeys().contains(pena)) << gridKeys().join('|').toStdString();
    // Three records: Kowalski, the Greek name and Peña.
    EXPECT_EQ(file().size(), 3 * 357);
    EXPECT_TRUE(file().contains(recordBytes({"Pena"})));
    // The .adu file beside the record file holds the full texts.
    EXPECT_TRUE(QFile::exists(dir.file(QString::fromLatin1(n().fileName).replace(".adb", ".adu"))));

    // The same name composed is the name that is there already.
    click(n().add);
    // The composed form equals the stored name, so it counts as present.
    type(0, pena);
    click(n().confirmNew);
    EXPECT_EQ(messages().last(), languageString(form.get(), n().namePresentText));

    // A new program on the same folder shows the same texts; editing one field keeps the rest.
    startAsIs();
    // A new window reads the files again, and the texts come back whole from the side file.
    clickRow(gridKeys().indexOf(greek) + 1);
    EXPECT_EQ(edit(0)->text(), greek);
    EXPECT_EQ(edit(3)->text(), phone);
    EXPECT_EQ(edit(6)->text(), emoji);
    // Changing one field keeps the others that only the side file can hold in full.
    click(n().edit);
    type(1, QString::fromUtf8("Διευθύντρια"));
    click(n().confirmChanges);
    startAsIs();
    clickRow(gridKeys().indexOf(greek) + 1);
    EXPECT_EQ(edit(0)->text(), greek);
    EXPECT_EQ(edit(1)->text(), QString::fromUtf8("Διευθύντρια"));
    EXPECT_EQ(edit(6)->text(), emoji);
}

// Each test runs once per side, named Person or Company in the test output.
INSTANTIATE_TEST_SUITE_P(Sides, ContactEditing, ::testing::Values(&kPersonSide, &kCompanySide),
                         [](const auto &info) { return std::string(info.param == &kPersonSide ? "Person" : "Company"); });
}  // namespace
