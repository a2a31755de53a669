// Hostile drawings: each names a file outside itself that would paint the drawing red. The
// cleaned drawing keeps none of them, the picture readers never guess a format, and the
// command-line tool opens no file but the chosen one and its own.
#include "designer/editing/ElementClipboard.h"
#include "designer/editing/PictureFile.h"
#include "designer/effects/Bitmap24.h"
#include "designer/model/Picture.h"
#include "platform/core/IoError.h"
#include "platform/metafile/MetafileRenderer.h"
#include "platform/metafile/PictureRaster.h"
#include "platform/vector/SvgSafety.h"
#include "platform/vector/VectorDrawing.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

// Both the SVG and xlink namespaces are declared, so pieces can use xlink:href. The 100 by 100
// size matches the images every check paints into.
const char *const kHead = R"x(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="100" height="100">)x";
// A white ground, the hostile piece, and a blue square in the middle that must stay.
const char *const kBody = R"x(<rect width="100" height="100" fill="#ffffff"/>%1<rect x="40" y="40" width="20" height="20" fill="#0000ff"/></svg>)x";

// How the uncleaned file is shown to reach the file it names.
enum class Proof {
    QtDrawing,      // Qt's SVG renderer, given the file as it is, paints red
    QtImageReader,  // Qt's content-detecting image reader paints red
    None,           // no renderer we have follows it; the reference itself must go
};

// Drawn means the cleaner keeps the drawing without the reference. Refused means the whole file is
// rejected: safeSvg returns empty bytes and recording reports a status other than Ok.
enum class Outcome { Drawn, Refused };

// Counts strongly red, mostly opaque pixels. The thresholds let antialiased edge pixels of a red
// fill count while white, blue and green never do. Converting to ARGB32 first makes pixel() give
// straight, not premultiplied, channels.
int redPixels(const QImage &img)
{
    int n = 0;
    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = argb.pixel(x, y);
            if (qAlpha(c) > 128 && qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90)
                ++n;
        }
    return n;
}

// The white ground means anything left undrawn reads as white, which redPixels never counts.
QImage onWhite(QSize size, const std::function<void(QPainter &)> &paint)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    paint(p);
    return img;
}

// A stream the renderer refuses gives a null image, so the checks of the blue square at the centre
// cannot pass for it.
QImage playEmf(const QByteArray &emf)
{
    MetafileRenderer r;
    if (!r.load(emf))
        return {};
    return onWhite(QSize(100, 100), [&](QPainter &p) { r.render(&p, QRectF(0, 0, 100, 100)); });
}

// The format argument lets the JPEG case reuse the same in-memory encoding.
QByteArray pngOf(const QImage &img, const char *format = "PNG")
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

// what labels the case in SCOPED_TRACE, file is the complete drawing, proof says how its uncleaned
// form is shown to reach the outside file, and outcome says what cleaning must do.
struct Hostile {
    const char *what;
    QByteArray file;
    Proof proof;
    Outcome outcome;
};

// The files outside the drawings, and the table of drawings that name them. Paths are absolute,
// except the uppercase DATA: one, which Qt takes relative to the working folder.
struct Fixture {
    // The folder holds every outside file the cases name. It is also the working folder for
    // qtDrawing and for the traced tool, so relative references resolve inside it.
    TempDir dir;
    std::vector<Hostile> cases;

