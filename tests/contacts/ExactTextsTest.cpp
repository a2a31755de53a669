/*
 * Checks that texts the 357-byte record form cannot hold survive. These include names and titles
 * in any script, decomposed accents and text longer than 50 characters, which are kept exactly in
 * a .adu file beside the .adb record file. Vcard and CSV data are built here from one table of
 * names, imported, reloaded as a restarted program would reload them, exported again, and every
 * field is compared with the NFC-normalized original. Other tests edit or damage the files by hand
 * and check three things: no record is ever lost, stale or unusable exact texts are reported
 * through ExactTextNotes or ImportReport, and sorting keeps each script's names together.
 */
#include "contacts/ExactTexts.h"
#include "contacts/exchange/ContactExchange.h"
#include "contacts/exchange/VCard.h"
#include "support/TempDir.h"
#include "contacts/ContactFixtures.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
// Names of many scripts with other fields of their own; each goes through every path a list's
// texts take and must come out exactly as it went in (composed).
struct Named {
    // what labels the entry in failure messages; name, title and email fill fields 0, 1 and 4.
    const char *what;
    QString name, title, email;
};

QString longName()
{
    // 120 characters, all of them Windows-1250 letters: too long for the record form only.
    QString s;
    // Each repetition adds 37 characters (37, 74, 111, 148), so the loop stops at 148 and the
    // result is cut to exactly 120.
    while (s.size() < 120)
        s += QString::fromUtf8("Brzęczyszczykiewicz-Szczebrzeszyńska ");
    return s.left(119) + u'x';
}

const std::vector<Named> &names()
{
    // Built once on the first call; tests index into it, so the order of the entries matters.
    static const std::vector<Named> table{
        {"Greek", QString::fromUtf8("Ελένη Παπαδοπούλου"), QString::fromUtf8("Διευθύντρια"), "eleni@example.gr"},
        {"Vietnamese", QString::fromUtf8("Nguyễn Thị Minh Khai"), QString::fromUtf8("Kế toán trưởng"), "khai@example.vn"},
        {"Cyrillic", QString::fromUtf8("Иван Петров"), QString::fromUtf8("Инженер"), "ivan@example.ru"},
        {"CJK", QString::fromUtf8("王小明"), QString::fromUtf8("市场经理"), "wang@example.cn"},
        {"Arabic", QString::fromUtf8("فاطمة الزهراء بنعلي"), QString::fromUtf8("مديرة التسويق"), "fatima@example.ma"},
        {"Hebrew", QString::fromUtf8("שרה לוי"), QString::fromUtf8("מנהלת פרויקטים"), "sarah@example.il"},
        {"120 characters", longName(), QString::fromUtf8("Kierowniczka"), "dluga@example.pl"},
        // Decomposed accents: kept composed, and found by either form.
        {"decomposed", QString::fromUtf8("Zoe\xcc\x88 Lefe\xcc\x80vre"), QString::fromUtf8("Re\xcc\x81gisseuse"), "zoe@example.fr"},
        {"emoji", QString::fromUtf8("Ola 🌸 Kowalska"), QString::fromUtf8("Kwiaciarka 💐"), "ola@example.pl"},
        {"Polish", QString::fromUtf8("Łukasz Żółć"), QString::fromUtf8("Prezes"), "lukasz@example.pl"},
        // Field 3 (telephone) stays empty for every entry.
        {"empty title", QString::fromUtf8("Anna Nowak"), QString(), "anna@example.pl"},
    };
    return table;
}

ContactTexts wanted(const Named &n)
{
    ContactTexts t;
    // Name and title are expected in composed (NFC) form; the other fields stay null, matching the
    // empty telephone and the unused fields.
    t[0] = n.name.normalized(QString::NormalizationForm_C);
    t[1] = n.title.normalized(QString::NormalizationForm_C);
    t[4] = n.email;
    return t;
}

