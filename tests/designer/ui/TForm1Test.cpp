/*
 * Builds the main designer window over a temporary program directory and checks its layout, texts,
 * set-up and first-show steps. Each test makes a Fixture holding a settings file, two skins and
 * two languages. It swaps dialogs for scripted ones and restores the plain look when it ends.
 * Hooks passed to the TForm1 constructor replace loading steps, so a test can record their order,
 * make one throw, or count calls. Widgets are found by object name, so renaming one breaks these
 * lookups.
 */
#include "designer/canvas/CardCanvas.h"
#include "designer/ui/TForm1.h"
#include "platform/core/IoError.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/grid/StringGrid.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace tessaly;

namespace {
// Both skins share this content, one Palette section and one StyleSheet section.
const QByteArray kSkin = "[Palette]\nWindow=#203040\n[StyleSheet]\nQPushButton { color: #123456; }\n";

// A program directory with settings, two skins and two languages.
struct Fixture {
    TempDir dir;
    Fixture()
    {
        // The second line's value names the language and the third the skin. The test with keys a,
        // b and c still takes the language from the second line.
        dir.write("ustawienia.opt", "ustawienia= ustawienia\r\njezyk=Polski\r\nwyglad=Morze\r\n");
        dir.write("skins/Morze/Options.dat", kSkin);
        dir.write("skins/Las/Options.dat", kSkin);
        dir.write("lng/Polski.lng", "[Form1]\r\n");
        dir.write("lng/English.lng", "[Form1]\r\n");
    }
};

// It is declared before the form, so it is destroyed after the form and restores the plain look
// even when an ASSERT returns early.
struct PlainLookAfter {
    ~PlainLookAfter() { SkinEngine::applyPlainLook(); }
};

// Maps the widget's origin through all its parents, so nested panels are compared in window
// coordinates.
QRect placeInWindow(QWidget *w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}
}  // namespace

TEST(TForm1, WindowAndItsAreasStandWhereTheLayoutSays)
{
    Fixture fx;
    ScopedScriptedDialogs dialogs;
    PlainLookAfter restore;
    TForm1 form(fx.dir.path());
    EXPECT_EQ(form.objectName(), "Form1");
    EXPECT_EQ(form.windowTitle(), "Tessaly 2.1");
    EXPECT_EQ(form.size(), QSize(760, 543));
    // It may grow (the card's area grows with it), never shrink below its layout.
    EXPECT_EQ(form.minimumSize(), QSize(760, 543));
    // The title bar has neither a minimise nor a maximise button.
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form.font().pixelSize(), 11);

    struct Area {
        const char *name;
        QRect place;
        bool visible;
    } areas[] = {
        {"Image2", {0, 0, 761, 25}, true},           {"sPanel2", {0, 24, 761, 39}, true},
        {"sBitBtn18", {736, 0, 24, 25}, true},       {"sPanel8", {0, 64, 47, 209}, true},
        {"main_stringgrid", {48, 64, 135, 121}, true}, {"main_stringgrid1", {48, 189, 135, 80}, true},
        {"sPanel5", {184, 64, 47, 209}, true},       {"ScrollBox1", {233, 73, 340, 189}, true},
        {"sPanel6", {0, 272, 577, 273}, true},       {"sPanel7", {576, 64, 185, 481}, true},
        {"sPanel1", {576, 64, 185, 481}, false},     {"sPanel3", {576, 64, 185, 481}, false},
        {"sPanel4", {576, 64, 185, 481}, false},     {"red1", {0, 63, 576, 481}, false},
        // Toolbar, left to right.
        {"sBitBtn22", {8, 26, 81, 33}, true},        {"sBitBtn21", {96, 26, 81, 33}, true},
        {"sBitBtn3", {272, 32, 65, 25}, true},       {"sBitBtn4", {344, 32, 65, 25}, true},
        {"sBitBtn5", {416, 32, 65, 25}, true},       {"sBitBtn14", {488, 32, 73, 25}, true},
        {"sBitBtn20", {584, 26, 66, 33}, true},      {"sBitBtnSaveAs", {650, 26, 21, 33}, true},
        {"sBitBtn19", {672, 26, 83, 33}, true},
        // Settings panel.
        {"sButton9", {592, 228, 153, 38}, true},     {"sButton10", {592, 267, 153, 38}, true},
        {"sButton12", {592, 306, 153, 38}, true},    {"sButton13", {592, 345, 153, 38}, true},
        {"slng", {632, 408, 113, 21}, true},         {"swgl", {632, 432, 113, 21}, true},
        {"sButton11", {592, 456, 155, 34}, true},    {"sWebLabel1", {600, 520, 136, 13}, true},
        // Contact panel: personal box on the right, company box on the left.
        {"snaz", {392, 328, 160, 21}, true},         {"sdo2", {392, 472, 160, 21}, true},
        {"sfnaz", {104, 328, 160, 21}, true},        {"sfda3", {104, 472, 160, 21}, true},
        {"sButton6", {296, 504, 57, 25}, true},      {"usunn", {488, 504, 57, 25}, true},
        {"sButton8", {16, 504, 57, 25}, true},       {"usunf", {208, 504, 57, 25}, true},
        {"pgb2", {232, 280, 329, 26}, false},        {"rama", {0, 272, 164, 25}, false},
        // Text panel binding controls, picture panel effects.
        {"ztab", {584, 482, 118, 17}, true},         {"sButton7", {706, 480, 49, 25}, true},
        {"effectslist", {584, 144, 169, 105}, true}, {"TrackBar", {584, 256, 169, 16}, true},
        {"Button_APPLY", {584, 280, 75, 25}, true},  {"AutoMatic", {672, 288, 80, 19}, true},
        {"ProEffectImage", {584, 320, 169, 121}, true}, {"sButton3", {584, 448, 81, 33}, true},
        {"sButton5", {672, 448, 81, 33}, true},
        // Position fields, hidden until a drag.
        {"cox", {190, 72, 0, 0}, false},             {"scox", {188, 88, 39, 21}, false},
    };
    // The form is never shown here, so visibility is checked with isVisibleTo the parent. A zero
    // width in the table, as for cox, means only the position is checked.
    for (const Area &a : areas) {
        auto *w = form.findChild<QWidget *>(QLatin1String(a.name));
        ASSERT_NE(w, nullptr) << a.name;
        const QRect r = placeInWindow(w);
        EXPECT_EQ(r.topLeft(), a.place.topLeft()) << a.name;
        if (a.place.width() > 0) {
            EXPECT_EQ(r.size(), a.place.size()) << a.name;
        }
        EXPECT_EQ(w->isVisibleTo(w->parentWidget()), a.visible) << a.name;
    }
    EXPECT_NE(qobject_cast<CardCanvas *>(form.findChild<QWidget *>("ScrollBox1")), nullptr);
    EXPECT_NE(qobject_cast<StringGrid *>(form.findChild<QWidget *>("main_stringgrid")), nullptr);
}

