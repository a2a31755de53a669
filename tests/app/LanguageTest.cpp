/*
 * Checks how language files drive the window texts, built on the Program fixture that writes a
 * program directory and settings. Each test writes or installs a language file first and then
 * calls start, whose first show loads the file named in the settings. It covers which keys change
 * captions and hints, how a missing or incomplete file is created or completed in place (keeping
 * existing bytes and appending keys per window section), what happens when it cannot be written,
 * switching languages through the language box, and the messages from lower libraries that follow
 * the loaded language.
 */
#include "LanguageFixture.h"

#include "contacts/exchange/ContactExchange.h"
#include "contacts/ui/ContactSide.h"
#include "designer/editing/PictureFile.h"
#include "designer/ui/SettingsPanel.h"
#include "designer/ui/Toolbar.h"
#include "platform/core/IoError.h"
#include "platform/core/UiTexts.h"
#include "platform/grid/StringGrid.h"
#include "platform/ini/IniFile.h"
#include "platform/widgets/BitBtn.h"
#include "printing/layout/LayoutFile.h"
#include "printing/layout/SheetLayout.h"
#include "printing/page/PrintJobFile.h"
#include "printing/printer/CalibrationPage.h"
#include "printing/ui/TCalibrationForm.h"
#include "shell/language/LanguageLoader.h"
#include "shell/language/Translatable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
// Returns null when the designer has no such button; the tests dereference it directly.
BitBtn *sBitBtn3(TForm1 *form) { return form->findChild<BitBtn *>("sBitBtn3"); }

// Every caption and hint key of every window must be in the file, in the window's section.
void expectComplete(const IniFile &ini, const QList<QWidget *> &windows)
{
    // Each window's section is named after its object name. Every translatable control needs a
    // caption key under its name, and a control with a hint also needs the name followed by
    // "hint".
    for (QWidget *w : windows)
        for (const Translatable &c : translatableControls(w)) {
            EXPECT_TRUE(ini.hasKey(w->objectName(), c.name())) << w->objectName().toStdString() << " " << c.name().toStdString();
            if (c.hasHint()) {
                EXPECT_TRUE(ini.hasKey(w->objectName(), c.name() + "hint")) << c.name().toStdString();
            }
        }
}

QStringList effectItems(TForm1 *form)
{
    // The effects list's item texts in row order, so a test can compare them after a language
    // switch.
    auto *list = form->findChild<QListWidget *>("effectslist");
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
}  // namespace

TEST(LanguageFiles, OneKeyFileChangesThatCaptionAndIsCompletedForEveryWindow)
{
    Program p;
    // A file holding a single caption; start must apply it, show no dialog, and add every missing
    // key so that each window gets a complete section.
    p.dir.write("lng/Polski.lng", "[Form1]\r\nsBitBtn3=Text\r\n");
    TForm1 *form = p.start();
    EXPECT_EQ(sBitBtn3(form)->text(), "Text");
    EXPECT_TRUE(p.dialogs->shown.isEmpty());
    const IniFile ini = IniFile::fromBytes(p.dir.read("lng/Polski.lng"));
    // The existing Form1 section keeps its place first; the other windows' sections follow in the
    // order the completion writes them.
    EXPECT_EQ(ini.sectionNames(), QStringList({"Form1", "spls", "MainForm", "Form11", "Form2"}));
    EXPECT_EQ(ini.value("Form1", "sBitBtn3"), "Text");
    EXPECT_EQ(ini.value("Form1", "sBitBtn4"), "Figury");
    EXPECT_EQ(ini.value("Form1", "sBitBtn4hint"), "Wstaw figure");
    // Keys the file lacked are filled with the program's built-in texts, which for these two
    // labels read as shown.
    EXPECT_EQ(ini.value("Form1", "Label14"), "Label14");  // built-in captions of language strings
    EXPECT_EQ(ini.value("Form1", "Label42"), "Label41");
    expectComplete(ini, p.windows());
    // A second load finds everything and writes nothing.
    const QByteArray once = p.dir.read("lng/Polski.lng");
    // A second load through the language box finds every key present and must leave the file byte
    // for byte as it was.
    form->slngChange(form->sPanel7->slng->findText("Polski"));
    EXPECT_EQ(p.dir.read("lng/Polski.lng"), once);
}

