/*
 * Tests the contact exchange code, which reads vCard and CSV bytes into seven-field ContactTexts
 * entries, imports those entries into a ContactList that is saved to a contact file, renders the
 * import report, and writes vCard and CSV exports that read back the same. Small helpers in the
 * anonymous namespace load fixtures from the source tree, build entries and compare them field by
 * field. Each import test uses a TempDir so the saved file can be checked and loaded again by a
 * fresh list. One test runs python3 with the vobject library and a script from the source tree,
 * and it fails rather than skips when that library is absent.
 */
#include "contacts/ExactTexts.h"
#include "contacts/exchange/ContactExchange.h"
#include "contacts/exchange/Csv.h"
#include "contacts/exchange/ExchangeTexts.h"
#include "contacts/exchange/VCard.h"
#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "support/TempDir.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
// Reads a fixture from the source tree's tests/contacts/fixtures directory. A failed open is
// recorded as a non-fatal failure naming the file, and the test carries on with what readAll
// gives.
QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/tests/contacts/fixtures/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// Fills a ContactTexts from its first field onward, in the order given. Fields that are not given
// keep their default value, so texts({"Adam"}) sets only the name.
ContactTexts texts(std::initializer_list<const char *> fields)
{
    ContactTexts t;
    size_t i = 0;
    for (const char *f : fields)
        t[i++] = QString::fromUtf8(f);
    return t;
}

// Stops the test when the counts differ, so the loop never indexes past the shorter vector. It
// then compares all seven fields of each entry and reports a mismatch by entry index (from zero)
// and field number (from one).
void expectEntries(const std::vector<ContactTexts> &got, const std::vector<ContactTexts> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t e = 0; e < want.size(); ++e)
        for (size_t f = 0; f < 7; ++f)
            EXPECT_EQ(got[e][f], want[e][f]) << "entry " << e << " field " << f + 1;
}

// Collects keyText of each record in the list's own order. The tests use it to see the sorted
// order after an insert or an import.
QStringList keys(const ContactList &list)
{
    QStringList out;
    for (const ContactRecord &r : list.records())
        out << r.keyText();
    return out;
}
}  // namespace

// Files written by other programs, each read into the fields the mapping names.
TEST(ContactExchange, ReadsVCardsOfEveryVersion)
{
    // Read as persons, the seven fields are name, title, work phone, mobile, e-mail, web address
    // and notes. A card with only a name and an e-mail leaves the fields between them empty.
    expectEntries(readVCards(fixture("phone-2.1.vcf"), ContactKind::Person),
                  {texts({"Paweł Łukaszewicz", "", "22 123 45 67", "+48 600 100 200", "", "",
                          "Zamówienia hurtowe, żółte koperty"}),
                   texts({"Grażyna Łąka", "", "", "", "grazyna@example.pl"})});

    // Escaped characters in the 3.0 note come out as a real newline and semicolon.
    expectEntries(readVCards(fixture("book-3.0.vcf"), ContactKind::Person),
                  {texts({"dr Anna Nowak", "Kierownik działu sprzedaży, eksport", "+48 22 555 01 02",
                          "+48 501 501 501", "anna.nowak@example.pl", "https://example.pl/anna",
                          "Pierwsza linia\nDruga; ze średnikiem"}),
                   // A TEL without a type is the work number.
                   texts({"Tomasz Zieliński", "", "+48 22 777 77 77"})});

    // For companies, the organisation and its unit are joined with ", " into the name, and the
    // address fills the second and third fields.
    expectEntries(readVCards(fixture("companies-4.0.vcf"), ContactKind::Company),
                  {texts({"Drukarnia Źródło sp. z o.o., Dział graficzny", "ul. Długa 5", "31-147 Kraków",
                          "+48-12-345-67-89", "biuro@zrodlo.example", "https://zrodlo.example", "Rabat 5%"}),
                   texts({"Introligatornia Nowa", "", "", "+48 12 000 00 01"})});
}

