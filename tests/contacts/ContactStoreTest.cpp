/*
 * Checks the contact store: the 357-byte record form of one contact, the order of keys, sorted
 * insertion, lookup and deletion by key, and loading and saving the record file. Lists are built
 * in two ways. InsertContactSorted keeps them sorted, and AppendContact adds records in any order.
 * File tests work in a TempDir, so each case starts from bytes written by hand with recordBytes.
 * File errors arrive as IoError exceptions, and the tests compare their text. The disk-full case
 * runs the save in a forked child, so the child's file size limit never applies to the test
 * process.
 */
#include "contacts/ContactList.h"
#include "platform/core/Cp1250.h"
#include "platform/core/IoError.h"
#include "support/TempDir.h"
#include "contacts/ContactFixtures.h"

#include <QFile>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tessaly;

namespace {
// Collects key texts in list order, so a test can compare a whole list's order with one
// QStringList.
QStringList keys(const ContactList &list)
{
    QStringList out;
    for (const ContactRecord &r : list.records())
        out << r.keyText();
    return out;
}

// Appends without sorting, so callers can build lists that are out of key order on purpose; each
// record has only its key field set.
ContactList listOf(const QStringList &keyTexts)
{
    ContactList l = CreateContactList();
    for (const QString &k : keyTexts)
        AppendContact(l, ContactRecord::fromTexts({k}));
    return l;
}

// Keys with letters outside ASCII, used where Polish order or Windows-1250 conversion matters.
const QString kZielinski = QString::fromUtf8("Zieliński");
const QString kLukasz = QString::fromUtf8("Łukasz");
}  // namespace

TEST(ContactRecord, RecordFormIsCutTo50Cp1250BytesWithZeroTails)
{
    // Sixty characters against a 50-byte field, so the record form must cut ten of them.
    const QString sixty = QString(60, QLatin1Char('x'));
    const ContactRecord r = ContactRecord::fromTexts(
        {kZielinski, QStringLiteral(" Dyrektor "), {}, {}, {}, {}, sixty});
    // Each field is one length byte plus 50 bytes, 7 × 51 = 357 bytes in all, which is why exactly
    // 357 bytes of r.bytes are compared.
    const QByteArray want = recordBytes({"Zieli\xF1ski", " Dyrektor ", "", "", "", "", QByteArray(50, 'x')});
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(r.bytes.data()), 357), want);
    EXPECT_EQ(r.keyText(), kZielinski);
    EXPECT_EQ(r.fieldText(1), QStringLiteral(" Dyrektor "));  // blanks are kept
    // Longer than the record form: kept exactly beside it.
    EXPECT_EQ(r.fieldText(6), sixty);
    // The record form keeps only the first 50 characters, while fieldText(6) above still returns
    // all 60 from the exact copy.
    EXPECT_EQ(r.recordText(6), QString(50, QLatin1Char('x')));
    // The name fits the record form, so no exact copy is kept for field 0.
    EXPECT_TRUE(r.exact[0].isNull());

    // A damaged length byte reads as a full field instead of running into the next one.
    QByteArray bad = recordBytes({"abc"}, 'q');
    // 200 is beyond the 50 data bytes of a field; the expected key is the 3 written letters plus
    // 47 fill bytes, 50 characters in all.
    bad[0] = char(200);
    EXPECT_EQ(ContactRecord::fromBytes(bad.constData()).keyText(), QStringLiteral("abc") + QString(47, 'q'));
}

