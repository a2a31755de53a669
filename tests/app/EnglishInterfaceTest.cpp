#include "LanguageFixture.h"

#include "designer/ui/SettingsPanel.h"
#include "designer/ui/Toolbar.h"
#include "platform/core/Phrases.h"
#include "printing/layout/LayoutFile.h"
#include "printing/layout/SheetLayout.h"
#include "printing/ui/TShopPdfForm.h"
#include "shell/language/LanguageLoader.h"
#include "platform/core/UiTexts.h"
#include "platform/ini/IniFile.h"
#include "platform/widgets/HexaColorPicker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + src.mid(from.size());
        QDir().mkpath(QFileInfo(dst).absolutePath());
        QFile::remove(dst);
        QFile::copy(src, dst);
    }
}

// Polish as the data and the built-in texts hold it: letters English lacks, and the words of
// stock notes, skins and design groups that have none.
const QRegularExpression &polishText()
{
    static const QRegularExpression polish(QString::fromUtf8(
        "[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]|\\b(kart|wizyt\\w*|Wizyt\\w*|Marka|numer|arkusz\\w*|Zwyk\\w*|odst\\w*|cala|Wymiary|"
        "Blekit|Szafran|Grafit|Firmowe|Eleganckie|Kreatywne|tekst|szablon\\w*)\\b"));
    return polish;
}

// Every text a person can read on a widget that is shown now.
QStringList visibleTexts(QWidget *window)
{
    QStringList texts;
    if (!window->isVisible())
        return texts;
    texts << window->windowTitle();
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (auto *l = qobject_cast<QLabel *>(w))
            texts << l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            texts << b->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            texts << g->title();
        else if (auto *c = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < c->count(); ++i)
                texts << c->itemText(i);
        } else if (auto *e = qobject_cast<QLineEdit *>(w))
            texts << e->placeholderText();  // its text is the element's data
        else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            texts << m->toPlainText().split(QLatin1Char('\n'));
        else if (auto *list = qobject_cast<QListWidget *>(w)) {
            for (int i = 0; i < list->count(); ++i)
                texts << list->item(i)->text();
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        } else if (auto *picker = qobject_cast<HexaColorPicker *>(w))
            texts << picker->intensityText();
        if (!w->toolTip().isEmpty())
            texts << w->toolTip();
    }
    return texts;
}
}  // namespace