TEST(ContactExchange, ReadsCsvFromSpreadsheets)
{
    // In the semicolon-separated sheet, quoted cells keep their separators, an inner CRLF and a
    // doubled quote, which comes out as one quote.
    expectEntries(readCsv(fixture("sheet-semicolon.csv"), ContactKind::Person),
                  {texts({"Jan Kowalski", "Prezes", "22 111 22 33", "600 000 001", "jan@example.pl",
                          "ul. Polna 1; Warszawa", "linia 1\r\nlinia 2"}),
                   texts({"Zofia \"Zosia\" Wiśniewska"})});

    // English headings in another order, an unknown column, commas, no BOM, LF line ends.
    const ReadEntries english =
        readCsvEntries("Email,Name,Nickname,Notes,Mobile:\nadam@example.pl,Adam,Ada,whatever,\"600,1\"\n", ContactKind::Person);
    // Email goes to field 5, "Mobile:" (the trailing colon is tolerated) to field 4 and Notes to
    // field 7. The quoted "600,1" stays one cell.
    expectEntries(english.entries, {texts({"Adam", "", "", "600,1", "adam@example.pl", "", "whatever"})});
    // Only headings with no mapping are reported. Here that is Nickname, while the empty Mobile
    // cell of the data row is not reported.
    EXPECT_EQ(english.unusedColumns, QStringList({"Nickname"}));

    // Address-book exports split the name: given and family name are joined; a surname column
    // beside a first name is not taken for the whole name; a column of the whole name wins.
    expectEntries(readCsv("First Name,Last Name,Job Title\nAnna,Nowak,Szefowa\n,Kowal,\nEwa,,\n", ContactKind::Person),
                  {texts({"Anna Nowak", "Szefowa"}), texts({"Kowal"}), texts({"Ewa"})});
    // The Polish headings for given and family name are joined the same way as the English ones.
    expectEntries(readCsv("Imi\xc4\x99;Nazwisko\nJan;Nowak\n", ContactKind::Person), {texts({"Jan Nowak"})});
    // A whole-name column beside both parts wins, so "Jan Jan Nowak Nowak" is never built.
    expectEntries(readCsv("Given Name,Name,Family Name\nJan,Jan Nowak,Nowak\n", ContactKind::Person),
                  {texts({"Jan Nowak"})});

    // Not UTF-8: a spreadsheet's Windows-1250 text.
    expectEntries(readCsv("Nazwa;Adres;Adres 2\r\nZak\xb3" "ad;ul. \xa3\xb9kowa 1;00-950 Warszawa\r\n", ContactKind::Company),
                  {texts({"Zakład", "ul. Łąkowa 1", "00-950 Warszawa"})});
}

TEST(ContactExchange, RefusesFilesThatHoldNoEntries)
{
    // Empty input, text with no card and a lone UTF-8 byte-order mark each throw IoError. The
    // bytes are streamed into the failure message.
    for (const QByteArray &bad : {QByteArray(), QByteArray("just text\n"), QByteArray("\xef\xbb\xbf")})
        EXPECT_THROW(readVCards(bad, ContactKind::Person), IoError) << bad.constData();
    // A CSV whose headings map to no field throws just as empty input does.
    for (const QByteArray &bad : {QByteArray(), QByteArray("Foo;Bar\r\n1;2\r\n")})
        EXPECT_THROW(readCsv(bad, ContactKind::Person), IoError) << bad.constData();
    // Damaged vCards still give what they hold.
    EXPECT_EQ(readVCards("BEGIN:VCARD\nFN:Ala\nNOTE;ENCODING=QUOTED-PRINTABLE:=4=\n", ContactKind::Person)[0][0], "Ala");
}

// Collects the name of each reported entry in report order, so a report list can be compared with
// one QStringList.
QStringList names(const std::vector<ReportedEntry> &entries)
{
    QStringList out;
    for (const ReportedEntry &e : entries)
        out << e.name;
    return out;
}

