/*
 * Tests IniFile, which reads INI bytes as Windows-1250 text following the lookup rules of the
 * Windows profile functions, and writes edits back while keeping every byte it did not touch.
 * fromBytes builds the object, and sectionNames, keys and value read it. setValue edits it in
 * place, after which toBytes gives the new file and isModified is set. value returns an
 * optional-like result that is empty when the section or key is absent.
 */
#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

using namespace tessaly;

TEST(IniFile, LooksUpSectionsAndKeysLikeTheProfileFunctions)
{
    // The input mixes CRLF, LF and a bare CR. It holds a comment line, a line without '=', a
    // section name padded with spaces, and a second section spelled form1 after MainForm.
    const IniFile ini = IniFile::fromBytes(
        "; comment=not a key\r\n"
        "[Form1]\r\n"
        "  sBitBtn3  =  Tekst  \r\n"
        "SBITBTN3=second\r\n"
        "q1=\"  quoted  \"\r\n"
        "q2='single'\r\n"
        "q3=\"unbalanced'\r\n"
        "pl=\xa3\xf3\x64\x9f\r\n"
        "empty=\r\n"
        "no equals sign\r\n"
        "[ MainForm ]\n"
        "Printbutton=Drukuj...\r"
        "[form1]\r\n"
        "late=x");
    // Names come back in file order as written, duplicates included; only the padding around
    // MainForm is removed.
    EXPECT_EQ(ini.sectionNames(), QStringList({"Form1", "MainForm", "form1"}));
    // The section is found without regard to case, and only its first occurrence counts. Keys keep
    // their spelling and duplicates; the comment and the line without '=' are not keys.
    EXPECT_EQ(ini.keys("FORM1"), QStringList({"sBitBtn3", "SBITBTN3", "q1", "q2", "q3", "pl", "empty"}));
    // Spaces around both key and value are trimmed, and keys match without regard to case.
    EXPECT_EQ(ini.value("form1", "sbitbtn3"), "Tekst");  // the first of two equal keys
    // Matching double quotes are removed, keeping the spaces inside them.
    EXPECT_EQ(ini.value("Form1", "q1"), "  quoted  ");
    EXPECT_EQ(ini.value("Form1", "q2"), "single");
    // Quotes of two different kinds are not a pair, so both stay.
    EXPECT_EQ(ini.value("Form1", "q3"), "\"unbalanced'");
    // Value bytes are decoded as Windows-1250.
    EXPECT_EQ(ini.value("Form1", "pl"), QString::fromUtf8("Łódź"));
    // An empty value is present but empty, unlike a key that is missing.
    EXPECT_EQ(ini.value("Form1", "empty"), "");
    EXPECT_FALSE(ini.value("Form1", "late"));  // only the first section of a name counts
    EXPECT_FALSE(ini.value("Form1", "no equals sign"));
    // Both section and key match without regard to case, even for a section that ends with a bare
    // CR.
    EXPECT_EQ(ini.value("mainform", "PrintButton"), "Drukuj...");
    EXPECT_FALSE(ini.value("Nothing", "x"));
}

TEST(IniFile, ValuesAreCutAt2047Characters)
{
    const QByteArray longValue(5000, 'a');
    const IniFile ini = IniFile::fromBytes("[s]\r\nk=" + longValue + "\r\nq=\"" + longValue + "\"\r\n");
    EXPECT_EQ(ini.value("s", "k")->size(), 2047);
    // The quoted line holds 5002 characters with its quotes, and its value too comes back at 2047.
    EXPECT_EQ(ini.value("s", "q")->size(), 2047);
}

