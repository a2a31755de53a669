// The held-back real-world logos: each inserted through the command-line tool and drawn at
// 300 dpi from its metafile must look like librsvg's drawing of the same file, and those the
// program itself draws with librsvg like Inkscape's drawing too; a sheet PDF with a logo keeps
// it as paths.
#include "designer/editing/PictureFile.h"
#include "designer/model/Card.h"
#include "support/BatchRun.h"
#include "support/TempDir.h"
#include "support/Tools.h"
#include "templates/format/CompFileIo.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

const QString kLogos = QStringLiteral(TESSALY_SOURCE_DIR "/tests/platform/vector/fixtures/logos");

QImage onWhite(const QImage &img)
{
    QImage out(img.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, img);
    return out;
}

// The mean colour distance (largest channel difference, 0 to 255) over the logo's area: the
// pixels that either drawing covers, both laid on white.
double colourDistance(const QImage &ours, const QImage &theirs)
{
    const QImage a = onWhite(ours.convertToFormat(QImage::Format_ARGB32)), b = onWhite(theirs.convertToFormat(QImage::Format_ARGB32));
    const QImage ma = ours.convertToFormat(QImage::Format_ARGB32), mb = theirs.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    qint64 n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        const auto *aa = reinterpret_cast<const QRgb *>(ma.constScanLine(y));
        const auto *ab = reinterpret_cast<const QRgb *>(mb.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (qAlpha(aa[x]) == 0 && qAlpha(ab[x]) == 0)
                continue;
            sum += std::max({qAbs(qRed(la[x]) - qRed(lb[x])), qAbs(qGreen(la[x]) - qGreen(lb[x])), qAbs(qBlue(la[x]) - qBlue(lb[x]))});
            ++n;
        }
    }
    return n ? sum / double(n) : 255;
}

int run(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(300000))
        return -1;
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}  // namespace