TEST(ContactExchange, ImportKeepsEveryNameExactly)
{
    // The list starts with one "Kowalski" record, so the later entry with that exact name is
    // reported as existing rather than added.
    ContactList list;
    InsertContactSorted(list, ContactRecord::fromTexts({"Kowalski"}));
    const QString a50(50, u'A');
    // Tracing the fourteen entries: the empty name and the blank one go to withoutName (2).
    // "Kowalski", the second "Nowak" and the composed "José Peña" match earlier keys and go to
    // existing (3). The other nine are added.
    const std::vector<ContactTexts> entries{
        texts({""}),
        texts({"  ", "bez nazwy"}),
        texts({"Kowalski", "drugi raz"}),
        texts({"kowalski"}),                                   // keys compare with case
        {QStringLiteral("Nowak"), QString(250, u'x')},         // one text cut at 200
        texts({"Nowak"}),                                      // the same name later in the file
        texts({"日本 Tanaka", "", "☎ 123"}),                    // characters with nothing near
        {a50 + u'x'},                                          // longer than the record form
        {a50 + u'y'},                                          // the same record form, another name
        texts({"Emoji 😀 Test"}),
        texts({"Jose\xcc\x81 Pen\xcc\x83" "a", "Dyrektor, Bogotá"}),  // decomposed: stored composed
        texts({"山田"}),                                        // no letter near: "??" in the record form
        texts({"José Pena"}),                                  // another name than José Peña
        texts({"José Peña"}),                                  // the decomposed one, composed
    };
    TempDir dir;
    // Importing saves the list to the given file as well as filling the report.
    const ImportReport r = importContacts(list, entries, dir.file("baza.adb"));
    EXPECT_EQ(r.added, 9);
    EXPECT_EQ(r.withoutName.size(), 2u);
    EXPECT_EQ(names(r.existing), QStringList({"Kowalski", "Nowak", "José Peña"}));
    EXPECT_TRUE(r.unstorableName.empty());
    // Only Nowak's 250-character second text was cut, so one name is listed and cutTexts is 1.
    EXPECT_EQ(names(r.cut), QStringList({"Nowak"}));
    EXPECT_EQ(r.cutTexts, 1);
    // Kept exactly: no letters are named as replaced while the exact texts were written.
    EXPECT_TRUE(r.changed.empty());
    EXPECT_TRUE(r.exactNotWritten.isEmpty());
    // recordLetters names each entry whose record form replaced letters, even though changed stays
    // empty because the exact texts were written. The Tanaka entry's three characters have no near
    // letter and map to empty.
    EXPECT_EQ(names(r.recordLetters), QStringList({"日本 Tanaka", "Emoji 😀 Test", "José Peña", "山田"}));
    EXPECT_EQ(r.recordLetters[0].letters, (std::vector<LetterChange>{{"日", ""}, {"本", ""}, {"☎", ""}}));

    const QString jose = QString::fromUtf8("José Peña");
    // The cut text keeps its first 200 characters.
    EXPECT_EQ(FindContact(list, "Nowak")->fieldText(1), QString(200, u'x'));
    EXPECT_EQ(FindContact(list, "日本 Tanaka")->fieldText(2), "☎ 123");
    // In the record form, the characters with no near letter are dropped, leaving "Tanaka".
    EXPECT_EQ(FindContact(list, "日本 Tanaka")->recordText(0), "Tanaka");
    EXPECT_EQ(FindContact(list, "山田")->recordText(0), "??");
    // The record form holds 50 characters, so both 51-character names share one record form. Both
    // were still added, because keys are the exact names.
    EXPECT_EQ(FindContact(list, a50 + u'y')->recordText(0), a50);
    // Found by the decomposed form as well as the composed one.
    EXPECT_EQ(FindContact(list, "Jose\xcc\x81 Pen\xcc\x83" "a"), FindContact(list, jose));
    // The composed lookup reaches the entry that was stored from the decomposed input, with its
    // second text intact.
    EXPECT_EQ(FindContact(list, jose)->fieldText(1), "Dyrektor, Bogotá");
    // The duplicate "Kowalski" entry's "drugi raz" did not overwrite the existing record.
    EXPECT_EQ(FindContact(list, "Kowalski")->fieldText(1), "");  // the existing entry is untouched

    // Saved once, whole; read again by a new list, every text is as it was.
    EXPECT_EQ(dir.read("baza.adb"), contactFileBytes(list));
    // A new list loads the saved file. Empty notes and equal texts show that every exact text
    // survived the round trip.
    ContactList again;
    ExactTextNotes notes;
    LoadContactList(again, dir.file("baza.adb"), &notes);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(contactTextsOf(again), contactTextsOf(list));
}

