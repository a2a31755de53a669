/*
 * Loads a language file over a set of windows. It reads the file into an IniFile, adds to each
 * window's section the texts its controls show now, and writes the file back when that changed
 * anything. It then applies every section to the window whose object name matches and makes the
 * file's phrases the ones in use. The path of the last file loaded is kept in a function-local
 * static, so translateLateControls can run the same load again for one window, without the
 * warning. Each window's controls are collected once and used for both completion and apply.
 */
#include "shell/language/LanguageLoader.h"

#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "platform/core/Phrases.h"
#include "platform/core/UiTexts.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ini/IniFile.h"
#include "shell/language/Translatable.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QWidget>

namespace tessaly {
namespace {
// Appended to a control's name to make the key of its hint; its four characters are what apply
// chops off to get the name back.
const QString kHintSuffix = QStringLiteral("hint");

// Adds only the keys the section lacks, so texts the file already holds are never overwritten by
// what the controls show now; a button named OK adds both "OK" and "OKhint".
void complete(IniFile &ini, QWidget *window, const QList<Translatable> &controls)
{
    const QString section = window->objectName();
    for (const Translatable &c : controls) {
        if (c.hasCaption() && !ini.hasKey(section, c.name()))
            ini.setValue(section, c.name(), c.caption());
        if (c.hasHint() && !ini.hasKey(section, c.name() + kHintSuffix))
            ini.setValue(section, c.name() + kHintSuffix, c.hint());
    }
}

void apply(const IniFile &ini, const QString &section, const QList<Translatable> &controls)
{
    // A list per name, because two controls in one window's tree may share an object name; each of
    // them then gets the same text.
    QHash<QString, QList<const Translatable *>> byName;
    for (const Translatable &c : controls)
        byName[c.name()] << &c;
    for (const QString &key : ini.keys(section)) {
        const std::optional<QString> value = ini.value(section, key);
        if (!value)
            continue;
        // Both readings of a key are tried, so "Label1hint" is the caption of a control named
        // so and the hint of Label1.
        for (const Translatable *c : byName.value(key))
            c->setCaption(*value);
        // A key of four characters or fewer leaves no name to match once chopped, so only its
        // caption reading is tried.
        if (key.size() > 4)
            for (const Translatable *c : byName.value(key.chopped(4)))
                if (c->hasHint())
                    c->setHint(*value);
    }
}
QString &lastFile()
{
    static QString file;
    return file;
}

void load(const QString &file, const QList<QWidget *> &windows, QWidget *dialogParent, bool warn)
{
    // Recorded before the read, so a later translateLateControls uses this path even when the file
    // could not be read.
    lastFile() = file;
    IniFile ini;
    bool readable = true;
    try {
        // When the read fails, ini stays empty and completion fills it from the controls alone.
        ini = IniFile::fromBytes(readWholeFile(file));
    } catch (const IoError &) {
        readable = false;
    }
    if (!readable && warn)
        Dialogs::instance().warning(dialogParent, QString::fromLatin1(kLanguageFileMissingText));

    // A null window keeps an empty list, so controls[i] always belongs to windows[i] in both loops
    // below.
    QList<QList<Translatable>> controls;
    for (QWidget *w : windows)
        controls << (w ? translatableControls(w) : QList<Translatable>());

    for (int i = 0; i < windows.size(); ++i)
        if (windows[i])
            complete(ini, windows[i], controls[i]);
    // Only a missing file is created: one that exists but cannot be read is not replaced by
    // the texts of the controls.
    if (ini.isModified() && (readable || !QFileInfo::exists(file))) {
        try {
            QDir().mkpath(QFileInfo(file).absolutePath());
            writeFileAtomic(file, ini.toBytes());
        } catch (const IoError &e) {
            Dialogs::instance().error(dialogParent, uiText(UiText::LanguageNotWritten)
                                                        .arg(QFileInfo(file).fileName(), e.text()));
        }
    }

    // Sections are taken in file order and matched by exact object name; a window named in no
    // section keeps its texts, and windows sharing a name each get the section.
    for (const QString &section : ini.sectionNames())
        for (int i = 0; i < windows.size(); ++i)
            if (windows[i] && windows[i]->objectName() == section)
                apply(ini, section, controls[i]);
    // Runs on late loads too, so translating one late window also resets the phrases from the file
    // just read.
    setPhrases(phrasesOf(ini));
}
}  // namespace

// Keys come in the order ini.keys gives them; a key without a value is skipped.
QList<Phrase> phrasesOf(const IniFile &ini)
{
    // The stored text is the key, the language's text its value.
    QList<Phrase> phrases;
    for (const QString &key : ini.keys(kPhrasesSection))
        if (const std::optional<QString> value = ini.value(kPhrasesSection, key))
            phrases.append({key, *value});
    return phrases;
}

void loadLanguageFile(const QString &file, const QList<QWidget *> &windows, QWidget *dialogParent)
{
    load(file, windows, dialogParent, true);
}

// The window itself parents any error about writing the file, and no warning is shown for a file
// that cannot be read.
void translateLateControls(QWidget *window)
{
    if (window && !lastFile().isEmpty())
        load(lastFile(), {window}, window, false);
}

QString lastLanguageFile() { return lastFile(); }
}  // namespace tessaly