TEST(TForm1, ControlsCarryTheirCaptionsAndHints)
{
    Fixture fx;
    ScopedScriptedDialogs dialogs;
    PlainLookAfter restore;
    TForm1 form(fx.dir.path());
    struct Text {
        const char *name, *caption, *hint;
    } texts[] = {
        {"sBitBtn22", "Nowy szablon", "Nowa wizytówka"},
        {"sBitBtn21", "Wczytaj szablon", "Wczytaj szablon"},
        {"sBitBtn3", "Tekst", "Wstaw tekst"},
        {"sBitBtn4", "Figury", "Wstaw figure"},
        {"sBitBtn5", "Obraz", "Wstaw obraz (bmp , jpg ,wmf )"},
        {"sBitBtn14", "Tło", "Wstaw tło"},
        {"sBitBtn20", "Zapisz szablon", "Zapisz szablon"},
        {"sBitBtn19", "Podgląd wydruku", "Podgląd wydruku / drukowanie"},
        {"sBitBtn18", "", "Ustawienia , informacje"},
        {"sButton9", "Wstawianie i edycja tekstu", ""},
        {"sButton13", "Ogólne informacje", ""},
        {"sButton11", "Zapisz ustawienia", ""},
        {"sBitBtn8", "", "Pogrubienie"},
        {"sBitBtn13", "", "Wyrównanie do prawej"},
        {"sButton2", "Usuń", "Usuń element z wizytówki"},
        {"ztab", "Dane z tabeli", "Pobierz dane z tabeli"},
        {"scst", "Przeźroczyste tło", "Przeżroczyste tło"},
        {"scgrad", "Gradient", ""},
        {"sBitBtn17", "Wczytaj obraz", "Wczytaj obraz"},
        {"sprop", "skalowanie proporcjonalne", ""},
        {"sButton1", "Usuń", "Usuń obraz z wizytówki"},
        {"Button_APPLY", "Podgląd", "Podgląd zmian"},
        {"AutoMatic", "auto", "Automatycznie generuj zmiany"},
        {"sButton3", "Zatwierdź zmiany", "Zatwierdź zmiany"},
        {"dodaje", "Zatwierdź", "Zatwierdź zmiany"},
        {"sButton8", "Dodaj", "Dodaj wpis"},
    };
    // Only buttons give a caption, so any other widget is expected with an empty caption. The
    // texts are decoded as UTF-8 for the Polish letters.
    for (const Text &t : texts) {
        auto *w = form.findChild<QWidget *>(QLatin1String(t.name));
        ASSERT_NE(w, nullptr) << t.name;
        QString caption;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            caption = b->text();
        EXPECT_EQ(caption, QString::fromUtf8(t.caption)) << t.name;
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(t.hint)) << t.name;
    }
    struct LabelText {
        const char *name, *caption;
    } labels[] = {{"sLabel24", "Wstaw:"}, {"sLabel25", "Pomoc :"}, {"sLabel27", "Język :"}, {"sLabel28", "Wygląd :"},
                  {"sLabel7", "Efekty :"}, {"cox", "X:"}, {"coy", "Y:"}};
    for (const LabelText &l : labels) {
        auto *w = form.findChild<QLabel *>(QLatin1String(l.name));
        ASSERT_NE(w, nullptr) << l.name;
        EXPECT_EQ(w->text(), QString::fromUtf8(l.caption)) << l.name;
    }
}