TEST(LanguageFiles, SectionsMatchWindowsExactlyButCompletionIgnoresCase)
{
    Program p;
    // The section header differs from the window name only in case, so its keys are not applied
    // and the caption stays the built-in "Tekst".
    p.dir.write("lng/Polski.lng", "[form1]\r\nsBitBtn3=Text\r\nsbitbtn4=Other\r\n");
    TForm1 *form = p.start();
    EXPECT_EQ(sBitBtn3(form)->text(), "Tekst");
    const QByteArray bytes = p.dir.read("lng/Polski.lng");
    EXPECT_FALSE(bytes.contains("[Form1]"));
    const IniFile ini = IniFile::fromBytes(bytes);
    // Completion matches the section and keys ignoring case: no "[Form1]" is added, and the
    // case-insensitive filter finds exactly the two original keys, with no second spelling.
    EXPECT_EQ(ini.keys("form1").filter(QRegularExpression("^sbitbtn[34]$", QRegularExpression::CaseInsensitiveOption)),
              QStringList({"sBitBtn3", "sbitbtn4"}));
    EXPECT_TRUE(bytes.startsWith("[form1]\r\nsBitBtn3=Text\r\nsbitbtn4=Other\r\n"));
}

TEST(LanguageFiles, CaptionAndHintKeys)
{
    struct Case {
        const char *line;
        const char *caption;
        const char *hint;
    } cases[] = {
        {"sBitBtn3=Text", "Text", "Wstaw tekst"},
        {"sBitBtn3hint=Insert a text", "Tekst", "Insert a text"},
        {"sBitBtn3HINT=Any case of hint", "Tekst", "Any case of hint"},
        {"sBitBtn3hint=First\r\nsBitBtn3abcd=Any four characters, later", "Tekst", "Any four characters, later"},
        {"SBITBTN3=Key of another case", "Tekst", "Wstaw tekst"},
        {"  sBitBtn3  =  \"  quoted  \"  ", "  quoted  ", "Wstaw tekst"},
    };
    for (const Case &c : cases) {
        // A fresh program directory per case, so a key from one case cannot leak into the next.
        Program p;
        p.dir.write("lng/Polski.lng", QByteArray("[Form1]\r\n") + c.line + "\r\n");
        TForm1 *form = p.start();
        EXPECT_EQ(sBitBtn3(form)->text(), QString::fromUtf8(c.caption)) << c.line;
        EXPECT_EQ(sBitBtn3(form)->toolTip(), QString::fromUtf8(c.hint)) << c.line;
    }
}

TEST(LanguageFiles, MissingFileWarnsOnceAndIsCreatedWithASectionPerWindow)
{
    // No "Nowy.lng" exists: one warning with exactly this text and no error, a new file with a
    // section per window starting with "spls", and the caption falls back to the built-in text.
    Program p("Nowy");
    TForm1 *form = p.start();
    EXPECT_EQ(p.dialogs->texts("warning"), QStringList({"WARNING!!!\r\n Language File Not Found! Its now creating a new!"}));
    EXPECT_TRUE(p.dialogs->texts("error").isEmpty());
    const IniFile ini = IniFile::fromBytes(p.dir.read("lng/Nowy.lng"));
    EXPECT_EQ(ini.sectionNames(), QStringList({"spls", "Form1", "MainForm", "Form11", "Form2"}));
    expectComplete(ini, p.windows());
    EXPECT_EQ(sBitBtn3(form)->text(), "Tekst");
}

