#include "shell/settings/FileFolders.h"
#include "shell/settings/SettingsLines.h"
#include "support/FileAccess.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tessaly;

// Lines count from 1, with kLanguageLine the second and kSkinLine the third. CR, LF and CR LF each
// end a line, so the trailing "\r\r" in the third case makes an empty fourth line. A value is
// everything after the first '=', so "c=x=y" gives "x=y" and "==" gives "=". A missing line reads
// as empty.
TEST(SettingsLines, ReadsEveryLineEndAndTheValueAfterTheFirstEquals)
{
    struct Case {
        QByteArray bytes;
        int count;
        const char *language, *skin;
    } cases[] = {
        {"a= ustawienia\r\nb=Polski\r\nc=Blekit\r\n", 3, "Polski", "Blekit"},
        {"a= ustawienia\nb=English\nc=Grafit", 3, "English", "Grafit"},
        {"a= ustawienia\rb=English\rc=x=y\r\r", 4, "English", "x=y"},
        {"a\r\n=\r\n==\r\n", 3, "", "="},
        {"", 0, "", ""},
        {"jedna=linia", 1, "", ""},
    };
    for (const Case &c : cases) {
        const SettingsLines s = SettingsLines::fromBytes(c.bytes);
        EXPECT_EQ(s.count(), c.count) << c.bytes.toStdString();
        EXPECT_EQ(s.value(SettingsLines::kLanguageLine), QString::fromLatin1(c.language)) << c.bytes.toStdString();
        EXPECT_EQ(s.value(SettingsLines::kSkinLine), QString::fromLatin1(c.skin)) << c.bytes.toStdString();
    }
}

TEST(SettingsLines, ValuesAreWindows1250)
{
    // The expected strings are the Windows-1250 reading of these bytes, for a value and for a name
    // alike.
    const SettingsLines s = SettingsLines::fromBytes("x= ustawienia\r\nj\xeazyk=Polski\r\nw=\xa3\xf3\x64\x9f\r\n");
    EXPECT_EQ(s.value(3), QString::fromUtf8("Łódź"));
    EXPECT_EQ(s.name(2), QString::fromUtf8("język"));
}

TEST(SettingsLines, SavingChangesOnlyValuesAndKeepsEveryOtherByte)
{
    // Names, a fourth line with odd bytes, and a line without "=" survive; lines end in CR LF.
    SettingsLines s = SettingsLines::fromBytes("Opcje= stare\nJ\x81zyk=Polski\rSk\xf3ra=Blekit\r\n4. linia \x98\x01!\r\nbez znaku\n");
    // setValue replaces only what follows the first '='. The leading space of " ustawienia" is
    // kept, and an empty QString leaves the name and its '=' behind.
    s.setValue(1, QStringLiteral(" ustawienia"));
    s.setValue(2, QStringLiteral("English"));
    s.setValue(3, QString());
    // Name bytes pass through unchanged, and every LF or lone CR from the source comes out as CR
    // LF.
    EXPECT_EQ(s.toBytes(), QByteArray("Opcje= ustawienia\r\nJ\x81zyk=English\r\nSk\xf3ra=\r\n4. linia \x98\x01!\r\nbez znaku\r\n"));
    s.setValue(5, QStringLiteral("v"));
    EXPECT_EQ(s.rawLines().at(4), "bez znaku=v");
}

TEST(SettingsLines, MissingLinesAreAddedWithDefaultsOnlyWhenAbsent)
{
    SettingsLines s = SettingsLines::fromBytes("a= ustawienia\r\n");
    s.ensureLine(1, "x", "never");
    s.ensureLine(2, "jezyk", QStringLiteral("Polski"));
    s.ensureLine(3, "wyglad", QStringLiteral("Blekit"));
    EXPECT_EQ(s.toBytes(), "a= ustawienia\r\njezyk=Polski\r\nwyglad=Blekit\r\n");
}

TEST(SettingsLines, HugeLinesAreTakenWhole)
{
    const QByteArray value(100000, 'x');
    const SettingsLines s = SettingsLines::fromBytes("a=" + value + "\r\nb=" + value + "\r\nc=" + value);
    ASSERT_EQ(s.count(), 3);
    EXPECT_EQ(s.value(3).size(), 100000);
}

