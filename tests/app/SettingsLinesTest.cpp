#include "shell/settings/SettingsLines.h"

#include <gtest/gtest.h>

using namespace tessaly;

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
    const SettingsLines s = SettingsLines::fromBytes("x= ustawienia\r\nj\xeazyk=Polski\r\nw=\xa3\xf3\x64\x9f\r\n");
    EXPECT_EQ(s.value(3), QString::fromUtf8("Łódź"));
    EXPECT_EQ(s.name(2), QString::fromUtf8("język"));
}

TEST(SettingsLines, SavingChangesOnlyValuesAndKeepsEveryOtherByte)
{
    // Names, a fourth line with odd bytes, and a line without "=" survive; lines end in CR LF.
    SettingsLines s = SettingsLines::fromBytes("Opcje= stare\nJ\x81zyk=Polski\rSk\xf3ra=Blekit\r\n4. linia \x98\x01!\r\nbez znaku\n");
    s.setValue(1, QStringLiteral(" ustawienia"));
    s.setValue(2, QStringLiteral("English"));
    s.setValue(3, QString());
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
    EXPECT_EQ(s.namedValue(kLastStockName), QStringLiteral("Avery"));
    s.setNamedValue(kLastStockName, QString::fromUtf8("Plain Paper - A4 ó"));
    s.setNamedValue("inna", QStringLiteral("1"));
    EXPECT_EQ(s.toBytes(), QByteArray("papier=x\r\nJezyk=Polski\r\nSkora=Las\r\nobca linia\r\npapier=Plain Paper - A4 \xf3\r\ninna=1\r\n"));

    SettingsLines none = SettingsLines::fromBytes("a= ustawienia\r\nb=Polski\r\npapier=w trzeciej\r\n");
    EXPECT_TRUE(none.namedValue(kLastStockName).isNull());
    none.setNamedValue(kLastStockName, QStringLiteral("A"));
    EXPECT_EQ(none.toBytes(), "a= ustawienia\r\nb=Polski\r\npapier=w trzeciej\r\npapier=A\r\n");
    // A short file keeps its place for the three lines.
    SettingsLines shortFile = SettingsLines::fromBytes("a= ustawienia\r\n");
    shortFile.setNamedValue(kLastStockName, QStringLiteral("A"));
    EXPECT_EQ(shortFile.toBytes(), "a= ustawienia\r\n\r\n\r\npapier=A\r\n");
}