TEST(ContactList, KeysSortInPolishAlphabeticalOrder)
{
    const QByteArray kZdzblo = "\x8F" "d" "\x9F" "b" "\xB3" "o";
    // Windows-1250 keys; the program's own alphabet must agree with the system's collation.
    struct Case { QByteArray a, b; int want; };
    // want is the sign of a compared with b; the pairs include lower case before upper case, a
    // prefix before its longer key, the empty key first, a space before a digit and a digit before
    // a letter.
    const Case cases[] = {
        {"Lech", "\xA3ukasz", -1},    {"Lukasz", "\xA3ukasz", -1}, {"\xA3ukasz", "Marek", -1},
        {"Olga", "\xD3scar", -1},     {"\xD3scar", "Pawe\xB3", -1}, {"Zenon", kZdzblo, -1},
        {kZdzblo, "\xAF" "aba", -1}, {"Ca\xB3" "a", "\xC6ma", -1}, {"adam", "Zenon", -1},
        {"adam", "Adam", -1},          {"Kowal", "Kowalski", -1},      {"Nowak", "Nowak", 0},
        {"", "a", -1},                 {"Nowak 2", "Nowak2", -1},      {"9", "a", -1},
    };
    for (const Case &c : cases) {
        // The hex output identifies a failing pair whose bytes would not print readably; the
        // reversed call checks that swapping the arguments flips the sign.
        EXPECT_EQ(compareContactKeys(c.a, c.b), c.want) << c.a.toHex().constData() << " " << c.b.toHex().constData();
        EXPECT_EQ(compareContactKeys(c.b, c.a), -c.want);
        const QString a = fromCp1250(c.a), b = fromCp1250(c.b);
        // Identical texts are checked only through compareContactKeys; the text comparison runs on
        // differing pairs, in both directions.
        if (c.a != c.b) {
            EXPECT_EQ(comparePolishAlphabet(a, b), c.want) << a.toStdString() << " " << b.toStdString();
            EXPECT_EQ(comparePolishAlphabet(b, a), -c.want);
        }
    }
}

TEST(ContactList, InsertSortedPlacesAfterSmallerAndEqualKeys)
{
    // at is the index where the returned record must sit in the list after insertion.
    struct Case { QStringList before; QString key; QStringList after; int at; };
    // In the last case, B B A B is first ordered stably to A B B B, and the new B then goes after
    // all equal keys, at index 4.
    const Case cases[] = {
        {{"Kowalski", kZielinski}, "Nowak", {"Kowalski", "Nowak", kZielinski}, 1},
        {{"Zenon"}, "adam", {"adam", "Zenon"}, 0},
        {{"Zenon"}, kLukasz, {kLukasz, "Zenon"}, 0},
        {{"Kowalski"}, "Kowal", {"Kowal", "Kowalski"}, 0},
        {{}, "Nowak", {"Nowak"}, 0},
        {{"Nowak", "Nowak"}, "Nowak", {"Nowak", "Nowak", "Nowak"}, 2},
        // A list out of order (a file written elsewhere, or in the byte order of earlier
        // versions) is put in order first, equal keys keeping their places.
        {{"b", "a"}, "a", {"a", "a", "b"}, 1},
        {{"Zenon", kLukasz, "Lech"}, "Marek", {"Lech", kLukasz, "Marek", "Zenon"}, 2},
        {{"B", "B", "A", "B"}, "B", {"A", "B", "B", "B", "B"}, 4},
    };
    for (const Case &c : cases) {
        ContactList l = listOf(c.before);
        const ContactRecord *r = InsertContactSorted(l, ContactRecord::fromTexts({c.key}));
        EXPECT_EQ(keys(l), c.after) << c.key.toStdString();
        EXPECT_EQ(r->keyText(), c.key);
        // Comparing addresses shows that the returned pointer refers to the record stored in the
        // list, not to a copy.
        EXPECT_EQ(&*std::next(l.records().begin(), c.at), r) << c.key.toStdString();
    }

    // Each entry added one by one goes to its place.
    ContactList polish = CreateContactList();
    // The insertion order differs from the expected order, so each insert must find its place
    // among names with and without Polish letters.
    for (const char *name : {"Łukasz", "Lech", "Źdźbło", "Óscar", "Olga"})
        InsertContactSorted(polish, ContactRecord::fromTexts({QString::fromUtf8(name)}));
    EXPECT_EQ(keys(polish), QString::fromUtf8("Lech Łukasz Olga Óscar Źdźbło").split(' '));

    // Among equal keys the newest goes last.
    ContactList l = listOf({"Kowalski", "Nowak", kZielinski});
    // The second field tells the new record apart from the existing Nowak with the same key.
    InsertContactSorted(l, ContactRecord::fromTexts({"Nowak", "second"}));
    auto it = std::next(l.records().begin(), 2);
    EXPECT_EQ(it->keyText(), "Nowak");
    EXPECT_EQ(it->fieldText(1), "second");
    // FindContact returns the first of equal keys, which is the older record with an empty field
    // 1.
    EXPECT_EQ(FindContact(l, "Nowak")->fieldText(1), "");
}

