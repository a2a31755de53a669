/*
 * Finds skins as sub-directories of one skin directory that hold an Options.dat, and applies one
 * by reading and parsing that file into a palette and a style sheet set on the whole application.
 * When the name is not a plain entry name, or the file is missing, too large, unreadable or not a
 * skin, the plain grey palette and an inert style sheet are applied instead. The asked-for name is
 * stored and skinChanged is emitted on both outcomes, so listeners learn the name even when the
 * look fell back to plain.
 */
#include "platform/skins/SkinEngine.h"

#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStyle>

namespace tessaly {
namespace {
const char *kOptionsFile = "Options.dat";
const char *kPlainStyleSheet = "QWidget#tessalyPlainLook {}";
}

SkinEngine::SkinEngine(QObject *parent) : QObject(parent) {}

QStringList SkinEngine::skinNames(QString *firstFound) const
{
    QStringList names;
    if (firstFound)
        firstFound->clear();
    if (dir_.isEmpty())
        return names;
    // Hidden and system directories are listed as well; the iterator does not recurse, so only
    // direct children of the skin directory are candidates.
    QDirIterator it(dir_, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        // A sub-directory counts only when it holds a regular file named Options.dat; firstFound
        // is taken in iteration order, before the sort below reorders the list.
        if (!QFileInfo(QDir(info.filePath()).filePath(QLatin1String(kOptionsFile))).isFile())
            continue;
        if (names.isEmpty() && firstFound)
            *firstFound = info.fileName();
        names << info.fileName();
    }
    // Sorting makes the returned order independent of the order in which the file system lists the
    // directories.
    names.sort(Qt::CaseInsensitive);
    return names;
}

bool SkinEngine::applySkin(const QString &name)
{
    // The name is stored before any check, so skinName() reports what was asked for even when the
    // plain look is applied.
    name_ = name;
    SkinData skin;
    bool ok = false;
    // Only a plain name inside the skin directory is looked up: a settings file or a typed
    // name can never make the program read a file somewhere else.
    if (isPlainEntryName(name) && !dir_.isEmpty()) {
        const QString file = QDir(QDir(dir_).filePath(name)).filePath(QLatin1String(kOptionsFile));
        const QFileInfo info(file);
        // The size is checked before reading, so an oversized file is never loaded; parseSkinFile
        // applies the same limit again to the bytes it is given.
        if (info.isFile() && info.size() <= kMaxSkinFileSize) {
            // readWholeFile reports failure by throwing IoError; a file that vanished or cannot be
            // read falls back to the plain look like any other failure.
            try {
                ok = parseSkinFile(readWholeFile(file), &skin);
            } catch (const IoError &) {
                ok = false;
            }
        }
    }
    if (!ok) {
        skinned_ = false;
        applyPlainLook();
        emit skinChanged(name_);
        return false;
    }
    skinned_ = true;
    if (qApp) {
        // The skin's entries are laid over the plain palette, so roles a skin leaves out keep the
        // plain colours and not the style's own.
        qApp->setPalette(skin.toPalette(plainPalette()));
        qApp->setStyleSheet(skin.styleSheet);
    }
    emit skinChanged(name_);
    return true;
}

QPalette SkinEngine::plainPalette()
{
    // Without an application object, a default-constructed palette serves as the base for the
    // colours set below.
    QPalette p = qApp ? qApp->style()->standardPalette() : QPalette();
    const QColor face(212, 208, 200);
    p.setColor(QPalette::Window, face);
    p.setColor(QPalette::Button, face);
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, face.lighter(108));
    p.setColor(QPalette::Mid, QColor(160, 157, 150));
    p.setColor(QPalette::Dark, QColor(128, 128, 128));
    p.setColor(QPalette::Shadow, QColor(64, 64, 64));
    p.setColor(QPalette::Highlight, QColor(10, 36, 106));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    p.setColor(QPalette::ToolTipText, Qt::black);
    // Only these three text roles get a disabled colour; the other disabled roles keep whatever
    // the base palette held.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
    return p;
}

void SkinEngine::applyPlainLook()
{
    // Without an application object there is no palette or style sheet to set.
    if (!qApp)
        return;
    qApp->setPalette(plainPalette());
    // Dropping the style sheet altogether would leave widgets styled by a skin with the skin's
    // colours; an inert sheet keeps the style-sheet machinery that restores them.
    qApp->setStyleSheet(QLatin1String(kPlainStyleSheet));
}
}  // namespace tessaly
