// SVG and PDF drawings recorded once into a metafile: their size, what they keep as vectors,
// and the files they are not allowed to reach or that they cannot be.
#include "designer/editing/PictureFile.h"
#include "designer/model/Picture.h"
#include "platform/core/IoError.h"
#include "platform/core/UiTexts.h"
#include "platform/metafile/GdiConstants.h"
#include "platform/metafile/MetafileRenderer.h"
#include "platform/vector/SvgSafety.h"
#include "platform/vector/VectorDrawing.h"
#include "support/BatchRun.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <gtest/gtest.h>

#include <zlib.h>

using namespace tessaly;

namespace {

// Loads the metafile and plays it stretched over an image of exactly the given size, so a caller
// picks the scale by the size alone. A failed load is only recorded as a test failure, and the
// filled background still comes back. Passing Qt::transparent leaves each unpainted pixel with
// alpha 0, which lets a test tell paper the metafile drew apart from places it drew nothing.
QImage play(const QByteArray &emf, QSize size, QColor background = Qt::white)
{
    MetafileRenderer r;
    EXPECT_TRUE(r.load(emf));
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(background);
    QPainter p(&img);
    r.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return img;
}

// The record types of an EMF, in order.
QList<uint32_t> recordTypes(const QByteArray &emf)
{
    // Each EMF record begins with a little-endian 32-bit type and a 32-bit size that counts the
    // whole record, so the walk jumps by that size: a 24-byte record at offset 0 moves the next
    // read to offset 24.
    QList<uint32_t> types;
    qsizetype at = 0;
    // A header needs eight bytes, so a trailing fragment shorter than that is not listed.
    while (at + 8 <= emf.size()) {
        const uint32_t type = qFromLittleEndian<uint32_t>(emf.constData() + at);
        const uint32_t size = qFromLittleEndian<uint32_t>(emf.constData() + at + 4);
        types << type;
        // The type is already listed when a size under eight stops the walk; a size of 0 would
        // never advance and would loop forever.
        if (size < 8)
            break;
        at += size;
    }
    return types;
}

// True when any record of the three kinds that carry bitmap data appears; the tests take its
// absence as proof that a drawing stayed as paths.
bool hasImageRecords(const QByteArray &emf)
{
    for (uint32_t t : recordTypes(emf))
        if (t == gdi::EMR_STRETCHDIBITS || t == gdi::EMR_ALPHABLEND || t == gdi::EMR_BITBLT)
            return true;
    return false;
}

// Counts pixels whose summed channel differences from the colour stay within the tolerance, with
// alpha ignored: with the default 40, (10, 10, 240) against pure blue gives 10 + 10 + 15 = 35 and
// counts.
int countPixels(const QImage &img, QColor colour, int tolerance = 40)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) <= tolerance)
                ++n;
        }
    return n;
}

QByteArray gzip(const QByteArray &data)
{
    z_stream zs{};
    // Adding 16 to MAX_WBITS makes zlib write a gzip header and trailer instead of a zlib wrapper,
    // which is the packing of an .svgz file.
    deflateInit2(&zs, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    // deflateBound gives the most room the compressed data can need, plus spare, so the single
    // Z_FINISH call below can end the stream in one pass; the array is then cut to what deflate
    // wrote.
    QByteArray out(qsizetype(deflateBound(&zs, uLong(data.size()))) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

// A one-page PDF drawn with Qt's own vector writer: a green disc on a page of the given size
// in points.
QByteArray pdfWithDisc(QSizeF points)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buf);
    pdf.setPageSize(QPageSize(points, QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 72 units per inch one painter unit is one point, so the ellipse over the page's size in
    // points touches all four edges; the zero margins put its origin at the page corner.
    pdf.setResolution(72);
    QPainter p(&pdf);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 160, 0));
    p.drawEllipse(QRectF(QPointF(0, 0), points));
    // Ending the painter finishes the PDF into the buffer before the bytes are returned; the
    // painter's own destruction would come only after the copy is made.
    p.end();
    return bytes;
}

VectorRecording::Status statusOf(const QByteArray &bytes)
{
    return recordVectorDrawing(bytes).status;
}

}  // namespace