// The shipped program in English: no window shows a Polish text that the English language
// file translates, nor any text with Polish letters.
TEST(EnglishInterface, EveryShownTextIsEnglish)
{
    Program p("English");
    copyTree(QStringLiteral(TESSALY_SOURCE_DIR "/assets"), p.dir.path());
    p.dir.write("ustawienia.opt", "Tessaly= ustawienia\r\njezyk=English\r\nwyglad=Blekit\r\n");
    TForm1 *form = p.start();
    ASSERT_TRUE(p.dialogs->shown.isEmpty());

    // Polish texts that English replaces: every value of the Polish file whose key English
    // gives another text, and the built-in message texts.
    const IniFile polish = IniFile::fromBytes(p.dir.read("lng/Polski.lng"));
    const IniFile english = IniFile::fromBytes(p.dir.read("lng/English.lng"));
    QSet<QString> replaced;
    for (const QString &section : polish.sectionNames())
        for (const QString &key : polish.keys(section)) {
            const QString pl = polish.value(section, key).value_or(QString()).trimmed();
            const QString en = english.value(section, key).value_or(QString()).trimmed();
            if (!pl.isEmpty() && pl != en)
                replaced.insert(pl);
        }
    for (int i = 0; i < int(UiText::Count); ++i)
        if (uiTextLanguageDefault(UiText(i)) != uiText(UiText(i)))
            replaced.insert(uiTextLanguageDefault(UiText(i)));

    QStringList offenders;
    auto check = [&](const QString &where, QWidget *window) {
        QApplication::processEvents();
        for (const QString &t : visibleTexts(window)) {
            const QString text = t.trimmed();
            if (text.isEmpty())
                continue;
            if (replaced.contains(text) || text.contains(polishText()))
                offenders << where + QStringLiteral(": ") + text;
        }
    };
    // The designer with each side panel in turn.
    for (QWidget *panel : {static_cast<QWidget *>(form->sPanel7), static_cast<QWidget *>(form->sPanel1),
                           static_cast<QWidget *>(form->sPanel3), static_cast<QWidget *>(form->sPanel4),
                           static_cast<QWidget *>(form->sPanelQr)}) {
        panel->show();
        check(QStringLiteral("designer ") + panel->objectName(), form);
        panel->hide();
    }
    form->sPanel7->show();
    for (QWidget *window : {static_cast<QWidget *>(p.startup->form11()), static_cast<QWidget *>(p.startup->mainForm())}) {
        window->show();
        check(window->objectName(), window);
        window->hide();
    }
    // The print-shop dialog, made when it is asked for, after the language was loaded.
    p.startup->mainForm()->ShopPdfButtonClick();
    TShopPdfForm *shop = p.startup->mainForm()->shopPdfForm();
    ASSERT_TRUE(shop);
    check(QStringLiteral("ShopPdfForm"), shop);
    EXPECT_EQ(shop->windowTitle(), "Print-shop PDF");
    shop->close();
    // The sheet setup with a stock whose name and notes are stored in Polish.
    TForm2 *setup = p.startup->form2();
    setup->showForCanvasWidth(340);
    check(QStringLiteral("Form2"), setup);
    auto *stocks = setup->findChild<QListWidget *>(QStringLiteral("sListBox1"));
    ASSERT_TRUE(stocks);
    const QList<QListWidgetItem *> found = stocks->findItems(QStringLiteral("Avery 3612"), Qt::MatchStartsWith);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0]->text(), "Avery 3612 (8 cards, Letter)");
    stocks->setCurrentItem(found[0]);
    QApplication::processEvents();
    check(QStringLiteral("Form2 with a stock"), setup);
    EXPECT_TRUE(setup->findChild<QPlainTextEdit *>(QStringLiteral("sMemo1"))->toPlainText().contains("cards"));
    setup->hide();
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

// Names and notes stored in Polish with the data: English shows every one of them in English
// through its phrases, and Polish shows them as stored (skin folders get their letters back).
TEST(EnglishInterface, StockSkinAndDesignNamesFollowTheLanguage)
{
    const QString assets = QStringLiteral(TESSALY_SOURCE_DIR "/assets");
    QStringList stored;
    for (const char *file : {"ust90x50.opt", "ust85x54.opt"}) {
        const LayoutFile layouts = LayoutFile::load(assets + QLatin1Char('/') + QLatin1String(file));
        stored << layouts.names();
        for (int i = 0; i < layouts.layoutCount(); ++i) {
            const SheetLayout raw = layouts.layout(i);
            stored << raw.note1 << raw.note2;
        }
        // The group heading of every block.
        stored << layouts.value(0).trimmed();
    }
    const QStringList skins = QDir(assets + "/skins").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    const QStringList designs = QDir(assets + "/data").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_FALSE(skins.isEmpty());
    ASSERT_FALSE(designs.isEmpty());
    stored << skins << designs;

    const QRegularExpression &polish = polishText();
    auto phrasesOfShipped = [&](const char *language) {
        QFile f(assets + "/lng/" + QLatin1String(language) + ".lng");
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return phrasesOf(IniFile::fromBytes(f.readAll()));
    };
    setPhrases(phrasesOfShipped("English"));
    for (const QString &text : stored) {
        if (!text.isEmpty()) {
            EXPECT_FALSE(phrase(text).contains(polish)) << text.toStdString() << " -> " << phrase(text).toStdString();
        }
    }
    EXPECT_EQ(phrase(QString::fromUtf8("Avery 3612 (8 kart, Letter)")), "Avery 3612 (8 cards, Letter)");
    EXPECT_EQ(phrase(QString::fromUtf8("10 wizytówek 90 x 50,8 mm, 2 x 5, bez odstępów")), "10 cards 90 x 50,8 mm, 2 x 5, no gaps");

    setPhrases(phrasesOfShipped("Polski"));
    for (const QString &text : stored) {
        if (text != QLatin1String("Blekit")) {
            EXPECT_EQ(phrase(text), text);
        }
    }
    EXPECT_EQ(phrase("Blekit"), QString::fromUtf8("Błękit"));
    setPhrases({});
}

