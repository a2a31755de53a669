#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>

class QWidget;

namespace tessaly {
class SettingsLines;

// The kinds of files whose dialogs remember their folder each on its own.
enum class FolderKind { Templates, Pictures, Exports, Contacts };

// Where each kind of file dialog starts: the folder last used for that kind, remembered for
// the run and kept as a "key=value" line of the settings file, so the next start knows it too.
// A caller's own first folder (szablony for templates, clipart or backgrounds for pictures)
// is used until another folder has been chosen, and again once the user goes back to it.
class FileFolders {
public:
    // settings: the in-memory settings lines the rest of the program saves; settingsFile: the
    // file they are kept in.
    FileFolders(SettingsLines &settings, const QString &settingsFile);
    ~FileFolders();
    FileFolders(const FileFolders &) = delete;
    FileFolders &operator=(const FileFolders &) = delete;

    // The key of a kind's line in the settings file.
    static QByteArray key(FolderKind kind);

    // The folder last used for the kind when it still exists, otherwise `first`.
    QString startFolder(FolderKind kind, const QString &first) const;
    // The user chose `file` in a dialog that started from `first`: its folder is remembered
    // (a folder equal to `first` is forgotten instead, so every caller gets its own first
    // folder back). A change is written to the settings file at once; a file that cannot be
    // written, or a folder name Windows-1250 cannot hold, is remembered for the run only.
    void remember(FolderKind kind, const QString &file, const QString &first);

    // The program's instance, which the dialog helpers below use; none in tests that build a
    // window alone, and then dialogs start in the caller's first folder.
    static FileFolders *current();
    static void setCurrent(FileFolders *folders);

private:
    QString remembered(FolderKind kind) const;
    void store(FolderKind kind, const QString &folder);

    SettingsLines &settings_;
    QString settingsFile_;
    QHash<int, QString> runOnly_;  // folders the settings file cannot hold
};

// File dialogs through Dialogs that start in the kind's folder and remember where the user
// went. `first` is the caller's own starting folder (may be empty).
QString openFileFor(FolderKind kind, QWidget *parent, const QString &title, const QString &first,
                    const QString &filter);
QString saveFileFor(FolderKind kind, QWidget *parent, const QString &title, const QString &first,
                    const QString &filter, const QString &defaultSuffix, bool confirmReplace = true);
}  // namespace tessaly