TEST(LanguageFiles, CompletionKeepsEveryByteAndAddsAtTheEndOfEachSection)
{
    // The file holds a comment before any section, a duplicate key, a comment and a blank line, a
    // foreign section, and a Form2 section with an LF line end and no final newline.
    const QByteArray original =
        "; Tessaly, texts\r\n"
        "[Form1]\r\n"
        "sBitBtn3=Tekst A\r\n"
        "sBitBtn3=Tekst B\r\n"
        "; note\r\n"
        "\r\n"
        "[Somewhere]\r\n"
        "x=1\r\n"
        "\r\n"
        "[Form2]\n"
        "sBitBtn3=Drukuj teraz";
    Program p;
    p.dir.write("lng/Polski.lng", original);
    TForm1 *form = p.start();
    // With the key given twice, the first value is the one shown.
    EXPECT_EQ(sBitBtn3(form)->text(), "Tekst A");
    const QByteArray after = p.dir.read("lng/Polski.lng");
    // The original lines stand as they were, in their places; Form1's new keys follow its
    // comment, Form2's its last line, and the other windows' sections come at the end.
    const qsizetype form1Keys = after.indexOf("; note\r\n") + 8;
    ASSERT_TRUE(after.startsWith(original.left(original.indexOf("; note") + 8)));
    // The search text starts with that blank line and shows it still stands before the foreign
    // section, and that Form2's last line gained a "\r\n" before its new keys.
    const qsizetype blank = after.indexOf("\r\n[Somewhere]\r\nx=1\r\n\r\n[Form2]\nsBitBtn3=Drukuj teraz\r\n");
    ASSERT_GT(blank, form1Keys);
    // The Form1 additions hold the missing hint but neither a second caption line for the key
    // already there nor any section header.
    const QByteArray added = after.mid(form1Keys, blank - form1Keys);
    EXPECT_TRUE(added.contains("\r\nsBitBtn3hint=Wstaw tekst\r\n"));
    EXPECT_FALSE(added.contains("sBitBtn3="));
    EXPECT_FALSE(added.contains('['));
    const qsizetype form2Added = blank + QByteArray("\r\n[Somewhere]\r\nx=1\r\n\r\n[Form2]\nsBitBtn3=Drukuj teraz\r\n").size();
    // Form2's additions run from the end of its original text up to the next section header and
    // likewise add the hint but not the caption.
    const QByteArray form2 = after.mid(form2Added, after.indexOf('[', form2Added) - form2Added);
    EXPECT_TRUE(form2.contains("\r\nsBitBtn3hint="));
    EXPECT_FALSE(form2.contains("\nsBitBtn3="));
    const IniFile ini = IniFile::fromBytes(after);
    // The untouched sections keep their order, and the windows without a section are appended
    // after them.
    EXPECT_EQ(ini.sectionNames(), QStringList({"Form1", "Somewhere", "Form2", "spls", "MainForm", "Form11"}));
    expectComplete(ini, p.windows());
}

TEST(LanguageFiles, AFileThatCannotBeWrittenIsReportedOnceAndStillApplied)
{
    Program p;
    // The first start loads a complete Form1 section; the dialogs it showed are cleared so only
    // the failing load below is counted.
    p.dir.write("lng/Polski.lng", "[Form1]\r\n");
    TForm1 *form = p.start();
    p.dialogs->shown.clear();
    // Readable and incomplete, but no file can be made beside it: the name of the temporary
    // file that the completion writes through is longer than a name may be.
    const QString name = QString(245, QLatin1Char('e')) + QStringLiteral(".lng");
    p.dir.write("lng/" + name, "[Form1]\r\nsBitBtn3=Text\r\n");
    const QByteArray before = p.dir.read("lng/" + name);
    // Loaded directly instead of through the language box, with every window as a target.
    loadLanguageFile(p.dir.file("lng/" + name), p.windows(), form);
    // One error and no warning: the failure to write is reported, yet the caption from the
    // readable file is still applied and the file keeps its bytes.
    EXPECT_EQ(p.dialogs->texts("error").size(), 1);
    EXPECT_TRUE(p.dialogs->texts("warning").isEmpty());
    EXPECT_EQ(sBitBtn3(form)->text(), "Text");
    EXPECT_EQ(p.dir.read("lng/" + name), before);
}