QByteArray vcardOf(const std::vector<Named> &entries)
{
    QByteArray out;
    for (const Named &n : entries) {
        // vCard 3.0 with CRLF line ends; FN carries the name.
        out += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + n.name.toUtf8() + "\r\n";
        // The title line is left out when empty, so the empty title entry tests a missing TITLE
        // property rather than an empty one.
        if (!n.title.isEmpty())
            out += "TITLE:" + n.title.toUtf8() + "\r\n";
        out += "EMAIL:" + n.email.toUtf8() + "\r\nEND:VCARD\r\n";
    }
    return out;
}

QByteArray csvOf(const std::vector<Named> &entries)
{
    // Semicolon-separated with a header row; the empty third column is the telephone, written as
    // two adjacent separators.
    QByteArray out = "Nazwisko;Stanowisko;Telefon;Email\r\n";
    for (const Named &n : entries)
        out += n.name.toUtf8() + ';' + n.title.toUtf8() + ";;" + n.email.toUtf8() + "\r\n";
    return out;
}

// The entries in list order, found by name in the wanted table.
void expectAll(const std::vector<ContactTexts> &got, const char *where)
{
    // Entries are matched by name rather than position because the list sorts them; ASSERT returns
    // from this void helper at the first missing entry.
    ASSERT_EQ(got.size(), names().size()) << where;
    for (const Named &n : names()) {
        const ContactTexts want = wanted(n);
        const auto it = std::find_if(got.begin(), got.end(), [&](const ContactTexts &t) { return t[0] == want[0]; });
        ASSERT_NE(it, got.end()) << where << ": " << n.what;
        // All seven fields are compared, so an unexpected text in an unused field also fails.
        for (size_t f = 0; f < 7; ++f)
            EXPECT_EQ((*it)[f], want[f]) << where << ": " << n.what << " field " << f + 1;
    }
}

ContactList loaded(const QString &path, ExactTextNotes *notes = nullptr)
{
    // Starts from an empty list; notes may be null when the caller does not inspect them.
    ContactList list;
    LoadContactList(list, path, notes);
    return list;
}
}  // namespace

TEST(ExactTexts, NamesOfEveryScriptSurviveImportRestartAndExport)
{
    // Each format runs in its own TempDir, so the two passes share no files.
    for (const char *format : {"vcf", "csv"}) {
        SCOPED_TRACE(format);
        TempDir dir;
        const QString source = dir.file(QStringLiteral("source.") + QLatin1String(format));
        dir.write(QFileInfo(source).fileName(), QByteArrayView(format) == "vcf" ? vcardOf(names()) : csvOf(names()));
        ContactList list;
        // Importing saves the list to baza.adb, which the restart step below reloads.
        const ImportReport report = importContacts(list, readExchangeEntries(source, ContactKind::Person), dir.file("baza.adb"));
        EXPECT_EQ(report.added, int(names().size()));
        // Empty changed, cut and exactNotWritten mean that no letter was replaced, no text was
        // shortened and the side file was written.
        EXPECT_TRUE(report.changed.empty() && report.cut.empty() && report.exactNotWritten.isEmpty());
        expectAll(contactTextsOf(list), "imported");
        // names()[7] is the decomposed entry; reordering the table would change what this looks
        // up.
        const Named &decomposed = names()[7];
        EXPECT_NE(FindContact(list, decomposed.name), nullptr);
        // Lookups by the decomposed name and by the composed name reach the same record.
        EXPECT_EQ(FindContact(list, decomposed.name), FindContact(list, wanted(decomposed)[0]));

        // The record form holds a sensible entry for readers that know only it.
        for (const ContactRecord &r : list.records())
            EXPECT_FALSE(r.recordText(0).trimmed().isEmpty()) << r.keyText().toStdString();
        // The three ideographs have no Windows-1250 form, and each becomes a question mark in the
        // record form.
        EXPECT_EQ(FindContact(list, QString::fromUtf8("王小明"))->recordText(0), "???");
        // Letters that fit are still cut to the 50-character record field.
        EXPECT_EQ(FindContact(list, longName())->recordText(0), longName().left(50));
        // All of its letters fit the record form, so no exact text is kept.
        EXPECT_TRUE(FindContact(list, QString::fromUtf8("Łukasz Żółć"))->exact[0].isNull());

        // A new program on the same folder.
        ExactTextNotes notes;
        // A fresh load with notes reports any exact text that could not be matched to its record.
        const ContactList again = loaded(dir.file("baza.adb"), &notes);
        EXPECT_TRUE(notes.empty()) << exactTextNoteLines(notes).join('\n').toStdString();
        // Comparing whole text vectors checks the order as well as the content.
        EXPECT_EQ(contactTextsOf(again), contactTextsOf(list));  // the same order too

        // Exported from the restarted program and read back.
        for (const char *out : {"out.vcf", "out.csv"}) {
            // Both export formats are written from the reloaded list, so they depend only on what
            // the files kept.
            writeExchangeFile(again, ContactKind::Person, dir.file(out));
            expectAll(readExchangeFile(dir.file(out), ContactKind::Person), out);
        }
    }
}

