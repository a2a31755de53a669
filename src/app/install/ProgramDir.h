#pragma once
#include <QString>
#include <QStringList>

namespace tessaly {
// Where the program keeps its data. A build folder or a portable copy keeps its data beside the
// executable; an installed copy lives read-only under a prefix, so each user gets a folder of
// their own, filled from the shipped data.
struct ProgramDirChoice {
    QString dir;        // the program directory to use
    QString seededFrom; // the shipped data it was filled from; empty when the executable's folder is used
    QString error;      // why seeding fell short (the program still starts)
};

// Name of the list of files already placed in a per-user folder, kept inside that folder.
inline constexpr const char *kSeededList = ".seeded";

// exeDir: the executable's folder. shippedDir: the installed data (prefix/share/tessaly).
// userDir: the per-user folder to fill when the executable's folder cannot serve.
ProgramDirChoice chooseProgramDir(const QString &exeDir, const QString &shippedDir, const QString &userDir);

// Copies into userDir every shipped file that was never placed there before and records it.
// Files already present are left as they are (the user may have changed them); a file on the list
// that the user deleted stays deleted. Also creates the folders and empty contact files the program
// expects. Returns an error text, empty on success.
QString seedUserDir(const QString &shippedDir, const QString &userDir);

// The per-user folder: the XDG data folder + "tessaly".
QString defaultUserDir();
// The installed data folder relative to the executable's folder.
QString defaultShippedDir(const QString &exeDir);
}  // namespace tessaly