TEST(TForm1, LanguageStringsAreHiddenLabelsNamedAfterThemselves)
{
    Fixture fx;
    ScopedScriptedDialogs dialogs;
    PlainLookAfter restore;
    TForm1 form(fx.dir.path());
    // The test expects 43 hidden labels named after themselves, with 42 and 43 reading "Label41".
    // languageString(n) must follow the label's current text, and a number past
    // kAllLanguageStrings gives an empty string.
    for (int n = 1; n <= 43; ++n) {
        auto *l = form.findChild<QLabel *>(QStringLiteral("Label%1").arg(n));
        ASSERT_NE(l, nullptr) << n;
        EXPECT_FALSE(l->isVisibleTo(&form)) << n;
        EXPECT_EQ(l->text(), n >= 42 ? QStringLiteral("Label41") : QStringLiteral("Label%1").arg(n));
        EXPECT_EQ(form.languageString(n), l->text());
    }
    EXPECT_TRUE(form.languageString(SettingsPanel::kAllLanguageStrings + 1).isEmpty());
}

TEST(TForm1, SetUpFillsListsSkinsLanguageAndGrids)
{
    Fixture fx;
    ScopedScriptedDialogs dialogs;
    PlainLookAfter restore;
    TForm1 form(fx.dir.path());
    // Set-up with a complete directory shows no dialog.
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(form.findChild<QComboBox *>("colorbox")->count(), 61);
    EXPECT_EQ(form.findChild<QComboBox *>("comboboxgr1")->count(), 26);

    // The skin list holds the skin folders sorted, with the one from the settings selected and
    // applied.
    auto *swgl = form.findChild<QComboBox *>("swgl");
    ASSERT_EQ(swgl->count(), 2);
    EXPECT_EQ(swgl->itemText(0), "Las");
    EXPECT_EQ(swgl->itemText(1), "Morze");
    EXPECT_EQ(swgl->currentText(), "Morze");
    EXPECT_EQ(form.skins().skinName(), "Morze");
    EXPECT_TRUE(form.skins().isSkinned());

    auto *slng = form.findChild<QComboBox *>("slng");
    QStringList langs;
    for (int i = 0; i < slng->count(); ++i)
        langs << slng->itemText(i);
    // The list is sorted before comparing, so the test does not fix the order of the language
    // list.
    langs.sort();
    EXPECT_EQ(langs, QStringList({"English", "Polski"}));
    EXPECT_EQ(slng->currentText(), "Polski");

    for (const char *name : {"main_stringgrid", "main_stringgrid1"}) {
        auto *grid = form.findChild<StringGrid *>(name);
        EXPECT_EQ(grid->horizontalHeader()->defaultSectionSize(), 131) << name;
        EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), 18) << name;
    }
    EXPECT_EQ(form.sPanel3->jvShape1->kind(), ShapePreview::kSquare);
    EXPECT_EQ(form.sPanel3->jvShape1->fillDirection(), ShapePreview::kFillDown);
    // The timer is configured but not started.
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 1000);
    // Browse mode: nothing to edit or confirm, fields read-only.
    EXPECT_FALSE(form.sPanel6->edytujn->isEnabled());
    EXPECT_FALSE(form.sPanel6->dodaje->isEnabled());
    EXPECT_TRUE(form.sPanel6->sButton6->isEnabled());
    EXPECT_TRUE(form.sPanel6->personEdits[0]->isReadOnly());
}

