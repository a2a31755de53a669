/*
 * Remembers, for each FolderKind, the folder where file dialogs start. A folder is looked up first
 * in runOnly_, which holds folders Windows-1250 cannot encode, then in the keyed lines of the
 * shared SettingsLines. store writes an encodable folder into those lines and saves the whole
 * settings file at once. openFileFor and saveFileFor reach the instance through a global pointer
 * set by setCurrent and fall back to the caller's first folder when none is set. The destructor
 * clears that pointer only when it still points at this instance.
 */
#include "shell/settings/FileFolders.h"

#include "platform/core/Cp1250.h"
#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "platform/dialogs/Dialogs.h"
#include "shell/settings/SettingsLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tessaly {
namespace {
FileFolders *g_current = nullptr;

// Made absolute and cleaned, so "a/./b/" and "a/b" compare equal in remember; an empty folder
// stays empty.
QString cleanFolder(const QString &folder)
{
    return folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// Each character must map to a Windows-1250 byte; an empty text fits.
bool fitsCp1250(const QString &text)
{
    unsigned char byte;
    for (QChar c : text) {
        if (!cp1250Byte(c, &byte))
            return false;
    }
    return true;
}
}  // namespace

FileFolders::FileFolders(SettingsLines &settings, const QString &settingsFile)
    : settings_(settings), settingsFile_(settingsFile)
{
}

FileFolders::~FileFolders()
{
    if (g_current == this)
        g_current = nullptr;
}

// The key names the line in the settings file, so changing one loses the folder saved under the
// old key.
QByteArray FileFolders::key(FolderKind kind)
{
    switch (kind) {
    case FolderKind::Templates: return QByteArrayLiteral("folder_szablonow");
    case FolderKind::Pictures: return QByteArrayLiteral("folder_obrazow");
    case FolderKind::Exports: return QByteArrayLiteral("folder_eksportu");
    case FolderKind::Contacts: return QByteArrayLiteral("folder_kontaktow");
    }
    return QByteArray();
}

QString FileFolders::remembered(FolderKind kind) const
{
    // runOnly_ wins, so a folder that could not be saved still overrides, for this run, an older
    // line in the file.
    const auto it = runOnly_.constFind(int(kind));
    return it != runOnly_.constEnd() ? *it : settings_.keyedValue(key(kind));
}

QString FileFolders::startFolder(FolderKind kind, const QString &first) const
{
    const QString folder = remembered(kind);
    // A remembered folder that no longer exists is passed over but not forgotten; its line stays.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : first;
}

// An empty file (a cancelled dialog) changes nothing. With first "C:/app/szablony" and a file
// chosen in that folder, the folder is cleared and stored empty, so startFolder returns first
// again.
void FileFolders::remember(FolderKind kind, const QString &file, const QString &first)
{
    if (file.isEmpty())
        return;
    QString folder = cleanFolder(QFileInfo(file).absolutePath());
    if (!first.isEmpty() && folder == cleanFolder(first))
        folder.clear();
    // An unchanged folder writes nothing, so repeated choices in one folder never rewrite the
    // settings file.
    if (folder == remembered(kind))
        return;
    store(kind, folder);
}

void FileFolders::store(FolderKind kind, const QString &folder)
{
    // Kept for the run only; the settings line keeps its older value.
    if (!fitsCp1250(folder)) {
        runOnly_.insert(int(kind), folder);
        return;
    }
    // Removed so that remembered reads the value just set in the lines.
    runOnly_.remove(int(kind));
    settings_.setKeyedValue(key(kind), folder);
    // The lines in memory are the file's as read (a missing file is made from the lines the
    // program started with), so only this line changes on disk. A file that exists but cannot
    // be read is left alone rather than replaced by those defaults.
    QFile existing(settingsFile_);
    // An empty path keeps the change in memory only; the probe is closed before the atomic write
    // replaces the file.
    if (settingsFile_.isEmpty() || (existing.exists() && !existing.open(QIODevice::ReadOnly)))
        return;
    existing.close();
    try {
        writeFileAtomic(settingsFile_, settings_.toBytes());
    } catch (const IoError &) {
        // A folder is a convenience: a settings file that cannot be written costs only this.
    }
}

FileFolders *FileFolders::current() { return g_current; }
void FileFolders::setCurrent(FileFolders *folders) { g_current = folders; }

QString openFileFor(FolderKind kind, QWidget *parent, const QString &title, const QString &first,
                    const QString &filter)
{
    FileFolders *folders = FileFolders::current();
    const QString chosen =
        Dialogs::instance().openFile(parent, title, folders ? folders->startFolder(kind, first) : first, filter);
    // The chosen name is passed on even when empty, and remember ignores it then.
    if (folders)
        folders->remember(kind, chosen, first);
    return chosen;
}

QString saveFileFor(FolderKind kind, QWidget *parent, const QString &title, const QString &first,
                    const QString &filter, const QString &defaultSuffix, bool confirmReplace)
{
    FileFolders *folders = FileFolders::current();
    const QString chosen = Dialogs::instance().saveFile(
        parent, title, folders ? folders->startFolder(kind, first) : first, filter, defaultSuffix, confirmReplace);
    if (folders)
        folders->remember(kind, chosen, first);
    return chosen;
}
}  // namespace tessaly