// A card that lost its END line ends where the next one begins; nothing after it is lost, and
// the report names every card it skipped, read short or changed, by its line.
TEST(ContactExchange, CardWithoutEndLineEndsAtTheNextCard)
{
    const ReadEntries read = readVCardEntries(fixture("missing-end.vcf"), ContactKind::Person);
    expectEntries(read.entries, {texts({"Anna Nowak", "", "+48 22 100 00 01"}),
                                 texts({"José Peña", "Director comercial", "", "+34 600 111 222"}),
                                 texts({"Michał Żak", "", "", "+48 601 000 002"}),
                                 // The agent's card inside is not an entry; the card goes on after it.
                                 texts({"Zofia Wójcik", "", "", "", "zofia@example.pl"}),
                                 texts({"Søren Kierkegård", "", "", "", "soren@example.dk"}),
                                 texts({"", "", "+48 22 000 00 00"}),
                                 texts({"Ana Lima", "", "", "", "", "", "Ostatnia wizytówka też bez END"})});
    EXPECT_EQ(read.lines, std::vector<int>({1, 6, 11, 16, 26, 31, 35}));
    EXPECT_EQ(read.unterminated, std::vector<size_t>({1, 6}));

    ContactList list;
    InsertContactSorted(list, ContactRecord::fromTexts({"Anna Nowak"}));
    TempDir dir;
    const ImportReport r = importContacts(list, read, dir.file("baza.adb"));
    EXPECT_EQ(keys(list), QStringList({"Ana Lima", "Anna Nowak", "José Peña", "Michał Żak", "Søren Kierkegård",
                                       "Zofia Wójcik"}));
    // The built-in Polish texts render counts as headings, followed by bullets that give each
    // entry's quoted name and its line, or only the line when there is no name.
    const QString polish = importReportText(r, builtInExchangeText, kImportReportItems);
    EXPECT_EQ(polish.toStdString(),
              "Dodano wpisów: 5\n"
              "Pominięto wpisy bez nazwy: 1\n"
              "   • wiersz 31\n"
              "Pominięto wpisy o nazwie, która już jest na liście: 1\n"
              "   • „Anna Nowak” (wiersz 1)\n"
              "Wizytówki bez wiersza END:VCARD, odczytane do początku następnej: 2\n"
              "   • „José Peña” (wiersz 6)\n"
              "   • „Ana Lima” (wiersz 35)");

    // Only when the exact texts could not be written are the record form's letters named.
    ImportReport unwritten = r;
    // Setting exactNotWritten and copying recordLetters into changed mimics a failed exact write.
    // Only then does the report list the replaced letters, each as "old na new".
    unwritten.exactNotWritten = QStringLiteral("Nie zapisano baza.adu");
    unwritten.changed = unwritten.recordLetters;
    EXPECT_TRUE(importReportText(unwritten, builtInExchangeText, kImportReportItems)
                    .endsWith(QString::fromUtf8("Nie zapisano baza.adu\n"
                              "Wpisy, w których litery, jakich plik kontaktów nie mieści, zastąpiono najbliższymi: 2\n"
                              "   • „José Peña” (wiersz 6): ñ na n\n"
                              "   • „Søren Kierkegård” (wiersz 26): ø na o, å na a")))
        << importReportText(unwritten, builtInExchangeText, kImportReportItems).toStdString();

    // A long list shows its first lines and how many more there are.
    ImportReport many;
    for (int i = 1; i <= 20; ++i)
        many.withoutName.push_back({QString(), i, {}});
    const QStringList lines = importReportLines(many, builtInExchangeText, 8);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[1], "Pominięto wpisy bez nazwy: 20");
    EXPECT_EQ(lines[8], "   • wiersz 7");
    EXPECT_EQ(lines[9], "   i jeszcze 13");
    EXPECT_EQ(importReportLines(many, builtInExchangeText, 0).size(), 22);
}