TEST(LanguageFiles, LanguageChoiceLoadsRefreshesAndFindsTheExtensionInAnyCase)
{
    Program p;
    p.dir.write("lng/Polski.lng", "[Form1]\r\nLabel14=Rozmycie\r\nLabel38=Osoby\r\nLabel42=Strona\r\nLabel43=https://example.org\r\n");
    QByteArray english = "[Form1]\r\nsBitBtn3=Text\r\nLabel38=People\r\nLabel39=Companies\r\nLabel42=Web site\r\nLabel43=https://example.com\r\n";
    // Effect labels 14 to 34 give 21 entries, the full size of the effects list.
    for (int n = 14; n <= 34; ++n)
        english += "Label" + QByteArray::number(n) + "=Effect " + QByteArray::number(n) + "\r\n";
    // The upper-case extension checks that the language box still lists this file and that
    // completion writes back into it.
    p.dir.write("lng/English.LNG", english);
    TForm1 *form = p.start();
    EXPECT_EQ(effectItems(form).first(), "Rozmycie");
    auto *list = form->findChild<QListWidget *>("effectslist");
    // A selected row, so the switch can be seen to clear the selection when the list is refilled.
    list->setCurrentRow(3);

    QComboBox *slng = form->sPanel7->slng;
    const int english_ = slng->findText("English");
    ASSERT_GE(english_, 0);
    form->slngChange(english_);
    EXPECT_EQ(sBitBtn3(form)->text(), "Text");
    const QStringList effects = effectItems(form);
    ASSERT_EQ(effects.size(), 21);
    EXPECT_EQ(effects.first(), "Effect 14");
    EXPECT_EQ(effects.last(), "Effect 34");
    // The refilled list has no current row and no selection.
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    // Label42 sets the web label's text and Label43 its address; Label38 and Label39 set the first
    // header cells of the two contact grids.
    EXPECT_EQ(form->sPanel7->sWebLabel1->text(), "Web site");
    EXPECT_EQ(form->sPanel7->sWebLabel1->url(), "https://example.com");
    EXPECT_EQ(form->main_stringgrid->cell(0, 0), "People");
    EXPECT_EQ(form->main_stringgrid1->cell(0, 0), "Companies");
    // The file that was found was completed, not a new one with a lower-case extension.
    EXPECT_TRUE(p.dir.read("lng/English.LNG").contains("sBitBtn4="));
    EXPECT_FALSE(QFile::exists(p.dir.file("lng/English.lng")));

    // A typed language without a file does nothing at all.
    slng->setEditText("Klingon");
    form->slngChange(-1);
    EXPECT_EQ(sBitBtn3(form)->text(), "Text");
    EXPECT_FALSE(QFile::exists(p.dir.file("lng/Klingon.lng")));
    EXPECT_TRUE(p.dialogs->shown.isEmpty());
}

