/*
 * Tests for the core helpers: a rounding multiply-divide, Windows-1250 conversion with its
 * nearest-letter fallback, line splitting and CRLF joining, and whole-file reading and atomic
 * writing. Each test stands alone. The file tests work inside a TempDir and check IoError::text()
 * against fixed user-facing strings. They also check that a failed write keeps the old contents
 * and leaves no extra file behind.
 */
#include "platform/core/Cp1250.h"
#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "platform/core/LineFile.h"
#include "platform/core/MulDiv.h"
#include "support/FileAccess.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tessaly;

TEST(MulDiv, RoundsHalvesAwayFromZeroWith64BitProduct)
{
    struct Case { int a, b, c, want; };
    // Each row is a, b, c and the expected a*b/c rounded to nearest with halves away from zero:
    // 9000*960/25400 = 340.16 gives 340, 3*1/2 = 1.5 gives 2 and -3*1/2 gives -2. 2000000000*3
    // overflows int, so that row passes only if the product is taken in 64 bits. A zero divisor
    // and a quotient beyond int range both give -1.
    const Case cases[] = {
        {9000, 960, 25400, 340}, {8500, 960, 25400, 321}, {5000, 960, 25400, 189}, {5400, 960, 25400, 204},
        {1300, 960, 25400, 49},  {49, 25400, 960, 1296},  {-5, 25400, 960, -132},  {3, 1, 2, 2},
        {-3, 1, 2, -2},          {1, 1, 3, 0},            {2000000000, 3, 3, 2000000000}, {1, 1, 0, -1},
        {2000000000, 2, 1, -1},
    };
    // Streaming the operands names the failing row.
    for (const Case &t : cases)
        EXPECT_EQ(mulDiv(t.a, t.b, t.c), t.want) << t.a << " * " << t.b << " / " << t.c;
}

TEST(Cp1250, PolishLettersRoundTripAndUnmappableBecomeQuestionMarks)
{
    const QByteArray bytes("Za\xBF\xF3\xB3\xE6 \xA3\xF3\x64\x9F \x8C\xB9\xEA", 15);
    const QString text = fromCp1250(bytes);
    EXPECT_EQ(text, QString::fromUtf8("Zażółć Łódź Śąę"));
    // Encoding the decoded text gives back exactly the 15 input bytes, so the letters map both
    // ways.
    EXPECT_EQ(toCp1250(text), bytes);
    // A character with no byte in the code page becomes a single '?' in toCp1250, with no
    // nearest-letter substitute.
    EXPECT_EQ(toCp1250(QString::fromUtf8("a\u4e2db")), QByteArray("a?b"));
    // All 256 single bytes survive decode then encode, so even byte values without an assigned
    // letter decode to something that encodes back to the same byte.
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        EXPECT_EQ(toCp1250(fromCp1250(one)), one) << b;
    }
}

// Each character Windows-1250 lacks has the nearest one it holds, never '?'; the letters it
// holds stay as they are.
TEST(Cp1250, NearestLetterForWhatTheCodePageLacks)
{
    const std::pair<const char32_t, const char *> cases[] = {
        // Held: Polish, Czech, Hungarian, German and some Spanish letters.
        {U'é', "é"}, {U'ó', "ó"}, {U'ł', "ł"}, {U'Ż', "Ż"}, {U'ß', "ß"}, {U'đ', "đ"}, {U'ő', "ő"}, {U'ç', "ç"},
        {U'ü', "ü"}, {U'€', "€"}, {U'„', "„"},
        // Accents the code page lacks come off.
        {U'ñ', "n"}, {U'Ñ', "N"}, {U'ã', "a"}, {U'õ', "o"}, {U'à', "a"}, {U'è', "e"}, {U'ê', "e"}, {U'å', "a"},
        {U'Å', "A"}, {U'ï', "i"}, {U'ÿ', "y"}, {U'ș', "ş"}, {U'Ț', "Ţ"}, {U'ğ', "g"}, {U'ā', "a"}, {U'ė', "e"},
        {U'ų', "u"}, {U'ĳ', "ij"},
        // Of two accents, the one the code page holds with the letter stays.
        {U'ǘ', "ü"}, {U'ấ', "â"}, {U'ǿ', "o"},
        // Letters without a decomposition.
        {U'ø', "o"}, {U'Ø', "O"}, {U'æ', "ae"}, {U'Æ', "AE"}, {U'œ', "oe"}, {U'Œ', "OE"}, {U'þ', "th"}, {U'ð', "d"},
        {U'ħ', "h"}, {U'ı', "i"}, {U'ŋ', "n"}, {U'ə', "e"}, {U'ẞ', "SS"},
        // Compatibility forms and punctuation.
        {U'ﬁ', "fi"}, {U'Ａ', "A"}, {U'²', "2"}, {U'½', "1/2"}, {U'‐', "-"}, {U'−', "-"}, {U'′', "'"},
        {char32_t(0x1D400), "A"},  // mathematical bold A, outside the BMP
        // Nothing near: left out.
        {U'日', ""}, {U'☎', ""}, {char32_t(0x1F600), ""}, {char32_t(0x0301), ""},
    };
    for (const auto &[c, want] : cases) {
        const QString got = cp1250Nearest(c);
        // The code point is printed in hex to name the failing case.
        EXPECT_EQ(got, QString::fromUtf8(want)) << "U+" << std::hex << unsigned(c);
        // Results never use '?', the marker toCp1250 writes for what it cannot map.
        EXPECT_FALSE(got.contains(u'?'));
        EXPECT_EQ(fromCp1250(toCp1250(got)), got) << "U+" << std::hex << unsigned(c);  // storable as it is
    }
}