TEST(VectorDrawing, OwnSizeComesFromTheSizeTheViewBoxOrTheBoundsAndTheDrawingStaysVector)
{
    const struct {
        const char *svg;
        QSize size;  // 96-dpi pixels
    } cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 20 10"><circle cx="10" cy="5" r="5" fill="#0000ff"/></svg>)",
         QSize(200, 100)},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 60"><rect width="30" height="60" fill="#0000ff"/></svg>)",
         QSize(30, 60)},
        {R"(<svg xmlns="http://www.w3.org/2000/svg"><rect x="10" y="20" width="40" height="10" fill="#0000ff"/></svg>)",
         QSize(40, 10)},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4"><rect width="8" height="4" fill="#0000ff"/></svg>)",
         QSize(8, 4)},
    };
    // The width and height attributes win over the viewBox (200 by 100, not 20 by 10); a viewBox
    // alone gives its own size; with neither, the size is the drawn bounds, 40 by 10, without the
    // rectangle's offset; width and height alone are taken as they are.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.svg);
        const VectorRecording rec = recordVectorDrawing(QByteArray(c.svg));
        ASSERT_EQ(rec.status, VectorRecording::Ok);
        MetafileRenderer r;
        ASSERT_TRUE(r.load(rec.emf));
        EXPECT_EQ(r.defaultSize(), c.size);
        EXPECT_FALSE(hasImageRecords(rec.emf));
        // Drawn large, the shape fills its place in blue with smooth edges.
        const QImage big = play(rec.emf, c.size * (1000.0 / std::max(c.size.width(), c.size.height())));
        EXPECT_GT(countPixels(big, Qt::blue), big.width() * big.height() * 3 / 10);
    }
}

TEST(VectorDrawing, CurvesStaySmoothWhenTheSmallestIconFillsTheCard)
{
    // A 16-pixel icon stretched over a card at 1200 dpi: the disc's edge is a curve, not steps.
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><circle cx="8" cy="8" r="8" fill="black"/></svg>)";
    const VectorRecording rec = recordVectorDrawing(svg);
    ASSERT_EQ(rec.status, VectorRecording::Ok);
    EXPECT_FALSE(hasImageRecords(rec.emf));
    // 4000 pixels over a 16-unit icon is a scale of 250, so a source pixel drawn as a bitmap would
    // show as a 250-pixel step.
    const int side = 4000;
    const QImage img = play(rec.emf, QSize(side, side));
    // Across the middle row the disc starts where a true circle does, within a pixel.
    const int y = side / 2 + side / 4;  // a row where the edge slopes
    int first = 0;
    while (first < side && img.pixelColor(first, y).lightness() > 128)
        ++first;
    // For a circle of radius 2000 centred at 2000, the row 1000 below the centre starts at 2000 -
    // sqrt(2000² - 1000²), about 267.9; the scan above stops at the first pixel darker than half
    // lightness.
    const double expected = side / 2.0 - std::sqrt(std::pow(side / 2.0, 2) - std::pow(side / 4.0, 2));
    EXPECT_NEAR(first, expected, 2.0);
}

TEST(VectorDrawing, PdfFirstPageIsRecordedAsPathsAtThePageSize)
{
    // 144 by 72 points at 96 pixels per 72 points gives the 192 by 96 default size checked below.
    const VectorRecording rec = recordVectorDrawing(pdfWithDisc(QSizeF(144, 72)));
    ASSERT_EQ(rec.status, VectorRecording::Ok);
    MetafileRenderer r;
    ASSERT_TRUE(r.load(rec.emf));
    EXPECT_EQ(r.defaultSize(), QSize(192, 96));
    EXPECT_FALSE(hasImageRecords(rec.emf));
    // Played over nothing: the disc, reaching the page's four edges, and no paper in the corners.
    const QImage img = play(rec.emf, QSize(384, 192), Qt::transparent);
    // Played at twice the default size, the disc touches the image's four sides around their
    // middles; points a few pixels inside each side must be exactly the disc's green, unblended.
    for (const QPoint p : {QPoint(192, 96), QPoint(3, 96), QPoint(380, 96), QPoint(192, 2), QPoint(192, 189)})
        EXPECT_EQ(img.pixelColor(p), QColor(0, 160, 0)) << p.x() << "," << p.y();
    // The corners lie outside the ellipse, so any opaque pixel there means the page's paper was
    // recorded.
    for (const QPoint p : {QPoint(4, 4), QPoint(379, 4), QPoint(4, 187), QPoint(379, 187)})
        EXPECT_EQ(img.pixelColor(p).alpha(), 0) << "paper at " << p.x() << "," << p.y();
}

