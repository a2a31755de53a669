/*
 * Runs the batch tool as a separate process on contact files in a temporary folder and checks its
 * exit codes, printed reports and the bytes it leaves behind. The batch helper starts the tool
 * with a command word, "contacts" unless another is given, followed by the arguments. It returns
 * the exit code and both output streams. Expected record bytes come from recordBytes, and prepared
 * vCard and CSV inputs come from fixture, which reads them from the source tree. Each test works
 * in its own TempDir, so the runs share no files.
 */
#include "contacts/ContactFixtures.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
// The outcome of one finished run; the error text is kept so a failed assertion can print why the
// tool refused.
struct BatchRun {
    int code;
    QString out, err;
};
// The command word goes first, so the same helper drives both the contacts commands and the sheet
// command used by the merge test.
BatchRun batch(const QStringList &args, const QString &command = QStringLiteral("contacts"))
{
    QProcess p;
    p.start(QStringLiteral(TESSALY_BATCH), QStringList{command} + args);
    // A run still going after 60 seconds fails this expectation, and the test carries on with
    // whatever the process reports.
    EXPECT_TRUE(p.waitForFinished(60000));
    // Both streams are decoded as UTF-8, so reports that hold accented names and bullet marks
    // compare as text.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A fixture that cannot be opened is flagged by name, and the empty read lets the test go on and
// fail on content.
QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/tests/contacts/fixtures/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}
}  // namespace