TEST(SettingsLines, NamedLinesLiveAfterTheThirdAndLeaveTheFirstThreeAlone)
{
    // A first-three line of the same name is not the named line; the named one is found among
    // other lines of the program's and rewritten in place, or added at the end.
    SettingsLines s = SettingsLines::fromBytes("papier=x\nJezyk=Polski\rSkora=Las\r\nobca linia\r\npapier=Avery\r\n");
    EXPECT_EQ(s.keyedValue(kLastStockName), QStringLiteral("Avery"));
    // A present key is rewritten in place with its value in Windows-1250, so ó becomes the single
    // byte \xf3. An absent key, like "inna", is appended after the last line.
    s.setKeyedValue(kLastStockName, QString::fromUtf8("Plain Paper - A4 ó"));
    s.setKeyedValue("inna", QStringLiteral("1"));
    EXPECT_EQ(s.toBytes(), QByteArray("papier=x\r\nJezyk=Polski\r\nSkora=Las\r\nobca linia\r\npapier=Plain Paper - A4 \xf3\r\ninna=1\r\n"));

    SettingsLines none = SettingsLines::fromBytes("a= ustawienia\r\nb=Polski\r\npapier=w trzeciej\r\n");
    EXPECT_TRUE(none.keyedValue(kLastStockName).isNull());
    none.setKeyedValue(kLastStockName, QStringLiteral("A"));
    EXPECT_EQ(none.toBytes(), "a= ustawienia\r\nb=Polski\r\npapier=w trzeciej\r\npapier=A\r\n");
    // A short file keeps its place for the three lines.
    SettingsLines shortFile = SettingsLines::fromBytes("a= ustawienia\r\n");
    shortFile.setKeyedValue(kLastStockName, QStringLiteral("A"));
    EXPECT_EQ(shortFile.toBytes(), "a= ustawienia\r\n\r\n\r\npapier=A\r\n");
}

TEST(SettingsLines, KeyedLinesAreFoundByKeyAmongOtherLinesAfterTheThird)
{
    // Lines 1 to 3 never count, whatever their names; a key must be followed by "=".
    SettingsLines s = SettingsLines::fromBytes(
        "folder_a=x\r\njezyk=Polski\r\nwyglad=Blekit\r\nostatni=arkusz\r\nfolder_ab=1\r\nfolder_a=C:\\a=b\r\nfolder_a=2\r\n");
    // The first line after the third whose name equals the key and is followed by '=' wins.
    // "folder_ab" does not match, and "C:\\a=b" keeps its later '='.
    EXPECT_EQ(s.keyedValue("folder_a"), "C:\\a=b");
    EXPECT_TRUE(s.keyedValue("wyglad").isNull());
    EXPECT_TRUE(s.keyedValue("folder").isNull());
    // Only that first match is rewritten; the later "folder_a=2" stays as it was.
    s.setKeyedValue("folder_a", QString::fromUtf8("/home/łucja"));
    s.setKeyedValue("nowy", "v");
    EXPECT_EQ(s.toBytes(), "folder_a=x\r\njezyk=Polski\r\nwyglad=Blekit\r\nostatni=arkusz\r\nfolder_ab=1\r\n"
                           "folder_a=/home/\xb3ucja\r\nfolder_a=2\r\nnowy=v\r\n");

    // A short file keeps the places of the language and skin lines free.
    SettingsLines shortFile = SettingsLines::fromBytes("a= ustawienia\r\n");
    shortFile.setKeyedValue("k", "v");
    EXPECT_EQ(shortFile.toBytes(), "a= ustawienia\r\n\r\n\r\nk=v\r\n");
}