// CSV exports of the two common address books, with their own headings, fill every field
// they have a column for; the columns whose data went nowhere are named.
TEST(ContactExchange, ReadsGoogleAndOutlookExports)
{
    const QByteArray google = fixture("google-contacts.csv");
    ReadEntries read = readCsvEntries(google, ContactKind::Person);
    expectEntries(read.entries,
                  {texts({"José Peña", "Director comercial", "+34 91 555 01 01", "+34 600 111 222",
                          "jose.pena@imprenta.example", "https://imprenta.example", "Prefiere correo"}),
                   texts({"Małgorzata Wiśniewska", "Kierowniczka działu", "22 555 01 02", "601 202 303",
                          "m.wisniewska@drukarnia.example"}),
                   // No whole name: its parts; a home number is neither the work nor the mobile one.
                   texts({"Søren Kierkegård"}),
                   texts({"Małgorzata Wiśniewska", "", "", "601 999 999"})});
    EXPECT_EQ(read.lines, std::vector<int>({2, 3, 4, 5}));
    // Read as persons, the address and organisation columns have no field and are named here. Read
    // as companies, they are used and the person's title becomes unused instead.
    EXPECT_EQ(read.unusedColumns, QStringList({"Birthday", "Group Membership", "Address 1 - Formatted", "Address 1 - Street",
                                               "Address 1 - City", "Address 1 - Postal Code", "Address 1 - Country",
                                               "Organization 1 - Name"}));
    read = readCsvEntries(google, ContactKind::Company);
    expectEntries(read.entries,
                  {texts({"Imprenta Núñez S.L.", "Calle de Alcalá 15", "28014 Madrid", "+34 91 555 01 01",
                          "jose.pena@imprenta.example", "https://imprenta.example", "Prefiere correo"}),
                   texts({"Drukarnia Łódzka", "ul. Piotrkowska 12", "90-001 Łódź", "22 555 01 02",
                          "m.wisniewska@drukarnia.example"}),
                   // No organisation: the person's name; the address from its formatted lines.
                   texts({"Søren Kierkegård", "Nørregade 1", "1165 København", "+45 33 00 00 00"}),
                   texts({"Małgorzata Wiśniewska", "", "", "601 999 999"})});
    EXPECT_EQ(read.unusedColumns, QStringList({"Birthday", "Group Membership", "Address 1 - Country", "Organization 1 - Title"}));

    // Outlook: "Title" is the name's prefix beside "Job Title"; its own fillers ("0/0/00",
    // "Normal") and the e-mail's type and display name are no data of their own.
    const QByteArray outlook = fixture("outlook.csv");
    // For persons, the company and business address columns, the home phone and the categories go
    // unused.
    read = readCsvEntries(outlook, ContactKind::Person);
    expectEntries(read.entries,
                  {texts({"Dr Ana María Núñez", "Jefa de producción", "+34 954 00 00 01", "+34 600 333 444",
                          "ana.nunez@graficas.example", "https://graficas.example", "Catálogo 2027"}),
                   texts({"Krzysztof Łęcki", "Właściciel", "12 345 67 89", "602 111 222", "k.lecki@zuraw.example"})});
    EXPECT_EQ(read.unusedColumns, QStringList({"Company", "Business Street", "Business City", "Business Postal Code",
                                               "Business Country/Region", "Home Phone", "Categories"}));
    // For companies, the name parts, job title and mobile go unused, while the business address
    // fills fields 2 and 3.
    read = readCsvEntries(outlook, ContactKind::Company);
    expectEntries(read.entries,
                  {texts({"Gráficas Ibéricas S.A.", "Avenida de la Constitución 3", "41001 Sevilla", "+34 954 00 00 01",
                          "ana.nunez@graficas.example", "https://graficas.example", "Catálogo 2027"}),
                   texts({"Introligatornia Żuraw", "ul. Świętokrzyska 7", "31-147 Kraków", "12 345 67 89",
                          "k.lecki@zuraw.example"})});
    EXPECT_EQ(read.unusedColumns, QStringList({"Title", "First Name", "Middle Name", "Last Name", "Job Title",
                                               "Business Country/Region", "Home Phone", "Mobile Phone", "Categories"}));

    // Imported, the names are kept exactly; the record form's replaced letters are known.
    ContactList list;
    TempDir dir;
    // The same Outlook rows are imported into an empty list, so both are added.
    const ImportReport r = importContacts(list, readCsvEntries(outlook, ContactKind::Person), dir.file("baza.adb"));
    EXPECT_EQ(keys(list), QStringList({"Dr Ana María Núñez", "Krzysztof Łęcki"}));
    EXPECT_TRUE(r.changed.empty());
    ASSERT_EQ(r.recordLetters.size(), 1u);
    EXPECT_EQ(r.recordLetters[0].line, 2);
    EXPECT_EQ(r.recordLetters[0].letters, std::vector<LetterChange>({{"ñ", "n"}}));
    // The report carries the seven unused columns of the Person read.
    EXPECT_EQ(r.unusedColumns.size(), 7);
}

