#pragma once
#include <QString>

namespace tessaly {
// Message texts of the program's own, outside the windows: the texts of file errors and the
// reports the program adds. They follow the interface language: after a language file is
// loaded the application copies the matching language strings here. Until then they are the
// built-in texts below.
// A new message takes an entry before Count, its text in builtInUiText, the next language
// string on the settings panel (its Polish text) and a line in each language file.
enum class UiText : int {
    FileNotFound,
    PathNotFound,
    TooManyOpenFiles,
    AccessDenied,
    ReadBeyondEnd,
    DiskFull,
    InvalidFilename,
    IoErrorNumber,       // "%1" is the error number
    SettingsIncomplete,
    SettingsEmpty,
    NotAPicture,         // "%1" is the file name
    HelpNotReadable,     // "%1" is the file name
    LanguageNotWritten,  // "%1" is the file name, "%2" the reason
    Count
};

QString uiText(UiText which);
// An empty text restores the built-in one.
void setUiText(UiText which, const QString &text);
QString builtInUiText(UiText which);
}  // namespace tessaly