TEST(ContactList, KeysCompareInFullAndDeleteTakesTheFirstMatch)
{
    // Sixty characters, more than the 50 the record form holds, so the checks below can tell a
    // full-key match from a match on the cut form.
    const QString sixty = QStringLiteral("A") + QString(59, QLatin1Char('b'));
    ContactList l = CreateContactList();
    InsertContactSorted(l, ContactRecord::fromTexts({sixty}));
    // The whole name is the key, not what the record form holds of it.
    EXPECT_TRUE(ContactExists(l, sixty));
    EXPECT_FALSE(ContactExists(l, sixty.left(50)));
    EXPECT_NE(FindContact(l, sixty), nullptr);
    EXPECT_FALSE(ContactExists(l, sixty.toLower()));  // case matters
    EXPECT_FALSE(ContactExists(l, sixty + QString(200, u'b')));  // longer than any field keeps

    AppendContact(l, ContactRecord::fromTexts({"Nowak", "first"}));
    AppendContact(l, ContactRecord::fromTexts({"Nowak", "second"}));
    // The list now holds the long key, Nowak first and Nowak second; only the first Nowak is
    // removed, leaving two.
    DeleteContact(l, "Nowak");
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(FindContact(l, "Nowak")->fieldText(1), "second");
    DeleteContact(l, "Nowa");  // no such key: nothing happens
    EXPECT_EQ(l.size(), 2);

    ContactRecord *r = FindContact(l, "Nowak");
    // The contents are replaced in place, so the record keeps its position after the long key.
    ReplaceContact(*r, ContactRecord::fromTexts({"Nowak", "changed"}));
    EXPECT_EQ(keys(l), (QStringList{sixty, "Nowak"}));
    EXPECT_EQ(FindContact(l, "Nowak")->fieldText(1), "changed");
}

TEST(ContactFile, LoadsWholeRecordsAppendingAndIgnoringTheTail)
{
    TempDir dir;
    const QByteArray kowalski = recordBytes({"Kowalski", "Dyrektor", "22 111", "600", "k@x.pl", "d1", "d2"});
    const QByteArray nowak = recordBytes({"Nowak"});
    struct Case { const char *name; QByteArray bytes; QStringList want; };
    // 700 bytes is one record plus 343 bytes, too few for a second record, so the tail is ignored;
    // 356 bytes is one byte short of a record and gives none.
    const Case cases[] = {
        {"empty", {}, {}},
        {"700 bytes", kowalski + QByteArray(343, 'z'), {"Kowalski"}},
        {"two", kowalski + nowak, {"Kowalski", "Nowak"}},
        {"short", kowalski.left(356), {}},
    };
    for (const Case &c : cases) {
        dir.write("baza.adb", c.bytes);
        ContactList l = CreateContactList();
        LoadContactList(l, dir.file("baza.adb"));
        EXPECT_EQ(keys(l), c.want) << c.name;
    }

    dir.write("baza.adb", kowalski + nowak);
    // Loading into a list that already holds a record appends after it instead of replacing it.
    ContactList l = listOf({"Already"});
    LoadContactList(l, dir.file("baza.adb"));
    EXPECT_EQ(keys(l), (QStringList{"Already", "Kowalski", "Nowak"}));
    EXPECT_EQ(FindContact(l, "Kowalski")->fieldText(4), "k@x.pl");
}

