/*
 * Runs the CMake asset-copy script as a child process between two temporary folders. The first
 * test checks that a second run refreshes program files but leaves files the user may change as
 * they are. The second checks that the expected folders and empty database files are created.
 */
#include "support/TempDir.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {
bool copyAssets(const TempDir &src, const TempDir &dst)
{
    QProcess p;
    p.start(QStringLiteral(TESSALY_CMAKE), {"-DSRC=" + src.path(), "-DDST=" + dst.path(), "-P",
                                            QStringLiteral(TESSALY_COPY_ASSETS)});
    // Passes only when the script finishes within 60 seconds, exits normally and returns code 0.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
}  // namespace

TEST(CopyAssets, RebuildsNeverOverwriteWhatTheUserChanges)
{
    TempDir src, dst;
    const char *userFiles[] = {"ustawienia.opt", "baza.adb", "bazaf.adb", "szablony/a/karta.wzz", "lng/Polski.lng",
                               "ust90x50.opt"};
    const char *programFiles[] = {"skins/Blekit/Options.dat", "pomoc/ogolne.rtf", "data/wzory/x.jpg"};
    for (const char *f : userFiles)
        src.write(f, "shipped");
    for (const char *f : programFiles)
        src.write(f, "shipped");
    ASSERT_TRUE(copyAssets(src, dst));
    for (const char *f : userFiles)
        EXPECT_EQ(dst.read(f), "shipped") << f;

    // The user changes everything; a new build ships new versions.
    for (const char *f : userFiles)
        dst.write(f, "mine");
    for (const char *f : programFiles) {
        dst.write(f, "mine");
        src.write(f, "shipped 2");
    }
    // The second run stands for a rebuild over a folder the user has changed.
    ASSERT_TRUE(copyAssets(src, dst));
    for (const char *f : userFiles)
        EXPECT_EQ(dst.read(f), "mine") << f;
    for (const char *f : programFiles)
        EXPECT_EQ(dst.read(f), "shipped 2") << f;
}

TEST(CopyAssets, CreatesTheFoldersAndContactFilesTheProgramExpects)
{
    TempDir src, dst;
    src.write("ustawienia.opt", "x");
    ASSERT_TRUE(copyAssets(src, dst));
    // Created although the source holds only ustawienia.opt.
    for (const char *d : {"lng", "skins", "pomoc", "szablony", "data", "clipart", "backgrounds"})
        EXPECT_TRUE(QFileInfo(dst.file(d)).isDir()) << d;
    for (const char *f : {"baza.adb", "bazaf.adb"}) {
        EXPECT_TRUE(QFileInfo(dst.file(f)).isFile()) << f;
        // The database files are made empty rather than copied.
        EXPECT_EQ(QFileInfo(dst.file(f)).size(), 0) << f;
    }
}
