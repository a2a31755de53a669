#pragma once
#include "platform/core/Phrases.h"

#include <QList>
#include <QString>

class QWidget;

namespace tessaly {
class IniFile;

// Loads a language file over the given windows (each window's name is its section):
// 1. if the file cannot be read, a warning, and on;
// 2. completion: every caption and hint key a window's section lacks (looked up without
//    regard to case) is added with the text the control shows now; the file is written once,
//    through a temporary file and a rename, and a missing file is created this way;
// 3. apply: for every section in file order whose name equals a window's name exactly, every
//    key in file order sets the caption of the control of that name, or its hint when the key
//    without its last four characters is the control's name.
// A file that cannot be written is reported once; what was read is applied all the same.
// An existing file that cannot be read is not written over.
void loadLanguageFile(const QString &file, const QList<QWidget *> &windows, QWidget *dialogParent);

// For controls made after the language was loaded (a dialog a window builds when it is first
// needed): runs completion and apply for that window again with the file loaded last, without
// the warning. Does nothing before any language file was loaded.
void translateLateControls(QWidget *window);
QString lastLanguageFile();

// The section of a language file that translates names and notes stored with the data
// (stocks, skins, design groups): each key is a stored text or pattern, its value what the
// language shows. Loading a language makes its phrases the ones in use.
inline const QString kPhrasesSection = QStringLiteral("Phrases");
QList<Phrase> phrasesOf(const IniFile &ini);

inline constexpr char kLanguageFileMissingText[] =
    "WARNING!!!\r\n Language File Not Found! Its now creating a new!";
}  // namespace tessaly