TEST(EnglishInterface, PhrasesTakeTheirPlaceholdersInAnyOrder)
{
    setPhrases({{"%1 z %2", "%2 of %1"}, {"dokładnie", "exactly"}});
    EXPECT_EQ(phrase("3 z 10"), "10 of 3");
    // A value holding a placeholder is put in as it is; only whole matches count.
    EXPECT_EQ(phrase("%2 z x"), "x of %2");
    EXPECT_EQ(phrase("nie dokładnie"), "nie dokładnie");
    EXPECT_EQ(phrase("dokładnie"), "exactly");
    setPhrases({});
    EXPECT_EQ(phrase("3 z 10"), "3 z 10");
}

// A first start, when the settings name no language, speaks the locale's: Polish in Polish
// locales, English elsewhere while its file is there. A language once chosen stays.
TEST(EnglishInterface, AFirstStartSpeaksTheLanguageOfTheLocale)
{
    const QByteArray shipped = [] {
        QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/assets/ustawienia.opt"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    const struct {
        const char *what;
        QLocale locale;
        const char *settings;  // null: no settings file
        bool englishFile;
        const char *language;
    } cases[] = {
        {"no settings, Polish locale", QLocale(QLocale::Polish, QLocale::Poland), nullptr, true, "Polski"},
        {"no settings, English locale", QLocale(QLocale::English, QLocale::UnitedStates), nullptr, true, "English"},
        {"shipped settings, German locale", QLocale(QLocale::German, QLocale::Germany), "", true, "English"},
        {"shipped settings, Polish locale", QLocale(QLocale::Polish, QLocale::Poland), "", true, "Polski"},
        {"one line, French locale", QLocale(QLocale::French, QLocale::France), "Tessaly= ustawienia\r\n", true, "English"},
        {"no English file", QLocale(QLocale::English, QLocale::UnitedKingdom), nullptr, false, "Polski"},
        {"a language chosen", QLocale(QLocale::English, QLocale::UnitedStates),
         "Tessaly= ustawienia\r\njezyk=Polski\r\nwyglad=Morze\r\n", true, "Polski"},
    };
    const QLocale before;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QLocale::setDefault(c.locale);
        Program p("Polski");
        p.dir.write("lng/Polski.lng", "[Form1]\r\n");
        if (c.englishFile) {
            QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/assets/lng/English.lng"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            p.dir.write("lng/English.lng", f.readAll());
        }
        if (!c.settings)
            QFile::remove(p.dir.file("ustawienia.opt"));
        else
            p.dir.write("ustawienia.opt", *c.settings ? QByteArray(c.settings) : shipped);
        TForm1 *form = p.start();
        EXPECT_EQ(form->sPanel7->slng->currentText(), QLatin1String(c.language));
        EXPECT_EQ(form->settingsLines().value(2), QLatin1String(c.language));
        EXPECT_EQ(form->sPanel2->sBitBtn20->text(),
                  QLatin1String(c.language) == QLatin1String("English") ? "Save template" : "Zapisz szablon");
        // Nothing is written by starting, and no language file is made up.
        EXPECT_EQ(QFile::exists(p.dir.file("lng/English.lng")), c.englishFile);
        if (c.settings) {
            EXPECT_EQ(p.dir.read("ustawienia.opt"), *c.settings ? QByteArray(c.settings) : shipped);
        }
        EXPECT_TRUE(p.dialogs->texts("warning").isEmpty());
    }
    QLocale::setDefault(before);
}
