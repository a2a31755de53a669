#include "app/Startup.h"
#include "contacts/ContactFixtures.h"
#include "designer/model/CardDocument.h"
#include "designer/model/Elements.h"
#include "designer/ui/TForm1.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/grid/StringGrid.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
// A dozen people in key order; "Marek Test" sorts between the sixth and the seventh.
const QList<QByteArray> kNames = {"Aaron Test", "Barbara Lis", "Celina Wrona", "Dawid Sowa", "Ewa Kos",
                                  "Jan Kowalski", "Olga Pawlak", "Piotr Zaj\xb9""c", "Roman Kruk",
                                  "Teresa Mazur", "Urszula Dudek", "Zofia Gil"};

QByteArray dozen()
{
    QByteArray out;
    for (const QByteArray &name : kNames)
        out += recordBytes({name, "stanowisko", "22 " + QByteArray::number(name.size())});
    return out;
}

QByteArray asset(const QString &relative)
{
    QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/assets/") + relative);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
    return f.readAll();
}

// The program as start-up assembles it, in the given interface language, with the dozen.
struct Program {
    TempDir dir;
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<Startup> startup;

    explicit Program(const QByteArray &language)
    {
        dir.write("ustawienia.opt", "Tessaly= ustawienia\r\njezyk=" + language + "\r\nwyglad=\r\n");
        dir.write("lng/" + language + ".lng", asset("lng/" + language + ".lng"));
        dir.write("baza.adb", dozen());
        dir.write("bazaf.adb", {});
        dir.mkdir("szablony");
        startup = std::make_unique<Startup>(dir.path());
        startup->createWindows();
        form()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form()));
    }
    TForm1 *form() const { return startup->form1(); }
    template <class T = QWidget> T *ctl(const char *name) const
    {
        T *w = form()->findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    StringGrid *grid() const { return ctl<StringGrid>("main_stringgrid"); }
    QLineEdit *edit(const char *name) const { return ctl<QLineEdit>(name); }
    void click(const char *name) const
    {
        auto *b = ctl<QAbstractButton>(name);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void type(const char *field, const QString &text) const
    {
        edit(field)->selectAll();
        QTest::keyClicks(edit(field), text);
    }
    QString chosenKey() const { return grid()->cell(0, grid()->selectedRow()); }
    QByteArray file() const { return dir.read("baza.adb"); }
};

// The file after one entry of the dozen was replaced by (or joined by) `record`.
QByteArray dozenWith(const QByteArray &record, int at)
{
    QByteArray out = dozen();
    out.insert(at * 357, record);
    return out;
}
}  // namespace

// After adding, editing and confirming, the grid chooses the entry the panel shows, and
// "Edytuj" and "Usuń" act on that entry alone; the question names it.
TEST(ContactChoiceGui, TheGridFollowsThePanelAndDeleteAndEditActOnTheShownEntry)
{
    const struct {
        QByteArray language;
        QString question, renamedQuestion;
    } languages[] = {
        {"Polski", QString::fromUtf8("Usunąć wpis „Marek Test”?"), QString::fromUtf8("Usunąć wpis „Wiktor Test”?")},
        {"English", QString::fromUtf8("Delete the entry “Marek Test”?"),
         QString::fromUtf8("Delete the entry “Wiktor Test”?")},
    };
    for (const auto &l : languages) {
        SCOPED_TRACE(l.language.constData());
        Program p(l.language);
        ASSERT_EQ(p.chosenKey(), "Aaron Test");

        p.click("sButton6");
        p.type("snaz", "Marek Test");
        p.type("stel", "600");
        p.click("dodajn");
        const QByteArray marek = recordBytes({"Marek Test", "", "600"});
        EXPECT_EQ(p.file(), dozenWith(marek, 6));
        EXPECT_EQ(p.grid()->selectedRow(), 7);
        EXPECT_EQ(p.chosenKey(), "Marek Test");
        EXPECT_EQ(p.edit("snaz")->text(), "Marek Test");

        // "Usuń", answered No, then Yes: only Marek goes.
        p.dialogs->questionAnswers.enqueue(false);
        p.click("usunn");
        EXPECT_EQ(p.dialogs->texts("question"), QStringList{l.question});
        EXPECT_EQ(p.file(), dozenWith(marek, 6));
        p.dialogs->questionAnswers.enqueue(true);
        p.click("usunn");
        EXPECT_EQ(p.file(), dozen());

        // Added again, edited under another name: the edit is Marek's, and the grid follows
        // the entry to its new place.
        p.click("sButton6");
        p.type("snaz", "Marek Test");
        p.click("dodajn");
        p.click("edytujn");
        EXPECT_EQ(p.edit("snaz")->text(), "Marek Test");
        p.type("snaz", "Wiktor Test");
        p.type("ssta", "grafik");
        p.click("dodaje");
        const QByteArray renamed = recordBytes({"Wiktor Test", "grafik"});
        EXPECT_EQ(p.file(), dozenWith(renamed, 11));
        EXPECT_EQ(p.grid()->selectedRow(), 12);
        EXPECT_EQ(p.chosenKey(), "Wiktor Test");
        EXPECT_EQ(p.edit("snaz")->text(), "Wiktor Test");

        // A change that keeps the name leaves the choice on it too.
        p.click("edytujn");
        p.type("sema", "m@x.pl");
        p.click("dodaje");
        EXPECT_EQ(p.file(), dozenWith(recordBytes({"Wiktor Test", "grafik", "", "", "m@x.pl"}), 11));
        EXPECT_EQ(p.chosenKey(), "Wiktor Test");

        p.dialogs->questionAnswers.enqueue(true);
        p.click("usunn");
        EXPECT_EQ(p.dialogs->texts("question").last(), l.renamedQuestion);
        EXPECT_EQ(p.file(), dozen());
        EXPECT_TRUE(p.dialogs->texts("message").isEmpty());
    }
}