TEST(FileFolders, RemembersTheFolderOfEachKindAndKeepsItInTheSettingsFile)
{
    TempDir dir;
    const QByteArray start = "Tessaly= ustawienia\r\njezyk=Polski\r\nwyglad=Blekit\r\ninna=linia\r\n";
    dir.write("ustawienia.opt", start);
    dir.mkdir("szablony");
    dir.mkdir("moje");
    SettingsLines lines = SettingsLines::fromBytes(dir.read("ustawienia.opt"));
    // FileFolders edits the given lines and writes them to the given path whenever a remembered
    // folder changes.
    FileFolders folders(lines, dir.file("ustawienia.opt"));
    const QString first = dir.file("szablony");

    // With nothing remembered, the caller's own first folder comes back.
    EXPECT_EQ(folders.startFolder(FolderKind::Templates, first), first);
    // The folder of the chosen file is stored, not the file itself. For Templates it goes under
    // "folder_szablonow", appended after the last line.
    folders.remember(FolderKind::Templates, dir.file("moje/karta.wzz"), first);
    EXPECT_EQ(folders.startFolder(FolderKind::Templates, first), dir.file("moje"));
    EXPECT_EQ(folders.startFolder(FolderKind::Pictures, dir.file("clipart")), dir.file("clipart"));
    EXPECT_EQ(dir.read("ustawienia.opt"), start + "folder_szablonow=" + dir.file("moje").toUtf8() + "\r\n");

    // Back in the caller's own first folder: forgotten, so each caller starts in its own again.
    folders.remember(FolderKind::Templates, dir.file("szablony/karta.wzz"), first);
    // A file inside the first folder clears the entry to an empty value; the line itself stays.
    EXPECT_EQ(folders.startFolder(FolderKind::Templates, first), first);
    EXPECT_EQ(dir.read("ustawienia.opt"), start + "folder_szablonow=\r\n");

    // A folder that is gone gives way to the first folder; a cancelled dialog changes nothing.
    folders.remember(FolderKind::Exports, dir.file("znikniety/strona.pdf"), QString());
    // The folder of that file does not exist, so the first folder is returned, here empty.
    EXPECT_EQ(folders.startFolder(FolderKind::Exports, QString()), QString());
    folders.remember(FolderKind::Contacts, dir.file("moje/a.vcf"), QString());
    // An empty path, as from a cancelled dialog, keeps the earlier "moje".
    folders.remember(FolderKind::Contacts, QString(), QString());
    EXPECT_EQ(folders.startFolder(FolderKind::Contacts, QString()), dir.file("moje"));

    // A name the 8-bit file cannot hold is remembered for the run only.
    const QString greek = dir.file(QString::fromUtf8("Φάκελος"));
    QDir().mkpath(greek);
    const QByteArray before = dir.read("ustawienia.opt");
    // Φάκελος cannot be written in the 8-bit file, so it is used for this run while the file's
    // bytes stay as they were.
    folders.remember(FolderKind::Pictures, greek + "/a.png", dir.file("clipart"));
    EXPECT_EQ(folders.startFolder(FolderKind::Pictures, dir.file("clipart")), greek);
    EXPECT_EQ(dir.read("ustawienia.opt"), before);
}

TEST(FileFolders, ASettingsFileThatCannotBeReadIsNotReplaced)
{
    TempDir dir;
    dir.write("ustawienia.opt", "Tessaly= ustawienia\r\njezyk=English\r\nwyglad=Grafit\r\n");
    // Write-only permission makes reading fail. The ASSERT below checks that the failure really
    // holds for the user running the test.
    QFile::setPermissions(dir.file("ustawienia.opt"), QFileDevice::WriteOwner);
    const WithoutPermissionOverride asAnyUser;
    ASSERT_FALSE(QFile(dir.file("ustawienia.opt")).open(QIODevice::ReadOnly)) << "the fault must hold for this user";
    // Writing these lines back would lose the file's language and skin lines.
    SettingsLines lines;  // as start-up leaves them when the file could not be read
    lines.ensureLine(1, "Tessaly", " ustawienia");
    FileFolders folders(lines, dir.file("ustawienia.opt"));
    dir.mkdir("moje");
    folders.remember(FolderKind::Contacts, dir.file("moje/a.vcf"), QString());
    EXPECT_EQ(folders.startFolder(FolderKind::Contacts, QString()), dir.file("moje"));
    QFile::setPermissions(dir.file("ustawienia.opt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(QFile(dir.file("ustawienia.opt")).open(QIODevice::ReadOnly));
    // Once readable again, the file still holds its first bytes, so no write replaced it.
    EXPECT_EQ(dir.read("ustawienia.opt"), "Tessaly= ustawienia\r\njezyk=English\r\nwyglad=Grafit\r\n");
}
