/*
 * Tests the skin reader and the skin engine. parseSkinFile turns sectioned key=value text into
 * palette roles, named colours and a style sheet, with each @name in the sheet replaced by its
 * colour. SkinEngine lists the skin folders under a chosen directory and applies one to the
 * running application. Tests that change the application's look hold a PlainLookAfter, so the
 * plain look comes back however the test ends.
 */
#include "platform/skins/SkinEngine.h"
#include "platform/skins/SkinFile.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
// Line ends mix CRLF and LF, and one key has spaces around '='. Of the four Palette lines, only
// Window and Button give entries: Nonsense names no role, and Text holds no colour.
const QByteArray kSkin = "; test skin\r\n"
                         "[Palette]\r\n"
                         "Window = #102030\r\n"
                         "Button=#405060\n"
                         "Nonsense=#ffffff\n"
                         "Text=not-a-colour\n"
                         "[Colours]\n"
                         "panel=#aabbcc\n"
                         "panelText=#010203\n"
                         "[StyleSheet]\n"
                         "QWidget { background: @panel; color: @panelText; }\n";

// The destructor runs even when an ASSERT leaves the test early, so a skin applied by one test
// never carries into the next.
struct PlainLookAfter {
    ~PlainLookAfter() { SkinEngine::applyPlainLook(); }
};
}  // namespace

TEST(SkinFile, ReadsPaletteColoursAndStyleSheet)
{
    SkinData skin;
    ASSERT_TRUE(parseSkinFile(kSkin, &skin));
    const QPalette p = skin.toPalette(QPalette());
    EXPECT_EQ(p.color(QPalette::Window), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(p.color(QPalette::Button), QColor(0x40, 0x50, 0x60));
    EXPECT_EQ(skin.palette.size(), 2);  // the unknown role and the bad colour are passed over
    EXPECT_EQ(skin.styleSheet, "QWidget { background: #aabbcc; color: #010203; }");
}

TEST(SkinFile, RefusesWhatIsNotASkin)
{
    SkinData skin;
    QString why;
    // Each input must be refused: empty bytes, text with no section, a palette whose only entry is
    // not a # colour, one byte over kMaxSkinFileSize, and bytes that begin with a UTF-16
    // little-endian byte order mark.
    const QByteArray cases[] = {QByteArray(), QByteArray("just text\n"), QByteArray("[Palette]\nWindow=red\n"),
                                QByteArray(kMaxSkinFileSize + 1, 'x'), QByteArray("\xff\xfe\x00[\x00", 5)};
    for (const QByteArray &bytes : cases)
        EXPECT_FALSE(parseSkinFile(bytes, &skin, &why)) << bytes.left(20).toStdString();
}

TEST(SkinFile, PlainEntryNames)
{
    struct Case {
        const char *name;
        bool plain;
    } cases[] = {{"Blekit", true}, {"Moja skórka", true}, {"", false}, {".", false}, {"..", false},
                 {"../x", false}, {"a/b", false}, {"a\\b", false}, {"/etc", false}, {"C:x", false}, {"x..y", false}};
    // A plain name is a single path segment. Empty, '.', '..', any '/' or '\\', a drive-style
    // colon and even '..' inside a name are refused. Spaces and non-ASCII letters are allowed.
    for (const Case &c : cases)
        EXPECT_EQ(isPlainEntryName(QString::fromUtf8(c.name)), c.plain) << c.name;
}

TEST(SkinEngine, ListsSortedSkinDirectoriesHoldingOptions)
{
    TempDir dir;
    dir.write("skins/Zeta/Options.dat", kSkin);
    dir.write("skins/alfa/Options.dat", kSkin);
    dir.write("skins/Beta/Options.dat", kSkin);
    dir.mkdir("skins/Empty");
    dir.write("skins/loose.dat", kSkin);
    SkinEngine engine;
    engine.setSkinDirectory(dir.file("skins"));
    QString first;
    // Empty has no Options.dat and loose.dat is a file, so neither is listed. The order puts alfa
    // before Beta, so it ignores case.
    EXPECT_EQ(engine.skinNames(&first), QStringList({"alfa", "Beta", "Zeta"}));
    EXPECT_TRUE(QStringList({"alfa", "Beta", "Zeta"}).contains(first));

    // A directory that does not exist gives an empty list and also clears first.
    engine.setSkinDirectory(dir.file("missing"));
    EXPECT_TRUE(engine.skinNames(&first).isEmpty());
    EXPECT_TRUE(first.isEmpty());
}

TEST(SkinEngine, ApplyingRecoloursTheApplication)
{
    PlainLookAfter restore;
    TempDir dir;
    dir.write("skins/Night/Options.dat", kSkin);
    SkinEngine engine;
    engine.setSkinDirectory(dir.file("skins"));
    EXPECT_TRUE(engine.applySkin("Night"));
    EXPECT_TRUE(engine.isSkinned());
    EXPECT_EQ(engine.skinName(), "Night");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
    EXPECT_TRUE(qApp->styleSheet().contains("#aabbcc"));

    // A name that names no skin: the engine holds it, the windows go back to the plain look.
    EXPECT_FALSE(engine.applySkin("Nowhere"));
    EXPECT_FALSE(engine.isSkinned());
    EXPECT_EQ(engine.skinName(), "Nowhere");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(212, 208, 200));
    EXPECT_FALSE(qApp->styleSheet().contains("#aabbcc"));
}

TEST(SkinEngine, NamesReachingOutsideTheSkinDirectorySelectNothing)
{
    PlainLookAfter restore;
    TempDir dir;
    // A perfectly good skin one level up, and one in a sibling folder.
    dir.write("Options.dat", kSkin);
    dir.write("other/Options.dat", kSkin);
    dir.mkdir("skins");
    SkinEngine engine;
    engine.setSkinDirectory(dir.file("skins"));
    // Joined to the skin directory, each name would reach a folder holding Options.dat, or the
    // skin folder itself. The names use '..' with '/' or '\\', an absolute path, or '.'.
    for (const QString &name : {QStringLiteral(".."), QStringLiteral("../other"), dir.file("other"),
                                QStringLiteral("..\\other"), QStringLiteral(".")}) {
        EXPECT_FALSE(engine.applySkin(name)) << name.toStdString();
        EXPECT_FALSE(qApp->styleSheet().contains("#aabbcc"));
    }
}

TEST(SkinEngine, ShippedSkinsAllLoad)
{
    PlainLookAfter restore;
    SkinEngine engine;
    // Uses the skins in the source tree, so a newly added skin is checked too.
    engine.setSkinDirectory(QStringLiteral(TESSALY_SOURCE_DIR "/assets/skins"));
    const QStringList names = engine.skinNames();
    EXPECT_GE(names.size(), 3);
    for (const QString &name : names) {
        EXPECT_TRUE(engine.applySkin(name)) << name.toStdString();
        EXPECT_FALSE(qApp->styleSheet().contains('@')) << name.toStdString();  // every colour name known
    }
}