TEST(VectorDrawing, BadDrawingsAreRefusedWithTheirReason)
{
    // The padding packs to almost nothing but unpacks to more than kMaxVectorBytes, so the limit
    // must hold for the unpacked size, not the file's.
    QByteArray bomb = "<svg xmlns=\"http://www.w3.org/2000/svg\"><desc>";
    bomb += QByteArray(kMaxVectorBytes, ' ');
    bomb += "</desc></svg>";
    // A valid PDF padded with newlines past the limit is refused for size, though its content is
    // readable.
    QByteArray hugePdf = pdfWithDisc(QSizeF(72, 72));
    hugePdf += QByteArray(kMaxVectorBytes, '\n');
    const struct {
        const char *what;
        QByteArray bytes;
        VectorRecording::Status status;
    } cases[] = {
        {"plain text", "hello, world", VectorRecording::NotADrawing},
        {"HTML", "<html><body><svg></svg></body></html>", VectorRecording::NotADrawing},
        {"broken XML", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="5")", VectorRecording::Damaged},
        {"no size and nothing drawn", R"(<svg xmlns="http://www.w3.org/2000/svg"></svg>)", VectorRecording::Damaged},
        {"broken PDF", "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << >>\n%%EOF", VectorRecording::Damaged},
        {"packed SVG bomb", gzip(bomb), VectorRecording::TooLarge},
        {"huge PDF", hugePdf, VectorRecording::TooLarge},
        {"damaged packing", gzip(QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)")).left(20),
         VectorRecording::NotADrawing},
    };
    // An SVG with no size and no drawn shapes has no bounds to size it by and counts as damaged; a
    // gzip stream cut to 20 bytes cannot be unpacked and counts as not a drawing rather than a
    // damaged one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(statusOf(c.bytes), c.status);
    }
}