TEST(TForm1, AFailingContributedStepIsReportedAndTheRestStillRuns)
{
    Fixture fx;
    ScopedScriptedDialogs dialogs;
    PlainLookAfter restore;
    TForm1::Hooks hooks;
    // The contact hook throws. The constructor must report this in exactly one error dialog ending
    // with a full stop and carry on, so the language list and the card area are still set up.
    hooks.loadContacts = [](TForm1 &) { throw IoError(kAccessDenied, ioErrorText(kAccessDenied)); };
    TForm1 form(fx.dir.path(), hooks);
    ASSERT_EQ(dialogs->texts("error").size(), 1);
    EXPECT_TRUE(dialogs->texts("error").first().endsWith('.'));
    EXPECT_EQ(form.findChild<QComboBox *>("slng")->count(), 2);
    EXPECT_EQ(form.ScrollBox1->geometry(), QRect(233, 73, 340, 189));
}

TEST(TForm1, FirstShowBindsUpDownsAndRunsTheLanguageStepsInOrder)
{
    Fixture fx;
    ScopedScriptedDialogs dialogs;
    PlainLookAfter restore;
    QStringList calls;
    TForm1::Hooks hooks;
    // The language hook fills Label42 and Label43, and after the first show the web label carries
    // them as text and link. That link is therefore set after the language step.
    hooks.loadLanguage = [&](TForm1 &f, const QString &file) {
        calls << "language:" + QDir(f.programDir()).relativeFilePath(file);
        f.findChild<QLabel *>("Label42")->setText("Strona programu");
        f.findChild<QLabel *>("Label43")->setText("https://example.org/");
    };
    hooks.refreshEffects = [&](TForm1 &) { calls << "effects"; };
    hooks.refreshGridHeadings = [&](TForm1 &) { calls << "headings"; };
    TForm1 form(fx.dir.path(), hooks);
    // Construction runs no hook. The first show runs language, effects and headings in that order,
    // with the language file given inside the program directory.
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(form.firstShowDone());
    form.show();
    EXPECT_TRUE(form.firstShowDone());
    EXPECT_EQ(calls, QStringList({"language:lng/Polski.lng", "effects", "headings"}));
    EXPECT_EQ(form.sPanel7->sWebLabel1->text(), "Strona programu");
    EXPECT_EQ(form.sPanel7->sWebLabel1->url(), "https://example.org/");
    // The first show also binds each up-down to its edit, which then read 8 and 0.
    EXPECT_EQ(form.sPanel1->UpDown2->associate(), form.sPanel1->sEdit1);
    EXPECT_EQ(form.sPanel3->UpDown1->associate(), form.sPanel3->sEdit3);
    EXPECT_EQ(form.sPanel1->sEdit1->text(), "8");
    EXPECT_EQ(form.sPanel3->sEdit3->text(), "0");
    // Only once.
    form.hide();
    // Showing again after hiding must not repeat the steps.
    form.show();
    EXPECT_EQ(calls.size(), 3);
}

TEST(TForm1, ALanguageNameReachingOutsideLngIsNotLoaded)
{
    // (An empty name is no choice at all: the locale's language is shown instead, which the
    // English interface tests cover.)
    for (const QByteArray &lang : {QByteArray("../ustawienia"), QByteArray("/etc/passwd")}) {
        // A language value that climbs out of lng with .. or is an absolute path is never loaded,
        // but it is still shown as the current entry of the language list.
        Fixture fx;
        fx.dir.write("ustawienia.opt", "a= ustawienia\r\nb=" + lang + "\r\nc=Morze\r\n");
        ScopedScriptedDialogs dialogs;
        PlainLookAfter restore;
        int loads = 0;
        TForm1::Hooks hooks;
        hooks.loadLanguage = [&](TForm1 &, const QString &) { ++loads; };
        TForm1 form(fx.dir.path(), hooks);
        // firstShow() is called directly, without showing the window.
        form.firstShow();
        EXPECT_EQ(loads, 0) << lang.toStdString();
        EXPECT_EQ(form.findChild<QComboBox *>("slng")->currentText(), QString::fromLatin1(lang));
    }
}
