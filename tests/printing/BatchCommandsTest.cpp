/*
 * Runs the command-line batch program as a child process and checks its exit status, standard
 * output and error text for the layouts, render and fit commands and for unknown options. batch()
 * starts the program with the given arguments and packs up what it returns. rowsOf() cuts the
 * listing of one card format out of the layouts output, so rows can be compared with the names
 * LayoutFile reads from the layout files. Expected statuses are 0 for success, 1 when something
 * named cannot be found or read, and 2 for bad usage.
 */
#include "designer/model/Card.h"
#include "platform/core/FileIo.h"
#include "printing/layout/LayoutFile.h"
#include "support/TempDir.h"
#include "templates/format/CompFileIo.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
const QString kCard85x54Template = QStringLiteral(TESSALY_SOURCE_DIR "/tests/templates/format/fixtures/business-card.wzz");
// The directory that holds the batch program, where the tests read the layout files the program
// lists.
const QString kBatchDir = QFileInfo(QStringLiteral(TESSALY_BATCH)).absolutePath();

struct BatchResult {
    int status;
    QString out, errors;
};

// Waits up to 120 seconds and decodes both streams as UTF-8. A process that does not exit normally
// reports -1 instead of an exit code, so a crash never matches an expected 0, 1 or 2.
BatchResult batch(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(TESSALY_BATCH), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The listed rows of one format: every line after the heading row up to the next blank line.
QStringList rowsOf(const QString &out, const QString &format)
{
    const QStringList lines = out.split(QLatin1Char('\n'));
    // The heading row is the format followed by " (" and anything. The format is escaped so its
    // spaces and other characters match literally, and indexOf gives -1 when the format is absent.
    const qsizetype at = lines.indexOf(QRegularExpression(QRegularExpression::escape(format) + QStringLiteral(" \\(.*")));
    QStringList rows;
    // Rows start two lines below the heading, skipping the one line between them. With at = -1 the
    // loop does not run, so a missing format yields an empty list.
    for (qsizetype i = at + 2; at >= 0 && i < lines.size() && !lines[i].isEmpty(); ++i)
        rows << lines[i];
    return rows;
}
}  // namespace

TEST(BatchLayouts, ListsTheNamesLayoutTakesWithCardPaperAndGrid)
{
    const BatchResult all = batch({QStringLiteral("layouts")});
    ASSERT_EQ(all.status, 0) << all.errors.toStdString();
    for (const char *format : {"90 x 50", "85 x 54"}) {
        SCOPED_TRACE(format);
        // Each format maps to one layout file, whose names must match the listed rows one for one
        // and in order.
        const QString file = kBatchDir + (QLatin1String(format) == QLatin1String("90 x 50") ? "/ust90x50.opt" : "/ust85x54.opt");
        const QStringList names = LayoutFile::load(file).names();
        const QStringList rows = rowsOf(all.out, QLatin1String(format));
        ASSERT_EQ(rows.size(), names.size());
        for (int i = 0; i < names.size(); ++i)
            EXPECT_TRUE(rows[i].startsWith(QStringLiteral("  ") + names[i] + QStringLiteral("  "))) << rows[i].toStdString();
    }
    // One known row is checked in full: the name, the card size, the paper with its orientation,
    // and columns x rows, separated by runs of spaces.
    EXPECT_TRUE(all.out.contains(QRegularExpression(QStringLiteral("\\n  Avery L7413 +90 x 50.8 mm +A4 portrait +2 x 5\\n"))))
        << all.out.toStdString();

    // One format; a name as listed is one the sheet command takes.
    const BatchResult one = batch({QStringLiteral("layouts"), QStringLiteral("--format"), QStringLiteral("85 x 54")});
    ASSERT_EQ(one.status, 0);
    EXPECT_TRUE(rowsOf(one.out, QStringLiteral("90 x 50")).isEmpty());
    const QStringList rows = rowsOf(one.out, QStringLiteral("85 x 54"));
    ASSERT_GE(rows.size(), 2);
    // The second row's name is cut out by dropping the two-space indent and taking the text up to
    // the next double space. Passing it back to sheet shows that a listed name is accepted
    // verbatim.
    const QString name = rows[1].mid(2).section(QStringLiteral("  "), 0, 0);
    TempDir dir;
    const BatchResult sheet = batch({QStringLiteral("sheet"), kCard85x54Template, dir.file("s.ppv"), QStringLiteral("--layout"), name});
    EXPECT_EQ(sheet.status, 0) << sheet.errors.toStdString();

    // A format written without spaces is not a known format: status 2, and the error quotes the
    // value as given.
    const BatchResult badFormat = batch({QStringLiteral("layouts"), QStringLiteral("--format"), QStringLiteral("90x50")});
    EXPECT_EQ(badFormat.status, 2);
    EXPECT_TRUE(badFormat.errors.contains(QStringLiteral("'90x50'"))) << badFormat.errors.toStdString();
    // An empty directory holds neither layout file, so the command fails with status 1 and names
    // both files.
    const BatchResult noFiles = batch({QStringLiteral("layouts"), QStringLiteral("--dir"), dir.path()});
    EXPECT_EQ(noFiles.status, 1);
    EXPECT_TRUE(noFiles.errors.contains(QStringLiteral("ust90x50.opt")) && noFiles.errors.contains(QStringLiteral("ust85x54.opt")));
}