TEST(LanguageFiles, MessagesAndQtTextsFollowTheLanguage)
{
    Program p;
    p.dir.write("lng/Polski.lng", "[Form1]\r\n");
    p.dir.write("lng/English.lng", "[Form1]\r\nLabel44=en\r\nLabel45=File not found\r\n");
    TForm1 *form = p.start();
    // The message table and Qt's own texts are Polish while Polski is loaded, and switch with the
    // language.
    EXPECT_EQ(uiText(UiText::FileNotFound), QString::fromUtf8("Nie znaleziono pliku"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Anuluj");
    form->slngChange(form->sPanel7->slng->findText("English"));
    EXPECT_EQ(uiText(UiText::FileNotFound), "File not found");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    // Destroying the program resets the messages to the built-in texts, so later tests start from
    // them.
    p.startup.reset();
    EXPECT_EQ(uiText(UiText::FileNotFound), builtInUiText(UiText::FileNotFound));
}

TEST(LanguageFiles, EveryControlThatShowsTextCarriesItsName)
{
    Program p;
    p.dir.write("lng/Polski.lng", "[Form1]\r\n");
    p.start();
    // unnamedTextControls lists any control that shows text without an object name; such a control
    // could not be reached by a key.
    for (QWidget *w : p.windows())
        EXPECT_EQ(unnamedTextControls(w), QStringList()) << w->objectName().toStdString();
    // Names are unique inside a window, so a key sets one control.
    for (QWidget *w : p.windows()) {
        QSet<QString> seen;
        for (const Translatable &c : translatableControls(w)) {
            // A duplicate name would let one key set two controls, so each window's names are
            // checked for uniqueness.
            EXPECT_FALSE(seen.contains(c.name())) << w->objectName().toStdString() << " " << c.name().toStdString();
            seen.insert(c.name());
        }
    }
}

namespace {
// The text of the IoError that `fails` throws; empty when it throws none.
template <typename Fn>
QString errorText(Fn fails)
{
    // Only IoError is caught; any other exception leaves the test. An empty string means the call
    // threw nothing.
    try {
        fails();
    } catch (const IoError &e) {
        return e.text();
    }
    return QString();
}

// Puts the shipped language file into the program's folder; returns its bytes.
QByteArray installShippedLanguage(Program &p, const char *language)
{
    // When the shipped file is missing, the EXPECT fails and empty bytes are written and returned;
    // callers assert that the bytes are not empty.
    QFile shipped(QStringLiteral(TESSALY_SOURCE_DIR "/assets/lng/") + QLatin1String(language) + QStringLiteral(".lng"));
    EXPECT_TRUE(shipped.open(QIODevice::ReadOnly)) << language;
    const QByteArray bytes = shipped.readAll();
    p.dir.write(QStringLiteral("lng/%1.lng").arg(QLatin1String(language)), bytes);
    return bytes;
}
}  // namespace

TEST(LanguageFiles, ShippedFilesAreCompleteAndNameHelpThatExists)
{
    const QString assets = QStringLiteral(TESSALY_SOURCE_DIR "/assets");
    const QRegularExpression polishLetters(QString::fromUtf8("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]"));
    for (const char *language : {"Polski", "English"}) {
        Program p(language);
        const QByteArray bytes = installShippedLanguage(p, language);
        ASSERT_FALSE(bytes.isEmpty()) << language;
        TForm1 *form = p.start();
        // Nothing was missing, so nothing was written.
        EXPECT_EQ(p.dir.read(QStringLiteral("lng/%1.lng").arg(language)), bytes) << language;
        EXPECT_TRUE(p.dialogs->shown.isEmpty()) << language;

        // Every language string has a text of its own; the four help files exist and are RTF.
        for (int n : {1, 2, 3, 5, 6, 7, 8, 9, 38, 39, 42, 43})
            EXPECT_NE(form->languageString(n), QStringLiteral("Label%1").arg(n)) << language << n;
        // Strings 10 to 13 name help files under the assets' "pomoc" folder; each must open and
        // begin as an RTF document.
        for (int n = 10; n <= 13; ++n) {
            QFile help(assets + "/pomoc/" + form->languageString(n));
            ASSERT_TRUE(help.open(QIODevice::ReadOnly)) << language << n;
            EXPECT_TRUE(help.readAll().startsWith("{\\rtf1")) << language << n;
        }
        EXPECT_TRUE(form->sPanel7->sWebLabel1->url().startsWith("https://")) << language;
        const QStringList effects = effectItems(form);
        EXPECT_EQ(effects.size(), 21);
        // The 21 effect names must also be distinct from one another.
        EXPECT_EQ(QSet<QString>(effects.begin(), effects.end()).size(), 21) << language;

        // An English interface shows no Polish text, in the windows or in the messages.
        if (QLatin1String(language) == QLatin1String("English")) {
            const IniFile ini = IniFile::fromBytes(bytes);
            // In English, no value of any section and no message in the table may contain a Polish
            // letter.
            for (const QString &section : ini.sectionNames())
                for (const QString &key : ini.keys(section))
                    EXPECT_FALSE(ini.value(section, key)->contains(polishLetters)) << section.toStdString() << " " << key.toStdString();
            for (int i = 0; i < int(UiText::Count); ++i)
                EXPECT_FALSE(uiText(UiText(i)).contains(polishLetters)) << i;
            EXPECT_EQ(effects.first(), "Blur (Gaussian)");
        } else {
            // In Polish, the message is checked with the file name filled in, letters included.
            EXPECT_EQ(uiText(UiText::NotAPicture).arg("a.txt"), QString::fromUtf8("a.txt nie jest plikiem obrazu, który ten program potrafi odczytać"));
            EXPECT_EQ(effects.first(), "Rozmycie (Gaussian)");
        }
    }
}

TEST(LanguageFiles, ControlsMadeLaterJoinTheSectionOfTheirWindow)
{
    Program p;
    p.dir.write("lng/Polski.lng", "[Form1]\r\nlateButton=Late text\r\nlateButtonhint=Late hint\r\n");
    TForm1 *form = p.start();
    // A dialog the designer builds when it is first needed, after the language was loaded.
    auto *dialog = new QDialog(form);
    auto *late = new QPushButton(QString::fromUtf8("Późny"), dialog);
    late->setObjectName("lateButton");
    auto *other = new QCheckBox(QString::fromUtf8("Inny"), dialog);
    other->setObjectName("lateOther");
    // The existing key and hint are applied to the late button; the checkbox without a key gets
    // its current text written into the window's section, with no dialog shown.
    translateLateControls(form);
    EXPECT_EQ(late->text(), "Late text");
    EXPECT_EQ(late->toolTip(), "Late hint");
    const IniFile ini = IniFile::fromBytes(p.dir.read("lng/Polski.lng"));
    EXPECT_EQ(ini.value("Form1", "lateOther"), QString::fromUtf8("Inny"));
    EXPECT_TRUE(p.dialogs->shown.isEmpty());
}

TEST(LanguageFiles, MessagesFollowTheShippedLanguage)
{
    // Messages as the libraries below the windows make them, each through its own path.
    const struct {
        const char *what;
        std::function<QString(TempDir &)> make;
        const char *polish, *english;  // UTF-8
    } cases[] = {
        {"layout file missing",
         [](TempDir &d) {
             // The message is cut before the opening quote mark, whichever of the two quote styles
             // is used, so only the text before the file name is compared.
             return errorText([&] { LayoutFile::load(d.file("nic.opt")); })
                 .section(QChar(u'\u201C'), 0, 0)
                 .section(QChar(u'\u201E'), 0, 0);
         },
         "Nie można otworzyć pliku ", "Cannot open file "},
        {"details box", [](TempDir &) { SheetLayout s; s.paper = "A4"; return layoutDetails(s).at(1); }, "Papier : A4",
         "Paper : A4"},
        {"print job header", [](TempDir &) { return errorText([] { readPrintJob(QByteArray::fromHex("0802491300")); }); },
         "Plik wydruku kończy się w nagłówku", "The print job file ends inside its header"},
        {"not a picture",
         [](TempDir &d) {
             d.write("a.jpg", "no picture");
             return errorText([&] { readPictureFile(d.file("a.jpg")); });
         },
         "a.jpg nie jest plikiem obrazu, który ten program potrafi odczytać", "a.jpg is not a picture file this program can read"},
        {"no vCard",
         [](TempDir &d) {
             d.write("a.vcf", "nothing here\r\n");
             return errorText([&] { readExchangeFile(d.file("a.vcf"), ContactKind::Person); });
         },
         "Plik nie zawiera żadnej wizytówki vCard", "The file holds no vCard"},
        {"contact character", [](TempDir &) { return contactCharacterRefusedText(QStringLiteral("€")); },
         "Znaku „€” nie można zapisać w pliku kontaktów. Popraw wpis i zatwierdź go ponownie.",
         "The character “€” cannot be stored in the contact file. Correct the entry and confirm it again."},
        {"calibration help", [](TempDir &) { return calibrationHelpLines().last(); },
         "Wydrukuj stronę ponownie, aby sprawdzić nowe wartości.", "Print the page again to check the new values."},
    };
    // The search hint of the sheet setup, made before the language was loaded.
    auto searchHint = [](Program &p) {
        p.startup->form2()->show();
        const QString hint = p.startup->form2()->findChild<QLineEdit *>("sEdit1")->placeholderText();
        p.startup->form2()->close();
        return hint;
    };
    for (const char *language : {"Polski", "English"}) {
        SCOPED_TRACE(language);
        const bool english = QLatin1String(language) == QLatin1String("English");
        Program p(language);
        ASSERT_FALSE(installShippedLanguage(p, language).isEmpty());
        p.start();
        for (const auto &c : cases)
            EXPECT_EQ(c.make(p.dir).toStdString(), english ? c.english : c.polish) << c.what;
        EXPECT_EQ(searchHint(p).toStdString(), english ? "Search: brand, number, sheet" : "Szukaj: marka, numer, arkusz");
        // Polish speaks the built-in texts; English replaces every one of them (a text the
        // translator forgot would still be Polish, with or without Polish letters).
        for (int i = 0; i < int(UiText::Count); ++i) {
            const UiText which = UiText(i);
            if (!english) {
                EXPECT_EQ(uiText(which), uiTextLanguageDefault(which)) << uiTextKey(which).toStdString();
            } else if (which != UiText::LayoutFormat) {
                EXPECT_NE(uiText(which), uiTextLanguageDefault(which)) << uiTextKey(which).toStdString();
            }
        }
    }
}

TEST(LanguageFiles, CalibrationDialogSpeaksTheLanguageOfThePreview)
{
    Program p("English");
    const QByteArray bytes = installShippedLanguage(p, "English");
    ASSERT_FALSE(bytes.isEmpty());
    p.start();
    TMainForm *preview = p.startup->mainForm();
    // The preview's calibration button creates the dialog, which the form then hands back through
    // calibrationForm.
    preview->findChild<QPushButton *>("CalibrateButton")->click();
    TCalibrationForm *dialog = preview->calibrationForm();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Printer calibration");
    const std::pair<const char *, const char *> texts[] = {
        {"PrinterLabel", "Printer:"},           {"DxLabel", "Offset to the right:"}, {"DyLabel", "Offset down:"},
        {"SxLabel", "Horizontal scale:"},       {"SyLabel", "Vertical scale:"},
        {"CalibrationPageButton", "Print calibration page"}, {"OkButton", "Save"}, {"CancelButton", "Cancel"},
    };
    for (const auto &[name, text] : texts) {
        QWidget *w = dialog->findChild<QWidget *>(name);
        ASSERT_NE(w, nullptr) << name;
        // A widget that is not a label is treated as a push button to read its text.
        const QString shown = qobject_cast<QLabel *>(w) ? qobject_cast<QLabel *>(w)->text() : qobject_cast<QPushButton *>(w)->text();
        EXPECT_EQ(shown.toStdString(), text) << name;
    }
    EXPECT_TRUE(dialog->findChild<QLabel *>("HelpLabel")->text().startsWith("Measure with a ruler")) << "the explanation";
    // The shipped file held the dialog's keys already: opening it wrote nothing.
    EXPECT_EQ(p.dir.read("lng/English.lng"), bytes);
    dialog->close();
}