TEST(VectorDrawing, PasswordPdfIsRefusedWithItsOwnMessage)
{
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    ASSERT_FALSE(gs.isEmpty()) << "Ghostscript is not installed (scripts/install-deps.sh installs it)";
    TempDir dir;
    dir.write("open.pdf", pdfWithDisc(QSizeF(72, 72)));
    QProcess p;
    // The pdfwrite device of gs copies the open PDF with an owner and a user password, giving an
    // encrypted copy that needs the user password to open.
    p.start(gs, {QStringLiteral("-q"), QStringLiteral("-dBATCH"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-sDEVICE=pdfwrite"),
                 QStringLiteral("-sOwnerPassword=owner"), QStringLiteral("-sUserPassword=user"),
                 QStringLiteral("-sOutputFile=") + dir.file("locked.pdf"), dir.file("open.pdf")});
    ASSERT_TRUE(p.waitForFinished(60000));
    // An empty output would mean the copy failed, and the status check below would then test
    // something else.
    ASSERT_FALSE(dir.read("locked.pdf").isEmpty());
    EXPECT_EQ(statusOf(dir.read("locked.pdf")), VectorRecording::Password);
    // Reading the locked file must throw an IoError whose text is the password message filled with
    // the bare file name; returning normally is a failure.
    try {
        readPictureFile(dir.file("locked.pdf"));
        ADD_FAILURE() << "a locked PDF was read";
    } catch (const IoError &e) {
        EXPECT_EQ(e.text(), uiText(UiText::VectorPassword).arg(QStringLiteral("locked.pdf")));
    }
}

TEST(VectorDrawing, NothingOutsideTheChosenFileIsRead)
{
    // The three outside files all paint red, so any reference that gets through shows as red
    // pixels.
    TempDir dir;
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.save(dir.file("outside.png"));
    dir.write("outside.css", "rect { fill: #ff0000 }");
    dir.write("outside.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect id="r" width="10" height="10" fill="#ff0000"/></svg>)");
    const QString png = dir.file("outside.png"), css = dir.file("outside.css"), svg = dir.file("outside.svg");
    // Each reference, unblocked, would paint the drawing red.
    const QString pieces[] = {
        QStringLiteral(R"x(<?xml-stylesheet type="text/css" href="%1"?>)x").arg(css),
        QStringLiteral(R"x(<image width="100" height="100" xlink:href="%1"/>)x").arg(png),
        QStringLiteral(R"x(<image width="100" height="100" xlink:href="file://%1"/>)x").arg(png),
        QStringLiteral(R"x(<image width="100" height="100" href="%1"/>)x").arg(png),
        QStringLiteral(R"x(<use xlink:href="%1#r"/>)x").arg(svg),
        QStringLiteral(R"x(<style>@import url("%1");</style>)x").arg(css),
        QStringLiteral(R"x(<rect width="100" height="100" style="fill: url(%1)"/>)x").arg(png),
        QStringLiteral(R"x(<script>document.write('x')</script><rect width="100" height="100" onload="alert(1)" fill="#ffffff"/>)x"),
    };
    for (const QString &piece : pieces) {
        SCOPED_TRACE(piece.toStdString());
        // Each document is a white page, the piece under test and a blue 20 by 20 square in the
        // centre, so pixel (50, 50) stays blue when the piece is dropped or has no effect.
        QString doc = QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="100" height="100"><rect width="100" height="100" fill="#ffffff"/>%1<rect x="40" y="40" width="20" height="20" fill="#0000ff"/></svg>)")
                          .arg(piece);
        // A processing instruction must come before the root element, so the stylesheet piece is
        // moved in front of the svg.
        if (piece.startsWith(QLatin1String("<?")))
            doc = piece + doc;
        // Each outside file's name contains "outside", so its absence from the sanitised text
        // shows every reference to them was removed; recording the raw document must then still
        // give no red. The script piece names no file and must only leave the drawing intact.
        const QByteArray safe = safeSvg(doc.toUtf8());
        ASSERT_FALSE(safe.isEmpty());
        EXPECT_FALSE(safe.contains("outside")) << safe.constData();
        const VectorRecording rec = recordVectorDrawing(doc.toUtf8());
        ASSERT_EQ(rec.status, VectorRecording::Ok);
        const QImage img = play(rec.emf, QSize(100, 100));
        EXPECT_EQ(countPixels(img, Qt::red), 0);
        EXPECT_EQ(img.pixelColor(50, 50), QColor(Qt::blue));
    }
    // Nor do the picture readers take a drawing as a raster picture, under any class.
    const QByteArray linked = QStringLiteral(R"x(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="10" height="10"><image width="10" height="10" xlink:href="%1"/></svg>)x")
                                  .arg(png)
                                  .toUtf8();
    // SVG bytes must not pass as a raster picture, whether read as file bytes or handed over under
    // the TBitmap class.
    EXPECT_TRUE(Picture::fromFileBytes(linked).isNull());
    EXPECT_FALSE(Picture::fromClassData(QStringLiteral("TBitmap"), linked).isDecoded());
    // Inline pictures and links inside the drawing stay.
    QByteArray pngBytes;
    QBuffer buf(&pngBytes);
    buf.open(QIODevice::WriteOnly);
    red.save(&buf, "PNG");
    // The left half is a local rectangle reused through #b, the right half the red PNG inlined as
    // a data: URI stretched over its 50 by 100 box; both must survive, blue at (25, 50) and red at
    // (75, 50).
    const QByteArray inlineDoc = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="100" height="100"><defs><rect id="b" width="50" height="100" fill="#0000ff"/></defs><image width="50" height="100" x="50" preserveAspectRatio="none" xlink:href="data:image/png;base64,)"
                                 + pngBytes.toBase64() + R"("/><use xlink:href="#b"/></svg>)";
    const VectorRecording rec = recordVectorDrawing(inlineDoc);
    ASSERT_EQ(rec.status, VectorRecording::Ok);
    const QImage img = play(rec.emf, QSize(100, 100));
    EXPECT_EQ(img.pixelColor(25, 50), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(75, 50), QColor(Qt::red));
}

TEST(VectorDrawing, PackedSvgReadsAsTheSameDrawing)
{
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="20" height="20" fill="#00ff00"/></svg>)";
    const VectorRecording plain = recordVectorDrawing(svg), packed = recordVectorDrawing(gzip(svg));
    ASSERT_EQ(packed.status, VectorRecording::Ok);
    // The packed and plain recordings must match byte for byte, so unpacking leaves no trace in
    // the metafile.
    EXPECT_EQ(plain.emf, packed.emf);
    // Packing alone does not make a drawing: gzipped text is recognised as no vector kind.
    EXPECT_EQ(vectorKindOf(gzip("not a drawing")), VectorKind::None);
}

TEST(VectorDrawing, InsertedDrawingIsAMetafilePictureAndBadOnesSayWhy)
{
    TempDir dir;
    dir.write("logo.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50 25"><rect width="50" height="25" fill="#0000ff"/></svg>)");
    dir.write("broken.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50 25"><rect)");
    const Picture picture = readPictureFile(dir.file("logo.svg"));
    EXPECT_EQ(picture.className(), "TMetafile");
    EXPECT_TRUE(picture.isMetafile());
    // The size comes from the viewBox, 50 by 25, as the drawing's own size in the picture.
    EXPECT_EQ(picture.size(), QSize(50, 25));
    try {
        readPictureFile(dir.file("broken.svg"));
        ADD_FAILURE() << "a broken drawing was read";
    } catch (const IoError &e) {
        // The broken file gets the general not-a-picture message filled with its bare name.
        EXPECT_EQ(e.text(), uiText(UiText::NotAPicture).arg(QStringLiteral("broken.svg")));
    }
}

// A logo of a circle and a letter stays a small vector drawing: the letter as outlines, no
// pixels anywhere, whatever the text's colour or outline. A see-through letter is blended, which
// a metafile can only hold as pixels; it still stays small.
TEST(VectorDrawing, LogoWithTextIsRecordedAsSmallOutlinesWithoutPixels)
{
    const char *texts[] = {
        R"(<text x="60" y="82" font-family="DejaVu Sans" font-size="64" font-weight="bold" text-anchor="middle" fill="#ffffff">A</text>)",
        R"(<text x="60" y="82" font-family="DejaVu Sans" font-size="64" text-anchor="middle" fill="#ffffff" stroke="#ffffff" stroke-width="1">A</text>)",
        R"(<text x="60" y="82" font-family="DejaVu Sans" font-size="64" text-anchor="middle" fill="#ffffff" fill-opacity="0.9">A</text>)",
        R"(<g opacity="0.95"><text x="60" y="82" font-family="DejaVu Sans" font-size="64" text-anchor="middle" fill="#ffffff">A</text></g>)",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        // Both fill-opacity and group opacity contain "opacity", so the last two texts are the
        // see-through ones that may hold pixels; all four must still have no text-output records,
        // so the letter becomes outlines.
        const bool seeThrough = QByteArray(text).contains("opacity");
        const QByteArray svg = QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120" viewBox="0 0 120 120"><circle cx="60" cy="60" r="55" fill="#1e64c8" stroke="#0a3278" stroke-width="4"/>)")
                               + text + "</svg>";
        const VectorRecording rec = recordVectorDrawing(svg);
        ASSERT_EQ(rec.status, VectorRecording::Ok);
        if (!seeThrough)
            EXPECT_FALSE(hasImageRecords(rec.emf));
        EXPECT_FALSE(recordTypes(rec.emf).contains(gdi::EMR_EXTTEXTOUTW));
        EXPECT_LT(rec.emf.size(), 20 * 1024);
        // The letter shows: white inside the blue disc, around its middle.
        const QImage img = play(rec.emf, QSize(240, 240));
        int white = 0;
        for (int y = 70; y < 170; ++y)
            for (int x = 70; x < 170; ++x)
                white += img.pixelColor(x, y).lightness() > 200;
        EXPECT_GT(white, 1000);
        EXPECT_LT(white, 8000);
        // (30, 120) is (15, 60) in drawing units, 45 from the centre and inside the ring stroked
        // from 53 to 57, so it shows the fill's own blue channel, 0xc8.
        EXPECT_EQ(img.pixelColor(30, 120).blue(), 0xc8);
    }
}

// The command-line tool writes the very metafile an inserted drawing holds, for SVG and PDF
// alike, and refuses to make one of anything else.
TEST(VectorDrawing, TheToolWritesTheRecordedMetafileOfADrawing)
{
    TempDir dir;
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120"><circle cx="60" cy="60" r="55" fill="#1e64c8"/><text x="60" y="82" font-family="DejaVu Sans" font-size="64" text-anchor="middle" fill="#ffffff">A</text></svg>)";
    dir.write("logo.svg", svg);
    dir.write("logo.pdf", pdfWithDisc(QSizeF(72, 36)));
    dir.write("photo.png", QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="));
    for (const char *name : {"logo.svg", "logo.pdf"}) {
        SCOPED_TRACE(name);
        // The tool's picture command converts each drawing; its output must equal
        // recordVectorDrawing's metafile byte for byte.
        const BatchRun run = runBatch(QStringLiteral("picture"), {dir.file(QLatin1String(name)), dir.file(QStringLiteral("out.emf"))});
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        const QByteArray emf = dir.read(QStringLiteral("out.emf"));
        EXPECT_EQ(emf, recordVectorDrawing(dir.read(QLatin1String(name))).emf);
        EXPECT_FALSE(hasImageRecords(emf));
    }
    // A raster picture is refused with exit code 1 and leaves no output file behind.
    EXPECT_EQ(runBatch(QStringLiteral("picture"), {dir.file(QStringLiteral("photo.png")), dir.file(QStringLiteral("photo.emf"))}).code, 1);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("photo.emf"))));
}