TEST(ExactTexts, EveryCardOfTheWorldCorpusIsKept)
{
    // The path is absolute and lies outside the tests; the test stops with an assertion when the
    // file cannot be opened.
    const QString world = QStringLiteral("/work/shared/corpus/contacts/world.vcf");
    QFile f(world);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the corpus file is missing";
    // The cards are also read directly, as the reference for what each field must become after
    // import and reload.
    const std::vector<ContactTexts> cards = readVCards(f.readAll(), ContactKind::Person);
    ASSERT_GT(cards.size(), 5u);
    TempDir dir;
    ContactList list;
    const ImportReport r = importContacts(list, readExchangeEntries(world, ContactKind::Person), dir.file("baza.adb"));
    EXPECT_TRUE(r.changed.empty());
    ContactList again = loaded(dir.file("baza.adb"));
    int found = 0;
    for (const ContactTexts &card : cards) {
        // Cards with a blank name are skipped, since nothing can be looked up by such a key.
        if (card[0].trimmed().isEmpty())
            continue;
        const ContactRecord *record = FindContact(again, card[0]);
        ASSERT_NE(record, nullptr) << card[0].toStdString();
        ++found;
        for (int field = 0; field < ContactRecord::kFieldCount; ++field) {
            QString want = card[size_t(field)].normalized(QString::NormalizationForm_C);
            // Texts longer than kMaxTextChars are expected in whatever form exactContactText gives
            // them.
            if (want.size() > ContactRecord::kMaxTextChars)
                want = exactContactText(want);
            EXPECT_EQ(record->fieldText(field), want) << card[0].toStdString() << " field " << field + 1;
        }
    }
    // Every card found must have been counted as either newly added or already existing.
    EXPECT_EQ(found, r.added + int(r.existing.size()));
}