TEST(ContactExchange, FailedSaveLeavesListAndFileAsTheyWere)
{
    TempDir dir;
    ContactList list;
    InsertContactSorted(list, ContactRecord::fromTexts({"Kowalski"}));
    const QString missingDir = dir.file("nie/ma/baza.adb");
    // The save goes under a missing directory, so it throws IoError, and the list keeps only its
    // original record. Entries are not left in memory after a failed save.
    EXPECT_THROW(importContacts(list, {texts({"Nowak"}), texts({"Adamski"})}, missingDir), IoError);
    EXPECT_EQ(keys(list), QStringList({"Kowalski"}));

    // Nothing to add: nothing is written.
    const QString file = dir.file("bazaf.adb");
    // Every entry already exists, so nothing is added and no file is created.
    const ImportReport r = importContacts(list, {texts({"Kowalski"})}, file);
    EXPECT_EQ(names(r.existing), QStringList({"Kowalski"}));
    EXPECT_FALSE(QFile::exists(file));
}

namespace {
// Entries full of separators, quotes, backslashes, newlines and non-ASCII letters, to exercise
// escaping in both formats. Companies get three entries and persons two.
std::vector<ContactTexts> trickyEntries(ContactKind kind)
{
    if (kind == ContactKind::Company)
        return {texts({"Firma; \"Źródło\", s.c.", "ul. Długa 5", "31-147 Kraków", "+48 12 345", "biuro@x.pl",
                       "https://x.pl", "Rabat\\5%"}),
                texts({"Druga", "", "Kraków"}),
                texts({"Trzecia", "Rynek 1", "00-950"})};
    return {texts({"Łukasz Żółć-Wiśniewski, ąęśćńóź ĄĘŚĆŃÓŹŻŁ i jeszcze", "Prezes; zarząd", "22 111",
                   "600 200 300", "l@x.pl", "linia 1\nlinia 2", "cytat \"x\", a\\b"}),
            texts({"Adam"})};
}

// Builds a list through addContacts, so contactTextsOf on it gives the texts as the list stores
// them, in its sorted order.
ContactList listOf(const std::vector<ContactTexts> &entries)
{
    ContactList list;
    addContacts(list, entries);
    return list;
}
}  // namespace

