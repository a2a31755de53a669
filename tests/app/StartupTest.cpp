#include "app/Startup.h"
#include "app/Tspls.h"
#include "designer/canvas/CardCanvas.h"
#include "designer/ui/TForm1.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "printing/ui/TForm2.h"
#include "printing/ui/TMainForm.h"
#include "support/TempDir.h"
#include "templates/browser/TForm11.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
const QByteArray kSkin = "[Palette]\nWindow=#203040\n[StyleSheet]\nQPushButton { color: #123456; }\n";

struct PlainLookAfter {
    ~PlainLookAfter() { SkinEngine::applyPlainLook(); }
};

void writeProgramDir(const TempDir &dir, const QByteArray &settings)
{
    dir.write("ustawienia.opt", settings);
    dir.write("skins/Morze/Options.dat", kSkin);
    dir.write("skins/Las/Options.dat", kSkin);
    dir.write("lng/Polski.lng", "[Form1]\r\n");
    dir.write("lng/English.lng", "[Form1]\r\n");
    dir.write("baza.adb", "");
    dir.write("bazaf.adb", "");
}

QStringList items(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}
}  // namespace

TEST(Startup, CreatesTheWindowsInOrderWhileTheSplashFills)
{
    TempDir dir;
    writeProgramDir(dir, "Tessaly= ustawienia\r\njezyk=English\r\nwyglad=Las\r\n");
    ScopedScriptedDialogs dialogs;
    PlainLookAfter restore;
    Startup startup(dir.path());
    startup.createWindows();
    ASSERT_TRUE(startup.form1() && startup.mainForm() && startup.form11() && startup.form2());
    EXPECT_EQ(startup.splash()->pgb1->text(), "67%");
    EXPECT_TRUE(startup.splash()->isVisible());
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Tessaly 2.1");
    EXPECT_TRUE(dialogs->shown.isEmpty());

    // Before the first show: the language box already holds the saved language.
    TForm1 *form = startup.form1();
    EXPECT_FALSE(form->isVisible());
    auto *slng = form->findChild<QComboBox *>("slng");
    EXPECT_EQ(slng->currentText(), "English");
    QStringList langs = items(slng);
    langs.sort();
    EXPECT_EQ(langs, QStringList({"English", "Polski"}));
    auto *swgl = form->findChild<QComboBox *>("swgl");
    EXPECT_EQ(swgl->currentText(), "Las");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x20, 0x30, 0x40));
    EXPECT_FALSE(startup.mainForm()->isVisible());
    EXPECT_FALSE(startup.form11()->isVisible());
    EXPECT_FALSE(startup.form2()->isVisible());

    // The message loop shows the designer; the splash counts to the end and hides, no sooner
    // than half a second later (50 ticks of 10 ms).
    QElapsedTimer clock;
    clock.start();
    form->show();
    EXPECT_TRUE(form->firstShowDone());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !startup.splash()->isVisible(); }, 10000));
    EXPECT_GE(clock.elapsed(), 490);
    EXPECT_EQ(startup.splash()->pgb1->text(), "100%");
}

TEST(Startup, MissingSettingsFileIsReportedAndStartUpGoesOn)
{
    TempDir dir;
    writeProgramDir(dir, "");
    QFile::remove(dir.file("ustawienia.opt"));
    ScopedScriptedDialogs dialogs;
    PlainLookAfter restore;
    Startup startup(dir.path());
    startup.createWindows();
    EXPECT_EQ(dialogs->texts("error"), QStringList({"File not found."}));
    TForm1 *form = startup.form1();
    EXPECT_EQ(form->ScrollBox1->geometry(), QRect(233, 73, 340, 189));
    EXPECT_EQ(items(form->findChild<QComboBox *>("slng")).size(), 2);
    // Defaults: the built-in language, and the skin the engine already holds.
    EXPECT_EQ(form->findChild<QComboBox *>("slng")->currentText(), "Polski");
    EXPECT_EQ(form->findChild<QComboBox *>("swgl")->currentText(), form->skins().skinName());
    EXPECT_TRUE(form->skins().isSkinned());
    EXPECT_EQ(form->settingsLines().count(), 3);
    EXPECT_EQ(startup.splash()->pgb1->value(), 100);
}

TEST(Startup, MissingContactFileIsReportedAndTheOtherListStillLoads)
{
    TempDir dir;
    writeProgramDir(dir, "Tessaly= ustawienia\r\njezyk=Polski\r\nwyglad=Las\r\n");
    QFile::remove(dir.file("baza.adb"));
    QByteArray company(357, '\0');
    company[0] = 4;
    company.replace(1, 4, "Firm");
    dir.write("bazaf.adb", company);
    ScopedScriptedDialogs dialogs;
    PlainLookAfter restore;
    Startup startup(dir.path());
    startup.createWindows();
    EXPECT_EQ(dialogs->texts("error"), QStringList({"File not found."}));
    TForm1 *form = startup.form1();
    EXPECT_EQ(form->ScrollBox1->geometry(), QRect(233, 73, 340, 189));
    EXPECT_EQ(form->findChild<QLineEdit *>("sfnaz")->text(), "Firm");
    EXPECT_EQ(items(form->findChild<QComboBox *>("slng")).size(), 2);
}

TEST(Startup, BadSettingsFilesNeverStopStartUp)
{
    const QByteArray longLine(100000, 'x');
    struct Case {
        const char *what;
        QByteArray bytes;
        int errors;
    } cases[] = {
        {"one line", "Tessaly= ustawienia\r\n", 1},
        {"empty", "", 1},
        {"no equals", "abc\r\ndef\r\nghi\r\n", 0},
        // The language named cannot have a file: creating it fails and is reported.
        {"long lines", longLine + "\r\n" + longLine + "=" + longLine + "\r\n=" + longLine + "\r\n", 1},
        {"bad Windows-1250 bytes and a NUL", QByteArray("\x81\x83=\x88\x90\r\nj=\x98\x81\x00\xff\r\nw=\x83\x90\r\n\xff\xfe", 23), 0},
        {"path in names", "a= ustawienia\r\nb=../../etc/passwd\r\nc=../skins/Morze\r\n", 0},
    };
    for (const Case &c : cases) {
        TempDir dir;
        writeProgramDir(dir, c.bytes);
        ScopedScriptedDialogs dialogs;
        PlainLookAfter restore;
        {
            Startup startup(dir.path());
            startup.createWindows();
            TForm1 *form = startup.form1();
            form->show();
            EXPECT_EQ(dialogs->texts("error").size(), c.errors) << c.what;
            EXPECT_EQ(form->ScrollBox1->geometry(), QRect(233, 73, 340, 189)) << c.what;
            EXPECT_GE(form->settingsLines().count(), 3) << c.what;
            EXPECT_EQ(startup.splash()->pgb1->value(), 100) << c.what;
        }
        // Nothing was created outside the program directory's own folders.
        EXPECT_FALSE(QFile::exists(dir.file("../skins"))) << c.what;
    }
}