TEST(ExactTexts, AWindows1250ListWritesTheSameBytesAsBefore)
{
    // Polish names that fit: the record file is what it always was, and nothing lies beside it.
    TempDir dir;
    // Every name fits Windows-1250 within 50 bytes; the 50-character x name sits exactly at the
    // limit.
    const QStringList polish{QString::fromUtf8("Łukasz Żółć"), QString::fromUtf8("Źdźbło Ślęzak"), QStringLiteral("Adam"),
                             QString(50, u'x')};
    ContactList list;
    for (const QString &n : polish)
        InsertContactSorted(list, ContactRecord::fromTexts({n, QString::fromUtf8("ul. Długa 5")}));
    SaveContactList(list, dir.file("baza.adb"));
    QByteArray want;
    // The expected byte keys are listed in the order the sorted list must have, not the insertion
    // order; each shares the same second field.
    for (const QByteArray &n : {QByteArray("Adam"), QByteArray("\xA3ukasz \xAF\xF3\xB3\xE6"), QByteArray(50, 'x'),
                                QByteArray("\x8F" "d\x9F" "b\xB3o \x8Cl\xEAzak")})
        want += recordBytes({n, "ul. D\xB3uga 5"});
    EXPECT_EQ(dir.read("baza.adb"), want);
    // With no exact text anywhere, no side file is written.
    EXPECT_FALSE(QFile::exists(dir.file("baza.adu")));

    // An exact text comes and goes: the file beside appears, and goes with the last of them.
    InsertContactSorted(list, ContactRecord::fromTexts({QString::fromUtf8("Иван")}));
    SaveContactList(list, dir.file("baza.adb"));
    EXPECT_TRUE(QFile::exists(dir.file("baza.adu")));
    // Deleting the only record with an exact text makes the next save remove the side file and
    // restore the earlier record bytes exactly.
    DeleteContact(list, QString::fromUtf8("Иван"));
    SaveContactList(list, dir.file("baza.adb"));
    EXPECT_EQ(dir.read("baza.adb"), want);
    EXPECT_FALSE(QFile::exists(dir.file("baza.adu")));
}

TEST(ExactTexts, ARecordFileChangedBehindTheProgramsBackKeepsOnlyMatchingTexts)
{
    TempDir dir;
    ContactList list;
    const QString ivan = QString::fromUtf8("Иван Петров"), eleni = QString::fromUtf8("Ελένη"),
                  wang = QString::fromUtf8("王小明"), title = QString::fromUtf8("Инженер");
    for (const QString &n : {ivan, eleni, wang})
        InsertContactSorted(list, ContactRecord::fromTexts({n, title}));
    InsertContactSorted(list, ContactRecord::fromTexts({"Adam"}));
    SaveContactList(list, dir.file("baza.adb"));
    const QByteArray records = dir.read("baza.adb");
    // Four records of 357 bytes each.
    ASSERT_EQ(records.size(), 4 * 357);
    // Returns a record's 357-byte slice by its position in list order, or empty bytes for an
    // unknown name.
    auto record = [&](const QString &name) {
        int i = 0;
        for (const ContactRecord &r : list.records()) {
            if (r.keyText() == name)
                return records.mid(i * 357, 357);
            ++i;
        }
        return QByteArray();
    };

    // Another program sorted the file its own way, dropped Adam, and gave Ivan another title
    // (its record form of the title no longer matches the exact one); Ελένη's name was changed.
    QByteArray changedIvan = record(ivan);
    // Bytes 51 to 101 are field 1, a length byte and 50 data bytes; they are replaced by a title
    // whose record form differs from the saved exact title.
    changedIvan.replace(51, 51, recordBytes({"", "Dyrektor"}).mid(51, 51));
    QByteArray renamed = record(eleni);
    // Bytes 0 to 50 are field 0, so only the name changes.
    renamed.replace(0, 51, recordBytes({"Helena"}).left(51));
    // The records are written in a different order, and Adam is left out.
    dir.write("baza.adb", record(wang) + renamed + changedIvan);

    ExactTextNotes notes;
    const ContactList again = loaded(dir.file("baza.adb"), &notes);
    const std::vector<ContactTexts> texts = contactTextsOf(again);
    ASSERT_EQ(texts.size(), 3u);  // no record is lost
    EXPECT_EQ(texts[0][0], wang);  // moved, still matched by its key
    EXPECT_EQ(texts[0][1], title);
    EXPECT_EQ(texts[1][0], "Helena");  // what the other program wrote wins
    EXPECT_EQ(texts[2][0], ivan);
    EXPECT_EQ(texts[2][1], "Dyrektor");
    // Both dropped texts are listed, the name whose record changed and then Ivan's title; Ivan's
    // exact name still matches and stays.
    EXPECT_EQ(notes.dropped, QStringList({eleni, title}));
    const QStringList lines = exactTextNoteLines(notes);
    ASSERT_EQ(lines.size(), 1);
    // The single note line names both the side file and the dropped name.
    EXPECT_TRUE(lines[0].contains("baza.adu") && lines[0].contains(eleni)) << lines[0].toStdString();

    // Saved again, the stale texts are gone for good.
    SaveContactList(again, dir.file("baza.adb"));
    // Reset so that only the second load's reports count.
    notes = {};
    EXPECT_EQ(contactTextsOf(loaded(dir.file("baza.adb"), &notes)), texts);
    EXPECT_TRUE(notes.empty());
}