TEST(ContactExchange, ExportedFilesReadBackTheSame)
{
    for (ContactKind kind : {ContactKind::Person, ContactKind::Company}) {
        // Exports are compared with the stored texts rather than the raw entries, because storing
        // may change a text. Each format must read back exactly what was written.
        const std::vector<ContactTexts> stored = contactTextsOf(listOf(trickyEntries(kind)));
        expectEntries(readVCards(writeVCards(stored, kind), kind), stored);
        expectEntries(readCsv(writeCsv(stored, kind), kind), stored);
    }
    const QByteArray vcf = writeVCards(contactTextsOf(listOf(trickyEntries(ContactKind::Person))), ContactKind::Person);
    // Each line of the vCard output, split at LF, is at most 76 bytes: the 75-octet folding limit
    // plus the CR of CRLF.
    for (const QByteArray &line : vcf.split('\n'))
        EXPECT_LE(line.size(), 76) << line.constData();  // 75 octets and the CR
    // An empty company export is only the byte-order mark and the heading row, ended by CRLF.
    const QByteArray csv = writeCsv({}, ContactKind::Company);
    EXPECT_EQ(csv, "\xef\xbb\xbfNazwa,Adres,Adres 2,Telefon,Dane,Dane 2,Dane 3\r\n");
}

