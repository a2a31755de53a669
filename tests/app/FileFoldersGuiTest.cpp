#include "app/Startup.h"
#include "designer/ui/TForm1.h"
#include "designer/ui/Toolbar.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/skins/SkinEngine.h"
#include "printing/ui/TMainForm.h"
#include "support/TempDir.h"
#include "templates/ui/TemplateController.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
const QByteArray kSettings = "Tessaly= ustawienia\r\njezyk=Polski\r\nwyglad=\r\nostatni_arkusz=Avery L7413\r\n";

struct PlainLookAfter {
    ~PlainLookAfter() { SkinEngine::applyPlainLook(); }
};

struct Program {
    TempDir dir;
    ScopedScriptedDialogs dialogs;
    PlainLookAfter restore;
    std::unique_ptr<Startup> startup;

    Program()
    {
        dir.write("ustawienia.opt", kSettings);
        dir.write("lng/Polski.lng", "[Form1]\r\n");
        dir.write("baza.adb", "");
        dir.write("bazaf.adb", "");
        for (const char *folder : {"szablony", "backgrounds", "clipart", "inne/szablony", "inne/obrazy", "inne/strony", "inne/osoby"})
            dir.mkdir(QLatin1String(folder));
        start();
    }
    void start()
    {
        startup.reset();
        startup = std::make_unique<Startup>(dir.path());
        startup->createWindows();
        startup->form1()->show();
        QApplication::processEvents();
    }
    TForm1 *form1() const { return startup->form1(); }
};

// One kind of file dialog: how the user opens it, where it starts the first time, a file the
// user picks somewhere else.
struct Kind {
    const char *name;
    std::function<void(Program &)> open;
    const char *first;  // relative to the program directory; empty: the dialog's own default
    const char *chosen;
};

const Kind kKinds[] = {
    {"templates",
     [](Program &p) {
         p.form1()->sPanel2->sBitBtnSaveAs->click();
         EXPECT_TRUE(QTest::qWaitFor([&] { return !p.form1()->findChild<TemplateController *>()->isSaving(); }, 5000));
     },
     "szablony", "inne/szablony/karta"},
    {"pictures", [](Program &p) { p.form1()->sPanel2->sBitBtn14->click(); }, "backgrounds", "inne/obrazy/tlo.jpg"},
    {"exports", [](Program &p) { p.startup->mainForm()->findChild<QPushButton *>("LoadButton2")->click(); }, "",
     "inne/strony/arkusz.ppv"},
    {"contacts", [](Program &p) { p.form1()->findChild<QAction *>("eksportn")->trigger(); }, "", "inne/osoby/osoby.vcf"},
};
}  // namespace

TEST(FileFolders, EachKindOfDialogStartsWhereItWasLastUsedAlsoAfterARestart)
{
    Program p;
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.name);
        const QString first = *k.first ? p.dir.file(QLatin1String(k.first)) : QString();
        p.dialogs->fileAnswers.enqueue(p.dir.file(QLatin1String(k.chosen)));
        k.open(p);
        EXPECT_EQ(QDir(p.dialogs->lastDir), QDir(first));
        k.open(p);  // cancelled: starts where the last file was chosen
        EXPECT_EQ(p.dialogs->lastDir, QFileInfo(p.dir.file(QLatin1String(k.chosen))).absolutePath());
    }

    // Kept below the lines the settings file had, which stay as they were.
    const QList<QByteArray> lines = p.dir.read("ustawienia.opt").split('\n');
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines.mid(0, 4).join('\n') + '\n', kSettings);

    p.start();
    for (const Kind &k : kKinds) {
        SCOPED_TRACE(k.name);
        k.open(p);
        EXPECT_EQ(p.dialogs->lastDir, QFileInfo(p.dir.file(QLatin1String(k.chosen))).absolutePath());
    }

    // Back in the template folder: the next save starts there again, also the first time.
    p.dialogs->fileAnswers.enqueue(p.dir.file("szablony/druga"));
    kKinds[0].open(p);
    p.start();
    kKinds[0].open(p);
    EXPECT_EQ(QDir(p.dialogs->lastDir), QDir(p.dir.file("szablony")));
}