TEST(LineFile, AcceptsCrLfCrAndLfAndWritesCrLf)
{
    bool brk = false;
    // The three kinds of line end may be mixed in one input. brk reports whether the data ended
    // with a line break, so the unterminated "d" leaves it false.
    EXPECT_EQ(splitLines("a\r\nb\rc\nd", &brk), (QList<QByteArray>{"a", "b", "c", "d"}));
    EXPECT_FALSE(brk);
    // A final break ends the last line rather than starting another: the two CRLFs give "a" and
    // one empty line, not two empty ones.
    EXPECT_EQ(splitLines("a\r\n\r\n", &brk), (QList<QByteArray>{"a", ""}));
    EXPECT_TRUE(brk);
    // Empty input gives no lines at all, not one empty line.
    EXPECT_TRUE(splitLines("").isEmpty());
    // By default every line, the last included, gets CRLF; passing false leaves the last one
    // unterminated, the form that matches brk being false.
    EXPECT_EQ(joinLinesCrLf({"x", "y"}), QByteArray("x\r\ny\r\n"));
    EXPECT_EQ(joinLinesCrLf({"x", "y"}, false), QByteArray("x\r\ny"));
}

TEST(FileIo, AtomicWriteReplacesOrLeavesTheOldFileWhole)
{
    TempDir dir;
    const QString path = dir.file("baza.adb");
    writeFileAtomic(path, "first");
    EXPECT_EQ(readWholeFile(path), QByteArray("first"));
    // A second write replaces the whole contents.
    writeFileAtomic(path, "second");
    EXPECT_EQ(readWholeFile(path), QByteArray("second"));

    {
        // Root writes through permission bits unless it does without that privilege.
        const WithoutPermissionOverride asAnyUser;
        // Owner-read only, so the next write must be refused.
        QFile::setPermissions(path, QFile::ReadOwner);
        try {
            // The refused write must throw IoError with the access text, and the old contents must
            // survive, as checked below.
            writeFileAtomic(path, "third");
            FAIL() << "writing a read-only file must fail";
        } catch (const IoError &e) {
            EXPECT_EQ(e.text(), QStringLiteral("File access denied"));
        }
        EXPECT_EQ(readWholeFile(path), QByteArray("second"));
        // Write permission is restored so the remaining steps start from a writable file.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    // A path through a regular file fails for every user.
    try {
        // The parent of inner.adb is a regular file, so this is reported as a missing path, not as
        // denied access.
        writeFileAtomic(path + "/inner.adb", "x");
        FAIL() << "a path through a file must fail";
    } catch (const IoError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Path not found"));
    }
    EXPECT_EQ(readWholeFile(path), QByteArray("second"));
    dir.mkdir("adir");
    try {
        // A directory as the target gives the same text as a read-only file.
        writeFileAtomic(dir.file("adir"), "x");
        FAIL() << "writing over a directory must fail";
    } catch (const IoError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("File access denied"));
    }
    // QDir::Files skips adir, so the single entry counted is baza.adb itself.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary left behind
}

TEST(FileIo, ReadErrorsCarryTheUserFacingTexts)
{
    TempDir dir;
    try {
        readWholeFile(dir.file("missing.adb"));
        FAIL();
    } catch (const IoError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("File not found"));
    }
    // A code without a known text falls back to "I/O error" followed by the number.
    EXPECT_EQ(ioErrorText(77), QStringLiteral("I/O error 77"));
}
