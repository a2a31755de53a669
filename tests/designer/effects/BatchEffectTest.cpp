/*
 * Runs the effect batch command as a separate process through runBatch. It compares the bitmap
 * file the command writes with what the in-process effect code gives for the same picture. The
 * arguments are effect, strength, input file and output file, with --seed allowed before or after
 * the files. Bad arguments must exit with 2 and file errors with 1, and in neither case may the
 * output file change.
 */
#include "Fixtures.h"
#include "designer/effects/EffectKind.h"
#include "support/BatchRun.h"
#include "support/TempDir.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
// Each run uses the effect command with a last runBatch argument of 60000; the tests read only the
// exit code and the error text from the result.
BatchRun batch(const QStringList &args) { return runBatch(QStringLiteral("effect"), args, 60000); }
}  // namespace

TEST(BatchEffect, WritesTheProcessedPictureAsBitmap)
{
    TempDir dir;
    const Bitmap24 start = fx_test::scene(64, 40);
    dir.write("in.bmp", encodeBmp24(start));
    // The same effect is given three ways, by number, by script name and by list text, and each
    // must give the inverted picture; Invert is called with no value, so strength 5 plays no part.
    for (const QString &name : {QStringLiteral("20"), QStringLiteral("Invert"), QString::fromUtf8("Negatyw")}) {
        ASSERT_EQ(batch({name, "5", dir.file("in.bmp"), dir.file("out.bmp")}).code, 0) << name.toStdString();
        Bitmap24 expected = start;
        Effect_Invert(expected);
        EXPECT_EQ(dir.read("out.bmp"), encodeBmp24(expected));
    }
    // Strength maps as in the designer; noise repeats with its seed.
    ASSERT_EQ(batch({"mosaic", "40", dir.file("in.bmp"), dir.file("m.bmp")}).code, 0);
    Bitmap24 mosaic = start;
    applyEffect(mosaic, EffectKind::Mosaic, 40);
    EXPECT_EQ(dir.read("m.bmp"), encodeBmp24(mosaic));
    // With the same seed the bytes match, whether --seed comes after the file names or before
    // them.
    ASSERT_EQ(batch({"2", "50", dir.file("in.bmp"), dir.file("n1.bmp"), "--seed", "9"}).code, 0);
    ASSERT_EQ(batch({"2", "50", "--seed", "9", dir.file("in.bmp"), dir.file("n2.bmp")}).code, 0);
    EXPECT_EQ(dir.read("n1.bmp"), dir.read("n2.bmp"));
}

TEST(BatchEffect, RefusesBadArgumentsAndReportsFileErrors)
{
    TempDir dir;
    dir.write("in.bmp", encodeBmp24(fx_test::scene(16, 16)));
    dir.write("text.bmp", "not a picture");
    dir.write("keep.bmp", "old");
    const QString in = dir.file("in.bmp"), out = dir.file("keep.bmp");
    struct Case {
        QStringList args;
        int code;
        const char *message;
    };
    // Each row holds the arguments, the exit code and a text the error output must contain; code 2
    // marks arguments refused outright, and code 1 marks files that cannot be read or written.
    const Case cases[] = {
        {{"21", "5", in, out}, 2, "unknown effect"},
        {{"blur", "5", in, out}, 2, "unknown effect"},
        {{"0", "101", in, out}, 2, "from 0 to 100"},
        {{"0", "-1", in, out}, 2, "from 0 to 100"},
        {{"0", "five", in, out}, 2, "from 0 to 100"},
        {{"0", "5", in, dir.file("out.png")}, 2, ".bmp"},
        {{"0", "5", in}, 2, "usage"},
        {{"0", "5", dir.file("missing.jpg"), out}, 1, "File not found."},
        {{"0", "5", dir.file("text.bmp"), out}, 1, "not a picture"},
        {{"0", "5", in, dir.file("no/such/dir/out.bmp")}, 1, "out.bmp: "},
    };
    for (const Case &c : cases) {
        const BatchRun r = batch(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
    // Seven of the cases name keep.bmp as their output, so its old contents show that none of them
    // wrote a file.
    EXPECT_EQ(dir.read("keep.bmp"), "old");  // nothing written on failure
}