TEST(BatchOptions, AnUnknownOptionIsNamedWithTheCommandsUsage)
{
    TempDir dir;
    const struct {
        QStringList args;
        const char *usage;
    } cases[] = {
        {{QStringLiteral("render"), kCard85x54Template, dir.file("a.png"), QStringLiteral("--dpl"), QStringLiteral("300")},
         "usage: tessaly-batch render TEMPLATE.wzz OUT.png [--dpi N]"},
        {{QStringLiteral("sheet"), kCard85x54Template, dir.file("a.pdf"), QStringLiteral("--mark")}, "usage: tessaly-batch sheet "},
        {{QStringLiteral("layouts"), QStringLiteral("--format=90 x 50")}, "usage: tessaly-batch layouts "},
        {{QStringLiteral("contacts"), QStringLiteral("import"), dir.file("b.adb"), dir.file("a.csv"), QStringLiteral("--firma")},
         "usage: tessaly-batch contacts "},
    };
    for (const auto &c : cases) {
        const BatchResult r = batch(c.args);
        // The option under test is the first argument starting with "--". "--format=90 x 50"
        // counts as one unknown option, because only the form with a separate value is accepted.
        const QString option = *std::find_if(c.args.begin(), c.args.end(), [](const QString &a) { return a.startsWith("--"); });
        EXPECT_EQ(r.status, 2) << option.toStdString();
        EXPECT_TRUE(r.errors.contains(QStringLiteral("unknown option '%1'").arg(option))) << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(QLatin1String(c.usage))) << r.errors.toStdString();
    }
    // No command given a bad option may leave any output file behind.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(BatchRender, DrawsAt300DpiUnlessToldOtherwise)
{
    TempDir dir;
    // The 85 x 54 card: 321 x 204 screen pixels.
    const struct {
        QStringList options;
        QSize size;
        int dotsPerMetre;
    } cases[] = {
        {{}, {1003, 638}, 11811},
        {{QStringLiteral("--dpi"), QStringLiteral("96")}, {321, 204}, 3780},
    };
    for (const auto &c : cases) {
        const BatchResult r = batch(QStringList{QStringLiteral("render"), kCard85x54Template, dir.file("card.png")} + c.options);
        ASSERT_EQ(r.status, 0) << r.errors.toStdString();
        const QImage png(dir.file("card.png"));
        EXPECT_EQ(png.size(), c.size);
        EXPECT_EQ(png.dotsPerMeterX(), c.dotsPerMetre);
    }
}

// "fit" switches shrink to fit on for one named text of a template and keeps everything else,
// a two-sided template's back included; the script learns the size the text now comes to.
TEST(BatchFit, SwitchesShrinkToFitOnForANamedTextAndKeepsTheBack)
{
    TempDir dir;
    Card front(kCard90x50), back(kCard90x50);
    TKLabel *name = front.insertText(QPoint(40, 60));
    name->setCaption(QStringLiteral("Konstancja Wielkopolska-Żółtowska-Przybyszewska i Wspólnicy"));
    front.insertShape(QPoint(10, 10));
    back.insertText(QPoint(20, 20))->setCaption(QStringLiteral("Rewers"));
    const QByteArray in = saveTwoSidedToBytes(front, &back);
    dir.write(QStringLiteral("in.wzz"), in);

    // The element is named in lower case while the output starts with "KLabel1", so the name is
    // matched without regard to case and reported in its stored form.
    const BatchResult r = batch({QStringLiteral("fit"), dir.file("in.wzz"), dir.file("out.wzz"), QStringLiteral("klabel1"),
                                 QStringLiteral("--min"), QStringLiteral("6.5")});
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("KLabel1 "))) << r.out.toStdString();
    Card readFront;
    TemplateBack readBack;
    ASSERT_TRUE(loadTwoSidedFromBytes(readFront, readBack, dir.read(QStringLiteral("out.wzz"))));
    // --min 6.5 points is stored in tenths, as 65.
    EXPECT_EQ(static_cast<TKLabel *>(readFront.findByName(QStringLiteral("KLabel1")))->shrinkMinTenths, 65);
    ASSERT_TRUE(readBack.card);
    name->shrinkMinTenths = 65;
    // Setting the same field on the in-memory cards and saving them again must reproduce the
    // output file byte for byte, so fit changes nothing but that field and keeps the back.
    EXPECT_EQ(dir.read(QStringLiteral("out.wzz")), saveTwoSidedToBytes(front, &back));

    const struct {
        QStringList args;
        int status;
        const char *says;
    } faults[] = {
        {{dir.file("in.wzz"), dir.file("x.wzz"), QStringLiteral("KLabel9")}, 1, "no element named KLabel9"},
        {{dir.file("in.wzz"), dir.file("x.wzz"), QStringLiteral("KShape1")}, 1, "KShape1 is not a text"},
        {{dir.file("in.wzz"), dir.file("x.wzz"), QStringLiteral("KLabel1"), QStringLiteral("--min"), QStringLiteral("0")}, 2, "--min"},
        {{dir.file("in.wzz"), dir.file("x.wzz")}, 2, "usage: fit IN.wzz OUT.wzz ELEMENT [--min PT]"},
    };
    // Lookup failures exit with 1; bad usage, such as a minimum of 0 or a missing element
    // argument, exits with 2. None of them may write the output file.
    for (const auto &f : faults) {
        const BatchResult bad = batch(QStringList{QStringLiteral("fit")} + f.args);
        EXPECT_EQ(bad.status, f.status) << f.says;
        EXPECT_TRUE(bad.errors.contains(QLatin1String(f.says))) << bad.errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir.file("x.wzz")));
    }
    // The general help text lists fit with the same usage line.
    EXPECT_TRUE(batch({QStringLiteral("help")}).errors.contains(QStringLiteral("fit IN.wzz OUT.wzz ELEMENT [--min PT]")));
}