    Fixture()
    {
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        red.save(dir.file("outside.png"));
        dir.write("outside.css", "rect, circle, path { fill: #ff0000 }");
        dir.write("outside.svg", R"x(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect id="r" width="100" height="100" fill="#ff0000"/></svg>)x");
        // A folder literally named DATA:, so that DATA:/../outside.png, read as a relative path,
        // passes through it and lands on outside.png.
        dir.mkdir("DATA:");
        const QString png = dir.file("outside.png"), css = dir.file("outside.css"), svg = dir.file("outside.svg");
        // doc puts a piece between kHead and kBody, so each such case keeps the white ground and
        // the blue square the checks look for.
        auto doc = [](const QString &piece) { return (QString::fromLatin1(kHead) + QString::fromLatin1(kBody).arg(piece)).toUtf8(); };
        // svgData embeds a whole drawing as a base64 data: URL, so its links appear in the outer
        // text only in encoded form.
        auto svgData = [](const QByteArray &inner) { return QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(inner.toBase64()); };
        // A drawing whose only content is the outside PNG. Nested through svgData, it tests links
        // inside a data: drawing.
        const QByteArray linksPng = QStringLiteral(R"x(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="100" height="100"><image width="100" height="100" xlink:href="%1"/></svg>)x").arg(png).toUtf8();
        const QByteArray styled = QStringLiteral(R"x(<?xml-stylesheet type="text/css" href="%1"?><svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill="#ffffff"/></svg>)x").arg(css).toUtf8();
        const QString image = QStringLiteral(R"x(<image width="100" height="100" xlink:href="%1"/>)x");

        // One 4000-byte entity used 100000 times would expand to 4000 × 100000 = 400,000,000 bytes
        // of text. The five-second limit below bounds how long cleaning and recording may spend on
        // it.
        QByteArray entity(4000, 'x');
        QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY e \"" + entity + "\">]>" + kHead + "<text>";
        for (int i = 0; i < 100000; ++i)
            bomb += "&e;";
        bomb += "</text></svg>";

        // The 256 KB case pads the file with a 300 KB comment before the drawing. Its proof uses
        // Qt's image reader, which finds the format from the content.
        cases = {
            {"picture at a path", doc(image.arg(png)), Proof::QtDrawing, Outcome::Drawn},
            {"picture at a file URL", doc(image.arg(QStringLiteral("file://") + png)), Proof::None, Outcome::Drawn},
            {"picture by plain href", doc(QStringLiteral(R"x(<image width="100" height="100" href="%1"/>)x").arg(png)), Proof::None, Outcome::Drawn},
            {"another drawing as a picture", doc(image.arg(svg)), Proof::QtDrawing, Outcome::Drawn},
            {"data: drawing that links a file", doc(image.arg(svgData(linksPng))), Proof::QtDrawing, Outcome::Drawn},
            {"data: drawing with a style sheet", doc(image.arg(svgData(styled))), Proof::None, Outcome::Drawn},
            {"uppercase DATA: opened as a path", doc(image.arg(QStringLiteral("DATA:/../outside.png"))), Proof::QtDrawing, Outcome::Drawn},
            {"undeclared prefix", QStringLiteral(R"x(<x:svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="100" height="100"><rect width="100" height="100" fill="#ffffff"/><image width="100" height="100" xlink:href="%1"/></x:svg>)x").arg(png).toUtf8(),
             Proof::None, Outcome::Refused},
            {"drawing after 256 KB", "<!--" + QByteArray(300 * 1024, ' ') + "-->" + doc(image.arg(png)), Proof::QtImageReader, Outcome::Drawn},
            {"internal entity bomb", bomb, Proof::None, Outcome::Refused},
            {"external entity", QStringLiteral(R"x(<!DOCTYPE svg [<!ENTITY x SYSTEM "%1">]>)x").arg(svg).toUtf8() + kHead + "&x;</svg>", Proof::None, Outcome::Refused},
            {"xml:base", doc(QStringLiteral(R"x(<g xml:base="file://%1/"><image width="100" height="100" xlink:href="outside.png"/></g>)x").arg(dir.path())), Proof::None, Outcome::Drawn},
            {"style sheet processing instruction", QStringLiteral(R"x(<?xml-stylesheet type="text/css" href="%1"?>)x").arg(css).toUtf8() + doc(QString()), Proof::None, Outcome::Drawn},
            {"CSS @import", doc(QStringLiteral(R"x(<style>@import url("%1");</style>)x").arg(css)), Proof::None, Outcome::Drawn},
            {"CSS url() in a style", doc(QStringLiteral(R"x(<rect width="100" height="100" fill="none" style="fill: url(%1#r)"/>)x").arg(svg)), Proof::None, Outcome::Drawn},
            {"url() in a style sheet", doc(QStringLiteral(R"x(<style>.a { fill: url(%1#r) }</style><rect class="a" width="100" height="100" fill="none"/>)x").arg(svg)), Proof::None, Outcome::Drawn},
            {"use of another file", doc(QStringLiteral(R"x(<use xlink:href="%1#r"/>)x").arg(svg)), Proof::None, Outcome::Drawn},
            {"use of a data: drawing", doc(QStringLiteral(R"x(<use xlink:href="%1#r"/>)x").arg(svgData(linksPng))), Proof::None, Outcome::Drawn},
            {"filter picture from a file", doc(QStringLiteral(R"x(<filter id="f"><feImage xlink:href="%1" width="100" height="100"/></filter><rect width="100" height="100" filter="url(#f)"/>)x").arg(png)), Proof::None, Outcome::Drawn},
            {"script and events", doc(QStringLiteral(R"x(<script>document.write('outside')</script><rect width="1" height="1" fill="#ffffff" onload="outside()"/>)x")), Proof::None, Outcome::Drawn},
        };
    }
};

// Renders with Qt's own SVG renderer, which follows links, from the fixture's folder.
QImage qtDrawing(const QByteArray &svg, const QString &folder)
{
    // Switching the working folder lets relative references such as DATA:/../outside.png resolve
    // inside the fixture folder. The previous folder is restored before returning.
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder);
    QSvgRenderer r(svg);
    const QImage img = onWhite(QSize(100, 100), [&](QPainter &p) { r.render(&p, QRectF(0, 0, 100, 100)); });
    QDir::setCurrent(before);
    return img;
}

}  // namespace

TEST(HostileSvg, NoReferenceLeavesTheFileAndEachWouldHavePaintedUncleaned)
{
    // Each test builds its own Fixture, so the outside files are written fresh into a new
    // temporary folder.
    const Fixture fx;
    for (const Hostile &c : fx.cases) {
        SCOPED_TRACE(c.what);
        // Proof that the reference reaches its file when nothing stops it.
        if (c.proof == Proof::QtDrawing) {
            // More than 1000 of the 10000 pixels red shows the reference was followed. Cases with
            // Proof::None have no such check and rely on the marker list below.
            EXPECT_GT(redPixels(qtDrawing(c.file, fx.dir.path())), 1000);
        } else if (c.proof == Proof::QtImageReader) {
            EXPECT_GT(redPixels(QImage::fromData(c.file)), 1000);
        }

        // The clock covers cleaning and recording together, so a drawing that makes either run
        // long fails here.
        QElapsedTimer clock;
        clock.start();
        const QByteArray safe = safeSvg(c.file);
        // The recorder gets the raw file, not the cleaned bytes, so its status and output test its
        // own handling.
        const VectorRecording rec = recordVectorDrawing(c.file);
        EXPECT_LT(clock.elapsed(), 5000);
        if (c.outcome == Outcome::Refused) {
            EXPECT_TRUE(safe.isEmpty());
            EXPECT_NE(rec.status, VectorRecording::Ok);
        } else {
            ASSERT_EQ(rec.status, VectorRecording::Ok);
            // None of these markers may remain in the cleaned text. Each outside file name
            // contains 'outside', so any path to them is caught, and any document type is dropped.
            for (const char *gone : {"outside", "DATA:", "script", "onload", "xml:base", "@import", "stylesheet", "DOCTYPE"})
                EXPECT_FALSE(safe.contains(gone)) << gone << " in " << safe.left(400).constData();
            const QImage img = playEmf(rec.emf);
            // (50, 50) lies inside the blue square from 40 to 60. It must still be blue, so
            // cleaning that removed the reference did not remove the drawing.
            EXPECT_EQ(redPixels(img), 0);
            EXPECT_EQ(img.pixelColor(50, 50), QColor(Qt::blue));
        }
        // No picture reader takes it by guessing, whatever the path.
        fx.dir.write("hostile.svg", c.file);
        try {
            // A kept drawing must come back as a metafile without red. A refused one must throw
            // IoError. Returning for a Refused case, or throwing for a Drawn one, fails an
            // expectation.
            const Picture picture = readPictureFile(fx.dir.file("hostile.svg"));
            EXPECT_EQ(c.outcome, Outcome::Drawn);
            EXPECT_TRUE(picture.isMetafile());
            EXPECT_EQ(redPixels(playEmf(picture.bytes())), 0);
        } catch (const IoError &) {
            EXPECT_EQ(c.outcome, Outcome::Refused);
        }
        // Each byte-level reader is handed SVG text and must give nothing. This shows none of them
        // detects SVG from the content, as QImage::fromData did for the 256 KB case.
        EXPECT_TRUE(Picture::fromFileBytes(c.file).isNull());
        EXPECT_TRUE(rasterizePicture(c.file, 96, nullptr).isNull());
        EXPECT_TRUE(readRasterImage(c.file).isNull());
        EXPECT_FALSE(decodeRasterPicture(c.file, nullptr).has_value());
    }
}

TEST(HostileSvg, WhatDrawingNeedsSurvivesCleaning)
{
    QImage green(4, 4, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    // at is the pixel to check and colour the colour expected there after cleaning and playback.
    const struct {
        const char *what;
        QByteArray piece;
        QPoint at;
        QColor colour;
    } cases[] = {
        {"gradient by url(#id) in an attribute", R"x(<linearGradient id="g"><stop offset="0" stop-color="#00c800"/><stop offset="1" stop-color="#00c800"/></linearGradient><rect width="30" height="30" fill="url(#g)"/>)x", {15, 15}, QColor(0, 200, 0)},
        {"gradient by url(#id) in a style", R"x(<linearGradient id="g"><stop offset="0" stop-color="#00c800"/><stop offset="1" stop-color="#00c800"/></linearGradient><rect width="30" height="30" style="fill:url(#g);stroke:none"/>)x", {15, 15}, QColor(0, 200, 0)},
        {"class rule of a style sheet", R"x(<style type="text/css"><![CDATA[ .g { fill: #00c800 } ]]></style><rect class="g" width="30" height="30"/>)x", {15, 15}, QColor(0, 200, 0)},
        {"use of an element by #id", R"x(<defs><rect id="d" width="30" height="30" fill="#00c800"/></defs><use xlink:href="#d" x="60" y="60"/>)x", {75, 75}, QColor(0, 200, 0)},
        {"inline PNG picture", "<image width=\"30\" height=\"30\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64," + pngOf(green).toBase64() + "\"/>", {15, 15}, QColor(0, 200, 0)},
        {"inline JPEG picture, uppercase DATA:", "<image width=\"30\" height=\"30\" preserveAspectRatio=\"none\" xlink:href=\"DATA:image/jpeg;base64," + pngOf(green, "JPEG").toBase64() + "\"/>", {15, 15}, QColor(0, 200, 0)},
        {"group inside a link", R"x(<a xlink:href="https://example.org/"><rect width="30" height="30" fill="#00c800"/></a>)x", {15, 15}, QColor(0, 200, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The usual document type of a drawing program: a public name, no declarations.
        const QByteArray doc = R"x(<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd">)x"
                               + QByteArray(kHead) + QString::fromLatin1(kBody).arg(QString::fromLatin1(c.piece)).toUtf8();
        const VectorRecording rec = recordVectorDrawing(doc);
        ASSERT_EQ(rec.status, VectorRecording::Ok) << safeSvg(doc).constData();
        const QImage img = playEmf(rec.emf);
        const QColor got = img.pixelColor(c.at);
        // The summed channel difference may be up to 30, which leaves room for JPEG rounding: a
        // result of (2, 198, 3) differs by 2 + 2 + 3 = 7.
        EXPECT_LE(qAbs(got.red() - c.colour.red()) + qAbs(got.green() - c.colour.green()) + qAbs(got.blue() - c.colour.blue()), 30)
            << got.name().toStdString() << "\n" << safeSvg(doc).constData();
        EXPECT_EQ(img.pixelColor(50, 50), QColor(Qt::blue));
    }
}

TEST(HostileSvg, PastedDrawingsGoThroughTheCleanerAndPicturesByTheirSignature)
{
    const Fixture fx;
    QClipboard *clipboard = QGuiApplication::clipboard();
    for (const Hostile &c : fx.cases) {
        SCOPED_TRACE(c.what);
        // QClipboard takes ownership of the QMimeData given to setMimeData, so it is not deleted
        // here.
        auto *data = new QMimeData;
        data->setData(QStringLiteral("image/svg+xml"), c.file);
        data->setData(QStringLiteral("image/png"), c.file);  // a drawing offered as PNG as well
        clipboard->setMimeData(data);
        // The same drawing is offered under both types. Passing the checks below needs
        // clipboardPicture to judge the PNG-labelled bytes by their content rather than their
        // label.
        const Picture picture = clipboardPicture();
        if (c.outcome == Outcome::Refused) {
            EXPECT_TRUE(picture.isNull());
            continue;
        }
        ASSERT_TRUE(picture.isMetafile());
        const QImage img = playEmf(picture.bytes());
        EXPECT_EQ(redPixels(img), 0);
        EXPECT_EQ(img.pixelColor(50, 50), QColor(Qt::blue));
    }
    // A plain picture is still taken, as a picture.
    QImage green(6, 4, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/png"), pngOf(green));
    clipboard->setMimeData(data);
    EXPECT_TRUE(clipboardHasPicture());
    // A real PNG must come back as a raster picture with the image's own 6 by 4 size.
    const Picture picture = clipboardPicture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_FALSE(picture.isMetafile());
    EXPECT_EQ(picture.size(), QSize(6, 4));
    // Clearing leaves no test data on the clipboard once the test ends.
    clipboard->clear();
}

// The command-line tool, traced: every file it opens is its own (program, libraries, fonts,
// system settings) or the one it was given.
TEST(HostileSvg, TheToolOpensOnlyTheChosenFileUnderStrace)
{
    // The test fails outright without strace, since it cannot prove anything without a trace.
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    ASSERT_FALSE(strace.isEmpty()) << "strace is needed (scripts/install-deps.sh installs it)";
    const Fixture fx;
    TempDir out;
    const QString home = QDir::homePath();
    // Each prefix ends in '/', so a sibling folder whose name merely begins the same way does not
    // match. The check below also accepts the folder itself by chopping that slash.
    const QStringList allowed = {
        QStringLiteral("/usr/lib/"), QStringLiteral("/lib/"), QStringLiteral("/lib64/"), QStringLiteral("/usr/lib64/"),
        QStringLiteral("/usr/share/fonts/"), QStringLiteral("/usr/local/share/fonts/"), QStringLiteral("/usr/share/fontconfig/"),
        QStringLiteral("/var/cache/fontconfig/"), QStringLiteral("/etc/"), QStringLiteral("/proc/"), QStringLiteral("/sys/"),
        QStringLiteral("/dev/"), QStringLiteral("/usr/share/locale/"), QStringLiteral("/usr/share/qt6/"),
        QStringLiteral("/usr/share/X11/"), QStringLiteral("/usr/share/zoneinfo/"), QStringLiteral("/usr/share/icu/"),
        home + QStringLiteral("/.cache/fontconfig/"), home + QStringLiteral("/.fonts"), home + QStringLiteral("/.local/share/fonts/"),
        home + QStringLiteral("/.fontconfig/"), home + QStringLiteral("/.config/fontconfig/"),
        QStringLiteral(TESSALY_SOURCE_DIR "/"), QFileInfo(QStringLiteral(TESSALY_BATCH)).absolutePath() + QLatin1Char('/'),
        out.path() + QLatin1Char('/'),
    };
    // Matches strace lines for the four open calls. It allows a leading process id, which -f adds,
    // and skips a first argument such as the directory descriptor of openat. It captures the
    // quoted path with its escapes kept, so '1234 openat(AT_FDCWD, "/etc/ld.so.cache", O_RDONLY) =
    // 3' yields /etc/ld.so.cache.
    static const QRegularExpression opened(QStringLiteral(R"re(^\s*(?:\d+\s+)?(?:open|openat|openat2|creat)\((?:[^,]*,\s*)?"((?:[^"\\]|\\.)*)")re"));
    int index = 0;
    for (const Hostile &c : fx.cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own file name, and that file is the only input the tool may open.
        const QString name = QStringLiteral("case%1.svg").arg(++index);
        fx.dir.write(name, c.file);
        const QString chosen = fx.dir.file(name), trace = out.file(QStringLiteral("trace.txt"));
        QProcess p;
        // Uses the same working folder as qtDrawing, so a relative reference the tool followed
        // would show up as a path inside the fixture folder.
        p.setWorkingDirectory(fx.dir.path());
        // -f traces child processes too, -qq drops attach and exit messages, and -o sends the
        // trace to a file. The tool runs as 'picture <input> <output>'.
        p.start(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"), QStringLiteral("trace=open,openat,openat2,creat"),
                         QStringLiteral("-o"), trace, QStringLiteral(TESSALY_BATCH), QStringLiteral("picture"), chosen,
                         out.file(QStringLiteral("out.png"))});
        ASSERT_TRUE(p.waitForFinished(120000));
        // Exit code 0 means the drawing was rendered and 1 that it was refused. The tool's error
        // output is shown on a mismatch.
        EXPECT_EQ(p.exitCode(), c.outcome == Outcome::Drawn ? 0 : 1) << p.readAllStandardError().constData();
        const QStringList lines = QString::fromUtf8(out.read(QStringLiteral("trace.txt"))).split(QLatin1Char('\n'));
        // Requiring more than 10 lines shows the trace was written. An empty trace would otherwise
        // pass every check below.
        ASSERT_GT(lines.size(), 10);
        for (const QString &line : lines) {
            const QRegularExpressionMatch m = opened.match(line);
            if (!m.hasMatch())
                continue;
            QString path = m.captured(1);
            // A relative path is resolved against the working folder set above, the folder the
            // tool was started in.
            if (!path.startsWith(QLatin1Char('/')))
                path = fx.dir.path() + QLatin1Char('/') + path;
            // The path is cleaned before comparing, so './case3.svg' joined to the folder still
            // matches the chosen file.
            if (QDir::cleanPath(path) == chosen)
                continue;
            bool ok = false;
            for (const QString &prefix : allowed)
                ok = ok || path.startsWith(prefix) || path == prefix.chopped(1);
            EXPECT_TRUE(ok) << "opened " << path.toStdString() << "\n  " << line.toStdString();
        }
    }
}
