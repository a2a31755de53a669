#include "contacts/ContactFixtures.h"
#include "support/TempDir.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {
struct BatchRun {
    int code;
    QString out, err;
};
BatchRun batch(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(TESSALY_BATCH), QStringList{QStringLiteral("contacts")} + args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
}  // namespace

TEST(BatchContacts, ExportsAndImportsByExtensionAndKind)
{
    TempDir dir;
    dir.write("bazaf.adb", recordBytes({"Drukarnia", "ul. D\xb3uga 5", "31-147 Krak\xf3w", "12 345"}));
    // bazaf.adb is a company file by its name.
    BatchRun r = batch({"export", dir.file("bazaf.adb"), dir.file("firmy.vcf")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(dir.read("firmy.vcf").contains("ORG:Drukarnia\r\n"));
    EXPECT_TRUE(dir.read("firmy.vcf").contains("ADR;TYPE=work:;;ul. D\xc5\x82uga 5;Krak\xc3\xb3w;;31-147;\r\n"));

    // Into an empty personal file, and a second time: everything exists already.
    dir.write("inne.adb", "");
    r = batch({"import", dir.file("inne.adb"), dir.file("firmy.vcf"), "--company"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(dir.read("inne.adb"), dir.read("bazaf.adb"));
    r = batch({"import", dir.file("inne.adb"), dir.file("firmy.vcf"), "--company"});
    EXPECT_TRUE(r.out.contains("added 0\n") && r.out.contains("skipped as existing 1\n")) << r.out.toStdString();
    EXPECT_EQ(dir.read("inne.adb"), dir.read("bazaf.adb"));
}

TEST(BatchContacts, RefusesAContactFileItCannotRead)
{
    TempDir dir;
    dir.write("nowi.csv", "Nazwisko\r\nAdam\r\n");
    BatchRun r = batch({"import", dir.file("baza.adb"), dir.file("nowi.csv")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("File not found")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.file("baza.adb")));
    dir.write("baza.adb", "");
    EXPECT_EQ(batch({"import", dir.file("baza.adb"), dir.file("nowi.txt")}).code, 1);
    EXPECT_EQ(batch({"import", dir.file("baza.adb")}).code, 2);
}