TEST(BatchContacts, ExportsAndImportsByExtensionAndKind)
{
    TempDir dir;
    // The fields go in as the record's single-byte text, and the checks below expect the same
    // letters as UTF-8 in the vCard, so export converts the encoding.
    dir.write("bazaf.adb", recordBytes({"Drukarnia", "ul. D\xb3uga 5", "31-147 Krak\xf3w", "12 345"}));
    // bazaf.adb is a company file by its name.
    BatchRun r = batch({"export", dir.file("bazaf.adb"), dir.file("firmy.vcf")});
    // No --company flag is given: the kind comes from the file name and the vCard format from the
    // .vcf extension, as the ORG line shows.
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(dir.read("firmy.vcf").contains("ORG:Drukarnia\r\n"));
    // The third field, "31-147 Kraków", is split into a postal code and a city and written into a
    // work ADR.
    EXPECT_TRUE(dir.read("firmy.vcf").contains("ADR;TYPE=work:;;ul. D\xc5\x82uga 5;Krak\xc3\xb3w;;31-147;\r\n"));

    // Into an empty personal file, and a second time: everything exists already.
    dir.write("inne.adb", "");
    // Here --company sets the kind, since inne.adb says nothing by its name, and the result must
    // equal the source file byte for byte.
    r = batch({"import", dir.file("inne.adb"), dir.file("firmy.vcf"), "--company"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(dir.read("inne.adb"), dir.read("bazaf.adb"));
    // A second import of the same card finds the name present, counts it as skipped and leaves the
    // file unchanged.
    r = batch({"import", dir.file("inne.adb"), dir.file("firmy.vcf"), "--company"});
    EXPECT_TRUE(r.out.contains("added 0\n") && r.out.contains("skipped as existing 1\n")) << r.out.toStdString();
    EXPECT_EQ(dir.read("inne.adb"), dir.read("bazaf.adb"));
}

TEST(BatchContacts, ImportMakesAMissingContactFileAndSortsAsPolishReadersExpect)
{
    TempDir dir;
    // A header row and five names in UTF-8; baza.adb does not exist yet, and the import creates
    // it.
    dir.write("nowi.csv", QString::fromUtf8("Nazwisko\r\nŁukasz\r\nLech\r\nŹdźbło\r\nÓscar\r\nOlga\r\n").toUtf8());
    BatchRun r = batch({"import", dir.file("baza.adb"), dir.file("nowi.csv")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("added 5\n")) << r.out.toStdString();
    QByteArray sorted;
    // The five names in the record's single-byte form, listed in the order the created file must
    // hold them.
    for (const char *name : {"Lech", "\xA3ukasz", "Olga", "\xD3scar", "\x8F" "d" "\x9F" "b" "\xB3" "o"})
        sorted += recordBytes({name});
    EXPECT_EQ(dir.read("baza.adb"), sorted);

    // Made even when nothing could be taken; never in a folder that is not there.
    dir.write("bez.csv", "Nazwisko\r\n\r\n");
    // A CSV whose only data row is blank adds nothing, yet the run succeeds and still creates an
    // empty file.
    EXPECT_EQ(batch({"import", dir.file("pusta.adb"), dir.file("bez.csv")}).code, 0);
    EXPECT_TRUE(QFileInfo(dir.file("pusta.adb")).isFile());
    EXPECT_EQ(dir.read("pusta.adb").size(), 0);
    // A missing parent folder is not created, so the run fails with code 1.
    EXPECT_EQ(batch({"import", dir.file("nie/ma/baza.adb"), dir.file("nowi.csv")}).code, 1);
}

TEST(BatchContacts, RefusesAContactFileItCannotRead)
{
    TempDir dir;
    // Exporting from a missing contact file fails with code 1, names the reason on standard error
    // and writes no output file.
    BatchRun r = batch({"export", dir.file("baza.adb"), dir.file("wszyscy.csv")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("File not found")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.file("wszyscy.csv")));
    // A directory named like a contact file cannot be read as one, so the import fails and leaves
    // the directory as it was.
    dir.mkdir("katalog.adb");
    dir.write("nowi.csv", "Nazwisko\r\nAdam\r\n");
    EXPECT_EQ(batch({"import", dir.file("katalog.adb"), dir.file("nowi.csv")}).code, 1);
    EXPECT_TRUE(QFileInfo(dir.file("katalog.adb")).isDir());
    dir.write("baza.adb", "");
    // An input that is not there with a .txt extension fails with code 1, while too few arguments
    // give code 2, apart from the file failures.
    EXPECT_EQ(batch({"import", dir.file("baza.adb"), dir.file("nowi.txt")}).code, 1);
    EXPECT_EQ(batch({"import", dir.file("baza.adb")}).code, 2);
}

// The import report names every card skipped, read short or changed, and the unused columns.
TEST(BatchContacts, ImportReportNamesWhatWasNotStoredAsGiven)
{
    TempDir dir;
    // Anna Nowak is stored already, so the fixture's card of that name is reported as existing.
    dir.write("baza.adb", recordBytes({"Anna Nowak"}));
    dir.write("nowi.vcf", fixture("missing-end.vcf"));
    BatchRun r = batch({"import", dir.file("baza.adb"), dir.file("nowi.vcf")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Each group prints its count and then its cards by name and starting line; a card without a
    // name is given by its line alone.
    EXPECT_EQ(r.out.toStdString(),
              "added 5\n"
              "skipped without a name 1\n"
              "   • line 31\n"
              "skipped as existing 1\n"
              "   • \"Anna Nowak\" (line 1)\n"
              "cards without END:VCARD, read up to the next card 2\n"
              "   • \"José Peña\" (line 6)\n"
              "   • \"Ana Lima\" (line 35)\n");
    // Kept exactly: the record form holds the nearest letters, the file beside the names.
    EXPECT_EQ(dir.read("baza.adb").size(), 6 * 357);
    // Six records of 357 bytes, Anna plus the five added. The record form has a substitute letter,
    // while the .adu file beside it keeps the name as given.
    EXPECT_TRUE(dir.read("baza.adb").contains("Jos\xe9 Pena"));
    EXPECT_TRUE(dir.read("baza.adu").contains("José Peña"));

    dir.write("firmy.adb", "");
    dir.write("google.csv", fixture("google-contacts.csv"));
    // Columns that map to no field are listed at the end of the report, in the order the columns
    // appear.
    r = batch({"import", dir.file("firmy.adb"), dir.file("google.csv"), "--company"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("added 4\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith("columns whose text was not used 4\n   • Birthday\n   • Group Membership\n"
                               "   • Address 1 - Country\n   • Organization 1 - Title\n"))
        << r.out.toStdString();
}

// A merge prints the letters as the file has them, whether it reads a vCard directly or the
// contact file the vCard was imported into.
TEST(BatchContacts, MergeKeepsTheLettersOfTheFile)
{
    TempDir dir;
    dir.write("nowi.vcf", fixture("missing-end.vcf"));
    // The import comes first, so the second pass of the loop reads the same cards through baza.adb
    // and its side file.
    ASSERT_EQ(batch({"import", dir.file("baza.adb"), dir.file("nowi.vcf")}).code, 0);
    for (const char *contacts : {"nowi.vcf", "baza.adb"}) {
        // The sheet command merges the template from the assets with each contact source in turn
        // and writes the job to merged.ppv.
        const BatchRun r = batch({QStringLiteral(TESSALY_SOURCE_DIR "/assets/data/Firmowe/Linia.wzz"), dir.file("merged.ppv"),
                                  "--merge", "cards", "--contacts", dir.file(contacts)},
                                 QStringLiteral("sheet"));
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QByteArray job = dir.read("merged.ppv");
        // The job holds text as UTF-16 code units, so names are searched for in that byte form.
        auto utf16 = [](const char *text) {
            const QString s = QString::fromUtf8(text);
            return QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
        };
        EXPECT_TRUE(job.contains(utf16("José Peña"))) << contacts;
        EXPECT_TRUE(job.contains(utf16("Søren Kierkegård"))) << contacts;
        EXPECT_TRUE(job.contains(utf16("Ana Lima"))) << contacts;  // the card after the one without END
        // The single-byte substitute must not appear: even read from baza.adb, the merge prints
        // the full name.
        EXPECT_FALSE(job.contains(utf16("José Pena"))) << contacts;
    }
}

// Names of many scripts through the tool: imported, listed as the program shows them, exported.
TEST(BatchContacts, ListsAndExportsEveryNameExactly)
{
    // Eight names in several scripts, one of them outside the basic plane, plus a name in
    // decomposed form.
    const QStringList names = QString::fromUtf8(
        "Ελένη Παπαδοπούλου|Nguyễn Thị Minh Khai|Иван Петров|王小明|فاطمة الزهراء|שרה לוי|Ola 🌸 Kowalska|Łukasz Żółć")
                                  .split(u'|');
    const QString decomposed = QString::fromUtf8("Zoe\xcc\x88 Lefe\xcc\x80vre");
    QByteArray vcf;
    for (const QString &name : names + QStringList{decomposed})
        vcf += "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:" + name.toUtf8() + "\r\nNOTE:a\\nb\tc\r\nEND:VCARD\r\n";
    TempDir dir;
    dir.write("swiat.vcf", vcf);
    BatchRun r = batch({"import", dir.file("baza.adb"), dir.file("swiat.vcf")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "added 9\n");

    // list prints one line per entry with seven tab-separated fields, each ending in a newline, so
    // the split leaves an empty last piece.
    r = batch({"list", dir.file("baza.adb")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QStringList lines = r.out.split(u'\n');
    ASSERT_EQ(lines.takeLast(), QString());
    ASSERT_EQ(lines.size(), 9);
    QStringList listed;
    for (const QString &line : lines) {
        const QStringList fields = line.split(u'\t');
        ASSERT_EQ(fields.size(), 7) << line.toStdString();
        listed << fields[0];
        EXPECT_EQ(fields[6], "a\\nb\\tc");  // a line break and a tab in a field are written out
    }
    for (const QString &name : names)
        EXPECT_TRUE(listed.contains(name)) << name.toStdString();
    // The decomposed name comes back composed (NFC).
    EXPECT_TRUE(listed.contains(decomposed.normalized(QString::NormalizationForm_C)));

    ASSERT_EQ(batch({"export", dir.file("baza.adb"), dir.file("znowu.vcf")}).code, 0);
    const QString exported = QString::fromUtf8(dir.read("znowu.vcf"));
    for (const QString &name : names)
        EXPECT_TRUE(exported.contains(QStringLiteral("FN:") + name)) << name.toStdString();
    // Listing a missing file fails with code 1.
    EXPECT_EQ(batch({"list", dir.file("nie-ma.adb")}).code, 1);
}