TEST(Logos, EachRealLogoDrawsAt300DpiLikeAnIndependentRenderer)
{
    REQUIRE_TOOLS("rsvg-convert", "inkscape");
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    const QString inkscape = QStandardPaths::findExecutable(QStringLiteral("inkscape"));
    // Shapes, gradients, clips and transparency match closely. Texts come out in the fonts
    // this machine has for the named families, which librsvg may choose differently. Logos
    // with masks or filter effects are drawn into pixels by librsvg (Qt leaves those out: the
    // Rust logo showed only its holes, the blurred shadows were missing): against librsvg's own
    // drawing they only show placement and scale, so Inkscape, a renderer of its own, draws
    // them as well (librsvg and Inkscape themselves differ by 1.6 on pyasn1's shadows).
    const struct {
        const char *file;
        double limit;
        double inkscapeLimit;  // 0: not drawn by librsvg in the program, not compared
    } logos[] = {
        {"vim.svg", 3, 0},
        {"imagemagick.svgz", 3, 0},
        {"nodejs-esm.svg", 3, 0},
        {"adwaita-parental-controls.svg", 3, 0},
        {"ferris-panics.svg", 3, 0},
        {"nomicon-safe-unsafe.svg", 3, 0},
        {"urllib3.svg", 3, 0},
        {"postgresql-dependencies.svg", 10, 0},  // texts
        {"rust-book-string.svg", 10, 0},         // texts
        {"pyasn1.svg", 3, 5},                    // blurred shadows
        {"rust-logo.svg", 3, 5},                 // a mask
    };
    TempDir dir;
    for (const auto &logo : logos) {
        SCOPED_TRACE(logo.file);
        const QString in = kLogos + QLatin1Char('/') + QLatin1String(logo.file);
        const QString ours = dir.file(QLatin1String(logo.file) + QStringLiteral(".ours.png"));
        const BatchRun r = runBatch(QStringLiteral("picture"), {in, ours, QStringLiteral("--dpi"), QStringLiteral("300")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QImage a(ours);
        ASSERT_FALSE(a.isNull());
        const QString theirs = dir.file(QLatin1String(logo.file) + QStringLiteral(".rsvg.png"));
        ASSERT_EQ(run(rsvg, {QStringLiteral("-w"), QString::number(a.width()), QStringLiteral("-h"), QString::number(a.height()),
                             QStringLiteral("-o"), theirs, in}),
                  0);
        const QImage b(theirs);
        ASSERT_EQ(b.size(), a.size());
        const double d = colourDistance(a, b);
        RecordProperty(logo.file, QString::number(d, 'f', 2).toStdString());
        std::printf("%-32s %5d x %-5d distance %.2f\n", logo.file, a.width(), a.height(), d);
        EXPECT_LE(d, logo.limit);
        if (logo.inkscapeLimit <= 0)
            continue;
        const QString other = dir.file(QLatin1String(logo.file) + QStringLiteral(".inkscape.png"));
        ASSERT_EQ(run(inkscape, {QStringLiteral("--export-type=png"), QStringLiteral("--export-filename=") + other,
                                 QStringLiteral("-w"), QString::number(a.width()), QStringLiteral("-h"),
                                 QString::number(a.height()), in}),
                  0);
        const QImage c(other);
        ASSERT_EQ(c.size(), a.size());
        const double e = colourDistance(a, c);
        std::printf("%-32s %5d x %-5d distance to Inkscape %.2f\n", logo.file, a.width(), a.height(), e);
        EXPECT_LE(e, logo.inkscapeLimit) << "against Inkscape";
    }
}

TEST(Logos, SheetPdfKeepsALogoAsPathsSharpAt1200Dpi)
{
    REQUIRE_TOOLS("pdfimages", "pdftoppm");
    const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    TempDir dir;
    // A logo of curves, a linear gradient and a see-through band: nothing that needs pixels.
    dir.write("logo.svg", R"x(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 50">)x"
                          R"x(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#000080"/>)x"
                          R"x(<stop offset="1" stop-color="#00a0ff"/></linearGradient></defs>)x"
                          R"x(<circle cx="25" cy="25" r="24" fill="#c00000"/><path d="M55 45 L75 5 L95 45 Z" fill="url(#g)"/>)x"
                          R"x(<rect x="50" y="20" width="50" height="8" fill="#ffff00" fill-opacity="0.5"/></svg>)x");
    Card card;
    auto image = std::make_unique<TKImage>();
    image->name = QStringLiteral("KImage1");
    image->picture = readPictureFile(dir.file("logo.svg"));
    image->setRect(QRect(20, 20, 200, 100));
    card.add(std::move(image));
    ASSERT_TRUE(SaveContainerToFile(card, dir.file("logo.wzz")));
    const BatchRun r = runBatch(QStringLiteral("sheet"), {dir.file("logo.wzz"), dir.file("sheet.pdf"), QStringLiteral("--first-page")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    QByteArray list;
    ASSERT_EQ(run(pdfimages, {QStringLiteral("-list"), dir.file("sheet.pdf")}, &list), 0);
    EXPECT_EQ(list.count('\n'), 2) << "only the heading of pdfimages' list, no image:\n" << list.constData();

    // At 1200 dpi the disc's edge goes from background to red within a few pixels.
    ASSERT_EQ(run(pdftoppm, {QStringLiteral("-r"), QStringLiteral("1200"), QStringLiteral("-f"), QStringLiteral("1"),
                             QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-x"), QStringLiteral("0"),
                             QStringLiteral("-y"), QStringLiteral("0"), QStringLiteral("-W"), QStringLiteral("3000"),
                             QStringLiteral("-H"), QStringLiteral("3000"), QStringLiteral("-png"), dir.file("sheet.pdf"),
                             dir.file("page")}),
              0);
    const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page*.png")});
    ASSERT_EQ(pages.size(), 1);
    const QImage page(dir.file(pages.first()));
    ASSERT_FALSE(page.isNull());
    // Rows across the disc's middle half, where its edge is steep.
    int top = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 60 && c.blue() < 60) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    ASSERT_GT(bottom - top, 100);
    int blurredRows = 0, edgeRows = 0;
    for (int y = top + (bottom - top) / 4; y < bottom - (bottom - top) / 4; y += 7) {
        int firstRed = -1, lastPaper = -1;
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            const bool red = c.red() > 150 && c.green() < 60 && c.blue() < 60;
            const bool paper = c.red() > 235 && c.green() > 235 && c.blue() > 235;
            if (paper && firstRed < 0)
                lastPaper = x;
            if (red) {
                firstRed = x;
                break;
            }
        }
        if (firstRed < 0 || lastPaper < 0)
            continue;
        ++edgeRows;
        if (firstRed - lastPaper > 4)
            ++blurredRows;
    }
    EXPECT_GT(edgeRows, 20);
    EXPECT_EQ(blurredRows, 0);
}
