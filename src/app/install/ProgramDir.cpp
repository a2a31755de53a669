#include "app/install/ProgramDir.h"

#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#ifndef TESSALY_SHIPPED_DATA_REL
#define TESSALY_SHIPPED_DATA_REL "../share/tessaly"
#endif

namespace tessaly {
namespace {
// Folders the program reads from or writes into even when nothing ships in them.
const char *const kFolders[] = {"lng", "skins", "pomoc", "szablony", "data", "clipart", "backgrounds"};
// Contact files start empty; the contact lists write them after every change.
const char *const kEmptyFiles[] = {"baza.adb", "bazaf.adb"};

bool holdsData(const QString &dir)
{
    return QFileInfo(QDir(dir).filePath(QStringLiteral("ustawienia.opt"))).isFile() ||
           QFileInfo(QDir(dir).filePath(QStringLiteral("skins"))).isDir();
}

QSet<QString> readSeeded(const QString &path)
{
    QSet<QString> seeded;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return seeded;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.isEmpty())
            seeded.insert(QString::fromUtf8(line));
    return seeded;
}
}  // namespace

QString defaultUserDir()
{
    // GenericDataLocation honours XDG_DATA_HOME and falls back to ~/.local/share.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("tessaly"));
}

QString defaultShippedDir(const QString &exeDir)
{
    return QDir::cleanPath(QDir(exeDir).filePath(QStringLiteral(TESSALY_SHIPPED_DATA_REL)));
}

QString seedUserDir(const QString &shippedDir, const QString &userDir)
{
    QDir user(userDir);
    if (!user.mkpath(QStringLiteral(".")))
        return QStringLiteral("Cannot create the folder %1").arg(userDir);
    const QString listPath = user.filePath(QLatin1String(kSeededList));
    QSet<QString> seeded = readSeeded(listPath);
    const qsizetype before = seeded.size();
    QStringList failed;

    QDir shipped(shippedDir);
    QDirIterator it(shippedDir, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << shipped.relativeFilePath(it.next());
    files.sort();  // a stable list, whatever order the file system gives
    for (const QString &rel : files) {
        if (seeded.contains(rel))
            continue;  // placed before: the user's copy, changed or deleted, is theirs
        const QString to = user.filePath(rel);
        if (!QFileInfo::exists(to)) {
            if (!user.mkpath(QFileInfo(rel).path()) || !QFile::copy(shipped.filePath(rel), to)) {
                failed << rel;
                continue;
            }
            // Shipped files are read-only in the prefix; the user's copy must be writable.
            QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
        }
        seeded.insert(rel);
    }
    for (const char *folder : kFolders)
        user.mkpath(QLatin1String(folder));
    for (const char *name : kEmptyFiles) {
        QFile file(user.filePath(QLatin1String(name)));
        if (!file.exists() && !file.open(QIODevice::WriteOnly))
            failed << QLatin1String(name);
    }

    if (seeded.size() != before) {
        QStringList lines(seeded.begin(), seeded.end());
        lines.sort();
        QByteArray bytes = lines.join(QLatin1Char('\n')).toUtf8();
        bytes += '\n';
        try {
            writeFileAtomic(listPath, bytes);
        } catch (const IoError &) {
            failed << QLatin1String(kSeededList);
        }
    }
    if (!failed.isEmpty())
        return QStringLiteral("Cannot place %1 in %2").arg(failed.join(QStringLiteral(", ")), userDir);
    return {};
}

ProgramDirChoice chooseProgramDir(const QString &exeDir, const QString &shippedDir, const QString &userDir)
{
    if (holdsData(exeDir) && QFileInfo(exeDir).isWritable())
        return {exeDir, {}, {}};
    if (!QFileInfo(shippedDir).isDir())
        return {exeDir, {}, {}};  // neither installed nor a data folder: behave as before
    return {userDir, shippedDir, seedUserDir(shippedDir, userDir)};
}
}  // namespace tessaly