TEST(ExactTexts, DamagedTextsBesideNeverLoseTheRecords)
{
    // Records for Pena and Adam; the import test further down shows ñ becoming n in the record
    // form, so an exact text Peña can belong to the first record.
    const QByteArray records = recordBytes({"Pena"}) + recordBytes({"Adam"});
    struct Case { const char *what; QByteArray texts; bool unusable; QStringList keys; };
    // Side file layout: a format name, a version, and entries with an index, a key and seven
    // texts, null where no exact text is kept.
    const QByteArray entry = R"({"index":0,"key":"Pena","texts":["Peña",null,null,null,null,null,null]})";
    auto file = [](const QByteArray &entries, int version = 1) {
        return R"({"format":"tessaly-contact-texts","version":)" + QByteArray::number(version) + R"(,"entries":[)" + entries + "]}";
    };
    // unusable marks failures of the whole file, which report through notes.unusable; the expected
    // keys show whether an entry was applied (Peña) or skipped (Pena), and even an index out of
    // range or a negative index gives Peña.
    const Case cases[] = {
        {"good", file(entry), false, {"Peña", "Adam"}},
        {"not JSON", "\xff\xfe garbage {", true, {"Pena", "Adam"}},
        {"cut short", file(entry).left(40), true, {"Pena", "Adam"}},
        {"another format", R"({"format":"x","version":1,"entries":[]})", true, {"Pena", "Adam"}},
        {"newer version", file(entry, 2), true, {"Pena", "Adam"}},
        {"an array", "[1,2,3]", true, {"Pena", "Adam"}},
        {"index far out", file(R"({"index":1e300,"key":"Pena","texts":["Peña"]})"), false, {"Peña", "Adam"}},
        {"negative index", file(R"({"index":-5,"key":"Pena","texts":["Peña"]})"), false, {"Peña", "Adam"}},
        {"no key", file(R"({"index":0,"texts":["Peña"]})"), false, {"Pena", "Adam"}},
        {"texts not strings", file(R"({"index":0,"key":"Pena","texts":[1,{"a":2},[3]]})"), false, {"Pena", "Adam"}},
        {"texts an object", file(R"({"index":0,"key":"Pena","texts":{"0":"Peña"}})"), false, {"Pena", "Adam"}},
        {"too many texts", file(R"({"index":0,"key":"Pena","texts":[null,null,null,null,null,null,null,"x€"]})"), false,
         {"Pena", "Adam"}},
        {"wrong record form", file(R"({"index":0,"key":"Pena","texts":["王"]})"), false, {"Pena", "Adam"}},
        {"one entry twice", file(entry + "," + entry), false, {"Peña", "Adam"}},
        {"a text the record form holds", file(R"({"index":1,"key":"Adam","texts":["Adam"]})"), false, {"Pena", "Adam"}},
        {"too long", file(R"({"index":0,"key":"Pena","texts":[")" + QByteArray(300, 'I') + R"("]})"), false, {"Pena", "Adam"}},
    };
    for (const Case &c : cases) {
        TempDir dir;
        dir.write("baza.adb", records);
        dir.write("baza.adu", c.texts);
        ExactTextNotes notes;
        const ContactList list = loaded(dir.file("baza.adb"), &notes);
        QStringList keys;
        for (const ContactRecord &r : list.records())
            keys << r.keyText();
        EXPECT_EQ(keys, c.keys) << c.what;
        EXPECT_EQ(!notes.unusable.isEmpty(), c.unusable) << c.what;
        EXPECT_EQ(contactFileBytes(list), records) << c.what;  // the record form is untouched
    }
}