// Another program's readers (Debian's python3-vobject and Python's csv module) see the fields.
TEST(ContactExchange, OtherReadersReadTheExports)
{
    // Fails at once when python3 cannot import vobject, before any file is written.
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import vobject")}) != 0)
        FAIL() << "python3-vobject is not installed (scripts/install-deps.sh installs it)";
    TempDir dir;
    const ContactList people = listOf(trickyEntries(ContactKind::Person));
    const ContactList companies = listOf(trickyEntries(ContactKind::Company));
    writeExchangeFile(people, ContactKind::Person, dir.file("people.vcf"));
    writeExchangeFile(companies, ContactKind::Company, dir.file("companies.vcf"));
    writeExchangeFile(people, ContactKind::Person, dir.file("people.csv"));
    writeExchangeFile(companies, ContactKind::Company, dir.file("companies.csv"));

    // Runs the reader script on one vCard and one CSV path and waits up to 60 seconds. It expects
    // exit code 0, showing stderr otherwise, and parses stdout as a JSON object holding "cards"
    // and "rows".
    auto read = [&](const char *vcf, const char *csv) {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TESSALY_SOURCE_DIR "/tests/contacts/read_exports.py"),
                                                     dir.file(QLatin1String(vcf)), dir.file(QLatin1String(csv))});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    };
    // Returns the first value of a named property as an object. The script gives each property as
    // an array, since properties such as TEL repeat.
    auto first = [](const QJsonObject &card, const char *name) { return card[QLatin1String(name)].toArray()[0].toObject(); };

    // p follows the list's sorted order, so index 1 is the tricky entry that sorts after "Adam".
    const std::vector<ContactTexts> p = contactTextsOf(people);
    QJsonObject out = read("people.vcf", "people.csv");
    QJsonArray cards = out["cards"].toArray();
    ASSERT_EQ(cards.size(), 2);
    const QJsonObject c0 = cards[0].toObject();  // "Adam" sorts first
    EXPECT_EQ(first(c0, "FN")["value"].toString(), "Adam");
    const QJsonObject c1 = cards[1].toObject();
    EXPECT_EQ(first(c1, "VERSION")["value"].toString(), "4.0");
    EXPECT_EQ(first(c1, "FN")["value"].toString(), p[1][0]);
    EXPECT_EQ(first(c1, "TITLE")["value"].toString(), p[1][1]);
    // Two TEL properties: the work number from field 3 first, with a work type, then the mobile
    // from field 4, typed only as cell.
    const QJsonArray tels = c1["TEL"].toArray();
    ASSERT_EQ(tels.size(), 2);
    EXPECT_EQ(tels[0].toObject()["value"].toString(), p[1][2]);
    EXPECT_TRUE(tels[0].toObject()["types"].toArray().contains(QJsonValue("work")));
    EXPECT_EQ(tels[1].toObject()["value"].toString(), p[1][3]);
    EXPECT_EQ(tels[1].toObject()["types"].toArray(), QJsonArray({"cell"}));
    EXPECT_EQ(first(c1, "EMAIL")["value"].toString(), p[1][4]);
    EXPECT_EQ(first(c1, "URL")["value"].toString(), p[1][5]);
    EXPECT_EQ(first(c1, "NOTE")["value"].toString(), p[1][6]);
    QJsonArray rows = out["rows"].toArray();
    // The CSV has a heading row plus two data rows. rows[2] is the tricky entry because "Adam"
    // sorts first.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toArray(), QJsonArray({"Nazwisko", "Stanowisko", "Telefon", "Telefon kom.", "Email",
                                             "Dane dodatkowe", "Dane dodatkowe 2"}));
    for (size_t f = 0; f < 7; ++f)
        EXPECT_EQ(rows[2].toArray()[qsizetype(f)].toString(), p[1][f]) << f;

    const std::vector<ContactTexts> c = contactTextsOf(companies);
    out = read("companies.vcf", "companies.csv");
    cards = out["cards"].toArray();
    ASSERT_EQ(cards.size(), 3);
    const QJsonObject firm = cards[1].toObject();  // "Firma; ..." after "Druga"
    EXPECT_EQ(first(firm, "ORG")["value"].toString(), c[1][0]);
    // The seven ADR parts put "ul. Długa 5" as the street in the third part, while "31-147 Kraków"
    // is split into the city in the fourth and the postal code in the sixth.
    EXPECT_EQ(first(firm, "ADR")["value"].toArray(), QJsonArray({"", "", "ul. Długa 5", "Kraków", "", "31-147", ""}));
    EXPECT_EQ(first(firm, "TEL")["value"].toString(), c[1][3]);
    EXPECT_EQ(first(firm, "NOTE")["value"].toString(), c[1][6]);
    rows = out["rows"].toArray();
    // The heading row plus the three companies; rows[2] is again the "Firma" entry.
    ASSERT_EQ(rows.size(), 4);
    for (size_t f = 0; f < 7; ++f)
        EXPECT_EQ(rows[2].toArray()[qsizetype(f)].toString(), c[1][f]) << f;
}

TEST(ContactExchange, FileKindsAndFormats)
{
    // The file name decides the kind: "bazaf.adb" in any case is Company, while "baza.adb" is
    // Person unless the second argument is true.
    EXPECT_EQ(contactKindOf("/x/bazaf.adb", false), ContactKind::Company);
    EXPECT_EQ(contactKindOf("/x/BAZAF.ADB", false), ContactKind::Company);
    EXPECT_EQ(contactKindOf("/x/baza.adb", false), ContactKind::Person);
    EXPECT_EQ(contactKindOf("/x/baza.adb", true), ContactKind::Company);
    ExchangeFormat f;
    // The format comes from the extension, in any case. An unknown extension returns false.
    EXPECT_TRUE(exchangeFormatOf("a.VCF", &f) && f == ExchangeFormat::VCard);
    EXPECT_TRUE(exchangeFormatOf("a.csv", &f) && f == ExchangeFormat::Csv);
    EXPECT_FALSE(exchangeFormatOf("a.txt", &f));
    TempDir dir;
    // Writing with an unknown extension throws IoError, even for an empty list.
    EXPECT_THROW(writeExchangeFile(ContactList(), ContactKind::Person, dir.file("a.txt")), IoError);
}