TEST(IniFile, LargeFilesKeepEveryKey)
{
    // Far more than 16,384 characters of key names in one section and of section names.
    QByteArray bytes;
    for (int s = 0; s < 800; ++s) {
        bytes += "[Section_with_a_long_name_" + QByteArray::number(s) + "]\r\n";
        if (s == 0)
            for (int k = 0; k < 3000; ++k)
                bytes += "Key_with_a_rather_long_name_" + QByteArray::number(k) + "=v\r\n";
    }
    const IniFile ini = IniFile::fromBytes(bytes);
    // No list is cut short: all 800 names are there, and the last of the 3000 keys still resolves.
    EXPECT_EQ(ini.sectionNames().size(), 800);
    EXPECT_EQ(ini.keys("Section_with_a_long_name_0").size(), 3000);
    EXPECT_EQ(ini.value("Section_with_a_long_name_0", "Key_with_a_rather_long_name_2999"), "v");
}

TEST(IniFile, WritingKeepsEveryOtherByte)
{
    const QByteArray original =
        "; Polish texts\n"
        "[Form1]\r\n"
        "sBitBtn3=Tekst\r\n"
        "sBitBtn3=Duplicate stays\r\n"
        "\r\n"
        "[Unknown]\r\n"
        "odd line without equals\r\n"
        "x = 1\r\n"
        "\r\n"
        "\r\n"
        "[MainForm]\n"
        "Printbutton=Drukuj...";
    IniFile ini = IniFile::fromBytes(original);
    // Unedited, toBytes gives the input byte for byte, including the LF-only lines and the missing
    // final break.
    EXPECT_EQ(ini.toBytes(), original);
    // A new key goes after the last key line of its section and before the blank line that
    // follows. The section is found without regard to case, and ż is stored as its Windows-1250
    // byte.
    ini.setValue("form1", "sBitBtn4", QString::fromUtf8("Figury ż"));
    // Leading or trailing spaces make the value be written in double quotes, so reading keeps
    // them.
    ini.setValue("Unknown", "y", "  padded ");
    // Before appending after MainForm's unterminated last line, that line is first ended with
    // CRLF.
    ini.setValue("MainForm", "SaveButton2", "Zapisz");
    // An unknown section is appended at the end of the file. A value that itself starts and ends
    // with quotes is wrapped in double quotes, so reading does not strip its own.
    ini.setValue("Form2", "sBitBtn1", "'quoted'");
    // Line breaks inside a value become a single space, keeping the entry on one line.
    ini.setValue("Form2", "multi", "two\r\nlines");
    // Replacement matches without regard to case, changes only the first of the duplicate keys and
    // keeps the key spelling found in the file.
    ini.setValue("FORM1", "SBITBTN3", "Replaced");
    EXPECT_EQ(ini.toBytes(),
              QByteArray("; Polish texts\n"
                         "[Form1]\r\n"
                         "sBitBtn3=Replaced\r\n"
                         "sBitBtn3=Duplicate stays\r\n"
                         "sBitBtn4=Figury \xbf\r\n"
                         "\r\n"
                         "[Unknown]\r\n"
                         "odd line without equals\r\n"
                         "x = 1\r\n"
                         "y=\"  padded \"\r\n"
                         "\r\n"
                         "\r\n"
                         "[MainForm]\n"
                         "Printbutton=Drukuj...\r\n"
                         "SaveButton2=Zapisz\r\n"
                         "[Form2]\r\n"
                         "sBitBtn1=\"'quoted'\"\r\n"
                         "multi=two lines\r\n"));
    // What was written reads back as it was given.
    const IniFile again = IniFile::fromBytes(ini.toBytes());
    EXPECT_EQ(again.value("Unknown", "y"), "  padded ");
    EXPECT_EQ(again.value("Form2", "sBitBtn1"), "'quoted'");
    // Any setValue sets the modified flag.
    EXPECT_TRUE(ini.isModified());
}

TEST(IniFile, AnEmptyFileGetsItsFirstSection)
{
    IniFile ini;
    ini.setValue("spls", "Label1", "2.1");
    ini.setValue("spls", "Label1hint", "");
    // In a file with no content, the first header gets no blank line before it, and an empty value
    // is written as the key and '=' with nothing after.
    EXPECT_EQ(ini.toBytes(), QByteArray("[spls]\r\nLabel1=2.1\r\nLabel1hint=\r\n"));
}
