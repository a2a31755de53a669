#include "app/install/ProgramDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace tessaly;

namespace {
struct Layout {
    TempDir root;
    QString exe() const { return root.file("usr/bin"); }
    QString shipped() const { return root.file("usr/share/tessaly"); }
    QString user() const { return root.file("home/.local/share/tessaly"); }
    Layout()
    {
        root.mkdir("usr/bin");
        root.write("usr/share/tessaly/ustawienia.opt", " ustawienia=x\r\n");
        root.write("usr/share/tessaly/skins/Las/Options.dat", "[Palette]\n");
    }
};
}  // namespace

TEST(ProgramDir, ChoosesTheFolderThatCanServe)
{
    Layout l;
    // Installed: the user's folder, filled.
    ProgramDirChoice c = chooseProgramDir(l.exe(), l.shipped(), l.user());
    EXPECT_EQ(c.dir, l.user());
    EXPECT_EQ(c.seededFrom, l.shipped());
    EXPECT_TRUE(c.error.isEmpty()) << c.error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(l.root.file("home/.local/share/tessaly/skins/Las/Options.dat")));

    // The executable's folder holding data (a build folder, a portable copy) stays in use.
    l.root.write("usr/bin/ustawienia.opt", " ustawienia=x\r\n");
    c = chooseProgramDir(l.exe(), l.shipped(), l.user());
    EXPECT_EQ(c.dir, l.exe());
    EXPECT_TRUE(c.seededFrom.isEmpty());

    // Neither data beside the program nor an installed tree: the executable's folder, as before.
    Layout bare;
    QDir(bare.shipped()).removeRecursively();
    EXPECT_EQ(chooseProgramDir(bare.exe(), bare.shipped(), bare.user()).dir, bare.exe());
    EXPECT_FALSE(QFileInfo::exists(bare.user()));
}

TEST(ProgramDir, FilesTheUserHadBeforeTheFirstSeedingAreKept)
{
    // A folder left by an older copy, without the list of seeded files.
    Layout l;
    l.root.write("home/.local/share/tessaly/ustawienia.opt", "mine");
    EXPECT_TRUE(seedUserDir(l.shipped(), l.user()).isEmpty());
    EXPECT_EQ(l.root.read("home/.local/share/tessaly/ustawienia.opt"), "mine");
    const QByteArray list = l.root.read("home/.local/share/tessaly/.seeded");
    EXPECT_EQ(list, "skins/Las/Options.dat\nustawienia.opt\n");
    // Deleted after seeding: stays deleted.
    QFile::remove(l.root.file("home/.local/share/tessaly/ustawienia.opt"));
    EXPECT_TRUE(seedUserDir(l.shipped(), l.user()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(l.root.file("home/.local/share/tessaly/ustawienia.opt")));
}

TEST(ProgramDir, AFolderThatCannotBeMadeIsReported)
{
    Layout l;
    l.root.write("home/.local/share", "a file where the folder should be");
    const ProgramDirChoice c = chooseProgramDir(l.exe(), l.shipped(), l.user());
    EXPECT_EQ(c.dir, l.user());
    EXPECT_TRUE(c.error.contains(l.user())) << c.error.toStdString();
}