TEST(ContactFile, SavesRecordsInListOrderAndKeepsUntouchedUnusedBytes)
{
    TempDir dir;
    const QString path = dir.file("bazaf.adb");
    // Saving an empty list still creates the file, with zero bytes.
    SaveContactList(CreateContactList(), path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(dir.read("bazaf.adb").size(), 0);

    // Non-zero fill in the unused field space shows that records loaded and saved unchanged keep
    // those bytes exactly.
    const QByteArray dirty1 = recordBytes({"Alfa", "x"}, '\x7F');
    const QByteArray dirty2 = recordBytes({"Beta"}, '\xFF');
    dir.write("bazaf.adb", dirty1 + dirty2);
    ContactList l = CreateContactList();
    LoadContactList(l, path);
    SaveContactList(l, path);
    EXPECT_EQ(dir.read("bazaf.adb"), dirty1 + dirty2);

    // An edited entry is written with zeros; a new one goes in its place in key order.
    ReplaceContact(*FindContact(l, "Beta"), ContactRecord::fromTexts({"Beta", "nowy"}));
    InsertContactSorted(l, ContactRecord::fromTexts({"Alfa2"}));
    SaveContactList(l, path);
    // Alfa2 goes between Alfa and Beta by key; the edited Beta and the new Alfa2 come out with
    // zero fill, while Alfa keeps its 0x7F fill.
    EXPECT_EQ(dir.read("bazaf.adb"), dirty1 + recordBytes({"Alfa2"}) + recordBytes({"Beta", "nowy"}));
}

TEST(ContactFile, FailuresCarryTheirTextAndLeaveTheOldFileWhole)
{
    TempDir dir;
    ContactList l = listOf({"Kowalski"});
    // On a failed load the list passed in must stay empty; the lambda returns the error text, or
    // "no error" when nothing was thrown.
    auto loadError = [&](const QString &path) {
        ContactList fresh = CreateContactList();
        try {
            LoadContactList(fresh, path);
        } catch (const IoError &e) {
            EXPECT_TRUE(fresh.isEmpty());
            return e.text();
        }
        return QString("no error");
    };
    auto saveError = [&](const QString &path) {
        try {
            SaveContactList(l, path);
        } catch (const IoError &e) {
            return e.text();
        }
        return QString("no error");
    };

    EXPECT_EQ(loadError(dir.file("baza.adb")), "File not found");
    // A directory where the file is expected gives an access error for both loading and saving,
    // and saving leaves the directory in place.
    dir.mkdir("dir.adb");
    EXPECT_EQ(loadError(dir.file("dir.adb")), "File access denied");
    EXPECT_EQ(saveError(dir.file("dir.adb")), "File access denied");
    EXPECT_TRUE(QFileInfo(dir.file("dir.adb")).isDir());
    // A plain file is used as a parent directory: the save must fail with some error and leave
    // that file's content unchanged.
    dir.write("plain", "x");
    EXPECT_NE(saveError(dir.file("plain/baza.adb")), "no error");
    EXPECT_EQ(dir.read("plain"), "x");
}

TEST(ContactFile, AFullDiskLeavesTheOldFileWhole)
{
    TempDir dir;
    const QByteArray old = recordBytes({"Stary"});
    dir.write("baza.adb", old);
    ContactList big = CreateContactList();
    // 100 records of 357 bytes are 35,700 bytes, far above the 1000-byte limit set in the child.
    for (int i = 0; i < 100; ++i)
        AppendContact(big, ContactRecord::fromTexts({QString::number(i)}));

    // A file size limit in a child process stands in for a full disk.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Ignoring SIGXFSZ makes an oversized write fail with an error instead of ending the
        // process, so the save can report it.
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &lim);
        try {
            SaveContactList(big, dir.file("baza.adb"));
        } catch (const IoError &e) {
            // _exit skips the child's atexit handlers and stdio flushing; status 0 means Disk full
            // was reported, 2 another IoError, 1 no error at all.
            _exit(e.text() == "Disk full" ? 0 : 2);
        }
        _exit(1);
    }
    int status = 0;
    // The parent waits for the child, then checks that the old 357-byte file is unchanged.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(dir.read("baza.adb"), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"baza.adb"});  // no temporary left
}