TEST(ExactTexts, WhenTheTextsCannotBeWrittenTheReportSaysSoAndNamesTheLetters)
{
    // A folder in the way of the file beside: the record file is written, the exact texts not.
    TempDir dir;
    dir.mkdir("baza.adu");
    ContactList list;
    // One name with a letter outside Windows-1250 and one plain name; the import still saves the
    // records and reports the side file failure instead of throwing.
    const ImportReport r = importContacts(list, {ContactTexts{QString::fromUtf8("José Peña")}, ContactTexts{"Adam"}},
                                          dir.file("baza.adb"));
    EXPECT_EQ(r.added, 2);
    EXPECT_TRUE(r.exactNotWritten.contains("baza.adu")) << r.exactNotWritten.toStdString();
    ASSERT_EQ(r.changed.size(), 1u);
    // The letter change pairs the exact letter with its record-form substitute.
    EXPECT_EQ(r.changed[0].letters, (std::vector<LetterChange>{{QString::fromUtf8("ñ"), "n"}}));
    // The records are sorted, Adam before José, with the substituted letter in the record form.
    EXPECT_EQ(dir.read("baza.adb"), recordBytes({"Adam"}) + recordBytes({"Jos\xE9 Pena"}));
    // A direct save with the same blocked side file throws instead of reporting.
    EXPECT_THROW(SaveContactList(list, dir.file("baza.adb")), IoError);
}

TEST(ExactTexts, NamesSortAmongTheirOwnScript)
{
    // Polish order for Polish names, each other script in its own alphabet, never by bytes.
    const QStringList shuffled = QString::fromUtf8("Ωμέγα Zenon Βασίλης Łukasz Иван 王 Lech Адам Ελένη Яна 李 Ábel")
                                     .split(u' ');
    ContactList list;
    // Names are inserted one at a time in shuffled order, so each insert has to place its name
    // among all the scripts.
    for (const QString &n : shuffled)
        InsertContactSorted(list, ContactRecord::fromTexts({n}));
    QStringList keys;
    for (const ContactRecord &r : list.records())
        keys << r.keyText();
    // True when a comes earlier than b in the sorted keys.
    auto before = [&](const char *a, const char *b) {
        return keys.indexOf(QString::fromUtf8(a)) < keys.indexOf(QString::fromUtf8(b));
    };
    EXPECT_TRUE(before("Ábel", "Lech") && before("Lech", "Łukasz") && before("Łukasz", "Zenon")) << keys.join(' ').toStdString();
    EXPECT_TRUE(before("Βασίλης", "Ελένη") && before("Ελένη", "Ωμέγα")) << keys.join(' ').toStdString();
    EXPECT_TRUE(before("Адам", "Иван") && before("Иван", "Яна")) << keys.join(' ').toStdString();
    // Scripts stay together: no Latin name among the Greek ones, and so on.
    auto contiguous = [&](const QStringList &group) {
        QList<qsizetype> at;
        for (const QString &g : group)
            at << keys.indexOf(g);
        std::sort(at.begin(), at.end());
        return at.last() - at.first() == group.size() - 1;
    };
    EXPECT_TRUE(contiguous(QString::fromUtf8("Βασίλης Ελένη Ωμέγα").split(' ')));
    EXPECT_TRUE(contiguous(QString::fromUtf8("Адам Иван Яна").split(' ')));
    EXPECT_TRUE(contiguous(QString::fromUtf8("王 李").split(' ')));
}
