#include "app/Startup.h"
#include "app/Tspls.h"
#include "designer/canvas/CardCanvas.h"
#include "designer/ui/TForm1.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "printing/ui/TForm2.h"
#include "printing/ui/TMainForm.h"
#include "printing/ui/TPrintPreview.h"
#include "printing/page/TMetafileList.h"
#include "designer/model/CardDocument.h"
#include "support/TempDir.h"
#include "templates/browser/TForm11.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSet>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QFile>
#include <QTest>
#include <QLocale>
#include <QScopeGuard>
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

// Records the top-level windows in the order they come into being, with the splash bar's
// value at that moment. A window's constructor adds its controls, so its first child event
// arrives while it is being built.
class CreationOrder : public QObject {
public:
    CreationOrder() { qApp->installEventFilter(this); }
    ~CreationOrder() override { qApp->removeEventFilter(this); }
    struct Seen {
        QString className;
        int splashValue;
    };
    QList<Seen> seen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ChildAdded || !watched->isWidgetType()
            || static_cast<QWidget *>(watched)->parentWidget() || known_.contains(watched))
            return false;
        // Children added by a Qt base class arrive before the window is of its own class.
        const QString cls = QString::fromLatin1(watched->metaObject()->className());
        if (!cls.startsWith("tessaly::"))
            return false;
        known_.insert(watched);
        int value = -1;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != watched && QLatin1String(w->metaObject()->className()) == QLatin1String("tessaly::Tspls"))
                if (auto *bar = w->findChild<ProgressBar *>("pgb1"))
                    value = bar->value();
        seen.append({cls, value});
        return false;
    }

private:
    QSet<QObject *> known_;
};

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
    CreationOrder order;
    startup.createWindows();
    ASSERT_TRUE(startup.form1() && startup.mainForm() && startup.form11() && startup.form2());
    // The splash first, then the designer, the preview, the browser and the sheet setup, each
    // once the bar has moved on from the one before.
    QStringList classes;
    for (const CreationOrder::Seen &s : order.seen)
        if (s.className.startsWith("tessaly::T"))
            classes << s.className;
    EXPECT_EQ(classes, (QStringList{"tessaly::Tspls", "tessaly::TForm1", "tessaly::TMainForm", "tessaly::TForm11",
                                    "tessaly::TForm2"}));
    QList<int> values;
    for (const CreationOrder::Seen &s : order.seen)
        if (s.className.startsWith("tessaly::TForm") || s.className == "tessaly::TMainForm")
            values << s.splashValue;
    ASSERT_EQ(values.size(), 4);
    for (int i = 1; i < values.size(); ++i)
        EXPECT_GT(values[i], values[i - 1]) << i;
    EXPECT_EQ(startup.splash()->pgb1->text(), "67%");
    EXPECT_TRUE(startup.splash()->isVisible());
    // No display name: the window system would add it to every title ("Tessaly — Tessaly 2.1").
    EXPECT_NE(QGuiApplication::applicationDisplayName(), "Tessaly 2.1");
    EXPECT_EQ(startup.form1()->windowTitle(), "Tessaly 2.1");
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
    // Without a language line the locale's is shown; a Polish one here.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const auto restoreLocale = qScopeGuard([&] { QLocale::setDefault(before); });
    ScopedScriptedDialogs dialogs;
    PlainLookAfter restore;
    Startup startup(dir.path());
    startup.createWindows();
    EXPECT_EQ(dialogs->texts("error"), QStringList({"File not found."}));
    TForm1 *form = startup.form1();
    EXPECT_EQ(form->ScrollBox1->geometry(), QRect(233, 73, 340, 189));
    EXPECT_EQ(items(form->findChild<QComboBox *>("slng")).size(), 2);
    // Defaults: the locale's language, and the skin the engine already holds.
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

TEST(Startup, DrukujComposesTheDesignersCardAndShowsThePreviewModally)
{
    TempDir dir;
    writeProgramDir(dir, "Tessaly= ustawienia\r\njezyk=Polski\r\nwyglad=Las\r\n");
    QFile layouts(QStringLiteral(TESSALY_SOURCE_DIR "/assets/ust90x50.opt"));
    ASSERT_TRUE(layouts.open(QIODevice::ReadOnly));
    dir.write("ust90x50.opt", layouts.readAll());
    ScopedScriptedDialogs dialogs;
    PlainLookAfter restore;
    Startup startup(dir.path());
    startup.createWindows();
    startup.document()->card().insertText(QPoint(20, 20))->setCaption(QStringLiteral("Anna Nowak"));
    TMainForm *preview = startup.mainForm();
    QSignalSpy composed(preview->printPreview(), &TPrintPreview::beginDoc);

    startup.form1()->sPanel2->sBitBtn19->click();
    TForm2 *setup = startup.form2();
    ASSERT_TRUE(setup->isVisible());
    setup->findChild<QListWidget *>(QStringLiteral("sListBox1"))->setCurrentRow(0);  // a ten-up A4 stock
    setup->findChild<QPushButton *>(QStringLiteral("sBitBtn3"))->click();
    EXPECT_FALSE(setup->isVisible());
    ASSERT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
    // The first activation composes once more; the store still holds the one page.
    EXPECT_TRUE(QTest::qWaitForWindowActive(preview));
    QTRY_COMPARE(composed.count(), 2);
    EXPECT_EQ(preview->printPreview()->pageCount(), 1);
    QTabBar *tabs = preview->findChild<QTabBar *>(QStringLiteral("PageNavigator"));
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("1"));
    EXPECT_EQ(preview->printPreview()->paper().size, QSize(794, 1123));
    const QByteArray page = preview->printPreview()->pages().pageBytes(0);
    EXPECT_EQ(page.count(QByteArray("A\0n\0n\0a\0 \0N\0o\0w\0a\0k\0 \0", 22)), 10);
    // Showing it again later composes nothing by itself.
    preview->close();
    preview->showPreview();
    QTest::qWait(50);
    EXPECT_EQ(composed.count(), 2);
    preview->close();
    EXPECT_TRUE(dialogs->shown.isEmpty());
}
