// Record a scene with EmfGenerator, play it with MetafileRenderer, and compare with the same
// scene drawn straight into an image.
#include "EmfTestUtil.h"

#include <QFile>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <gtest/gtest.h>

using namespace emftest;

namespace {

// Covers text with non-ASCII letters, bold, italic wrapped inside a rectangle, a grey copy offset
// by 3 pixels under a green one, and a glyph run with no string.
void texts(QPainter &p)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(22);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QPointF(10, 40), QStringLiteral("Zażółć gęślą jaźń"));
    f.setBold(true);
    f.setPixelSize(30);
    p.setFont(f);
    p.setPen(QColor(200, 20, 20));
    p.drawText(QPointF(10, 90), QStringLiteral("Bold AVATAR Wy"));
    f.setBold(false);
    f.setItalic(true);
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(QColor(20, 20, 160));
    p.drawText(QRectF(10, 110, 300, 60), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("Italic text that wraps over more than one line of the box."));
    // A shadow under a text, as cards draw them.
    f.setItalic(false);
    f.setPixelSize(40);
    p.setFont(f);
    p.setPen(QColor(150, 150, 150));
    p.drawText(QPointF(23, 233), QStringLiteral("Shadow"));
    p.setPen(QColor(0, 120, 0));
    p.drawText(QPointF(20, 230), QStringLiteral("Shadow"));
    // Glyphs placed one by one, without characters behind them.
    f.setPixelSize(26);
    const QRawFont raw = QRawFont::fromFont(f);
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(raw.glyphIndexesForString(QStringLiteral("Glyphs")));
    // One position per glyph of Glyphs, relative to the run origin; y alternates 0 and 4 so the
    // glyphs zigzag in a way laid-out text would not.
    run.setPositions({{0, 0}, {22, 4}, {40, 0}, {58, 4}, {76, 0}, {94, 4}});
    p.setPen(QColor(120, 0, 120));
    p.drawGlyphRun(QPointF(220, 260), run);
}

// Each of the four texts is rotated about (200, 150); save and restore undo the translate and
// rotate before the next angle.
void rotatedTexts(QPainter &p)
{
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(24);
    p.setFont(f);
    p.setPen(Qt::black);
    for (int angle : {-90, -30, 45, 90}) {
        p.save();
        p.translate(200, 150);
        p.rotate(angle);
        p.drawText(QPointF(20, 0), QStringLiteral("Rotated %1").arg(angle));
        p.restore();
    }
}

void polygons(QPainter &p)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Even points lie on radius 100 and odd ones on 40, 36 degrees apart; subtracting the
        // cosine puts point 0 straight above the centre at (120, 40).
        const double r = i % 2 ? 40 : 100, a = i * M_PI / 5;
        star << QPointF(120 + r * std::sin(a), 140 - r * std::cos(a));
    }
    p.setPen(QPen(Qt::darkBlue, 4, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    p.setBrush(QColor(250, 200, 0));
    p.drawPolygon(star);
    p.setPen(QPen(QColor(200, 0, 100), 6, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{{250, 40}, {380, 80}, {260, 140}, {370, 260}});
    p.setPen(QPen(Qt::black, 3, Qt::DashLine));
    p.drawLine(QPointF(20, 280), QPointF(380, 280));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 160, 160));
    p.drawRect(QRectF(230, 170, 60, 40));
}

void ellipses(QPainter &p)
{
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(255, 120, 120));
    p.drawEllipse(QRectF(20, 20, 160, 100));
    p.setBrush(QColor(120, 120, 255));
    p.drawEllipse(QPointF(280, 200), 80, 60);
    p.save();
    p.translate(120, 220);
    p.rotate(30);
    p.setBrush(QColor(120, 220, 120));
    p.drawEllipse(QRectF(-70, -30, 140, 60));
    p.restore();
    p.setPen(QPen(QColor(100, 0, 100), 5));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: the arc starts at 30 degrees and spans 200.
    p.drawArc(QRectF(240, 20, 120, 120), 30 * 16, 200 * 16);
}

// Gradient-like fills made of solid bands, clipped to a shape: the way card shapes are drawn.
void bandFills(QPainter &p)
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(20, 20, 220, 140), 30, 30);
    p.save();
    p.setClipPath(shape);
    // 32 bands of 140 / 32 = 4.375 pixels each, drawn 0.5 taller so neighbours overlap and no gap
    // shows; the last band, i = 31, is (69, 215, 226).
    for (int i = 0; i < 32; ++i) {
        p.fillRect(QRectF(20, 20 + i * 140 / 32.0, 220, 140 / 32.0 + 0.5), QColor(255 - i * 6, 60 + i * 5, 40 + i * 6));
    }
    p.restore();
    QPainterPath circle;
    circle.addEllipse(QRectF(230, 120, 150, 150));
    p.save();
    p.setClipPath(circle);
    // Intersecting with the rectangle cuts the circle off below y = 230, so the clip combines two
    // shapes.
    p.setClipRect(QRectF(230, 120, 150, 110), Qt::IntersectClip);
    for (int i = 0; i < 20; ++i)
        p.fillRect(QRectF(230 + i * 7.5, 120, 8, 150), QColor(10 * i, 100, 255 - 10 * i));
    p.restore();
    p.setPen(QPen(Qt::black, 2));
    p.drawPath(shape);
}

// A 16 x 12 image with red rising along x (0 to 240), green along y (0 to 220) and blue
// alternating 0 and 255 like a checkerboard, so stretching and smoothing show in the comparison.
QImage testImage()
{
    QImage img(16, 12, QImage::Format_RGB32);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            img.setPixel(x, y, qRgb(x * 16, y * 20, (x + y) % 2 ? 255 : 0));
    return img;
}

void stretchedImage(QPainter &p)
{
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(20, 20, 240, 180), testImage());
    // Source rectangle (4, 4, 8, 6) takes an 8 x 6 part from the middle and stretches it into 100
    // x 80.
    p.drawImage(QRectF(280, 40, 100, 80), testImage(), QRectF(4, 4, 8, 6));
}

struct Case {
    const char *name;
    Scene scene;
    double scale;  // drawn and played at this multiple of the recorded size
    double maxMean;
    double maxFar;
};

}  // namespace

class RecordPlay : public ::testing::TestWithParam<Case> {};

// Records at 400 x 300, then draws directly and plays the recording at the scaled size, so both
// images come from the same scene and share one size.
TEST_P(RecordPlay, PlayedRecordingMatchesDirectDrawing)
{
    const Case &c = GetParam();
    const QSize base(400, 300);
    const QByteArray emf = record(base, c.scene);
    ASSERT_FALSE(emf.isEmpty());
    // For 300 / 96 this is 1250 x qRound(937.5) = 1250 x 938.
    const QSize size(qRound(base.width() * c.scale), qRound(base.height() * c.scale));
    const QImage want = direct(size, c.scale, c.scene);
    const QImage got = play(emf, size);
    ASSERT_FALSE(got.isNull());
    const Diff d = compare(want, got);
    // Over either bound, or with TESSALY_SAVE_DIFFS set, both images are written to /tmp under the
    // case name for inspection.
    if (d.mean > c.maxMean || d.farShare > c.maxFar || qEnvironmentVariableIsSet("TESSALY_SAVE_DIFFS")) {
        std::printf("%s mean %.3f far %.4f\n", c.name, d.mean, d.farShare);
        want.save(QStringLiteral("/tmp/recordplay-%1-want.png").arg(QLatin1String(c.name)));
        got.save(QStringLiteral("/tmp/recordplay-%1-got.png").arg(QLatin1String(c.name)));
    }
    EXPECT_LE(d.mean, c.maxMean) << c.name;
    EXPECT_LE(d.farShare, c.maxFar) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, RecordPlay,
    ::testing::Values(Case{"texts", texts, 1, 1.5, 0.01}, Case{"rotated_texts", rotatedTexts, 1, 2.0, 0.01},
                      Case{"polygons", polygons, 1, 1.0, 0.005}, Case{"ellipses", ellipses, 1, 1.0, 0.005},
                      Case{"band_fills", bandFills, 1, 1.0, 0.005}, Case{"stretched_image", stretchedImage, 1, 1.0, 0.005},
                      Case{"texts_300dpi", texts, 300.0 / 96, 1.5, 0.01},
                      Case{"band_fills_300dpi", bandFills, 300.0 / 96, 1.0, 0.005}),
    [](const ::testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });

// Inputs found by fuzzing: each plays without a fault, and what comes before them still draws.
TEST(FuzzFindings, DegenerateTextAndRegionsPlay)
{
    // Text under a transform stretched 2458 : 0.33, or sheared flat onto a line, had Qt's glyph
    // cache copy from a bitmap it never made.
    for (const char *name : {"stretched-text.emf", "flattened-text.emf", "stretched-text.wmf"}) {
        QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/tests/platform/metafile/fixtures/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = f.readAll();
        // Each fixture is played into a small and a large image; passing needs only that playing
        // returns an image.
        for (const QSize size : {QSize(64, 48), QSize(640, 480)})
            EXPECT_FALSE(play(bytes, size).isNull()) << name;
    }

    // A clipping region whose right and bottom edges are the least int: an empty region, not an
    // overflow.
    QByteArray emf = record(QSize(40, 30), [](QPainter &p) { p.fillRect(0, 0, 40, 30, Qt::red); });
    auto u32 = [](QByteArray &out, quint32 v) {
        for (int i = 0; i < 4; ++i)
            out.append(char(v >> (8 * i)));
    };
    QByteArray clip;
    // 75 is EMR_EXTSELECTCLIPRGN and 64 its size, 48 the region data size, 5 RGN_COPY; then a
    // 32-byte region header for one 16-byte rectangle, with bounds and rectangle both (0, 0,
    // 0x80000000, 0x80000000).
    for (quint32 v : {75u, 64u, 48u, 5u, 32u, 1u, 1u, 16u, 0u, 0u, 0x80000000u, 0x80000000u, 0u, 0u,
                      0x80000000u, 0x80000000u})
        u32(clip, v);
    // The new record goes in front of the last 20 bytes so the end-of-file record stays last.
    const qsizetype eof = emf.size() - 20;  // the end-of-file record closes the stream
    emf.insert(eof, clip);
    QByteArray count;
    u32(count, quint32(emf.size()));
    // Offsets 48 and 52 of the header hold the stream's byte and record counts, which must match
    // the grown stream; records() counts the new record by walking it.
    emf.replace(48, 4, count);
    count.clear();
    u32(count, quint32(records(emf).size()));
    emf.replace(52, 4, count);
    const QImage img = play(emf, QSize(40, 30));
    ASSERT_FALSE(img.isNull());
    // The red fill came before the clip, so the centre is still red.
    EXPECT_EQ(img.pixelColor(20, 15), QColor(Qt::red));
}

namespace {
// A metafile of 100 x 100 pixels written record by record: one pixel a logical unit.
struct EmfWriter {
    QByteArray bytes;
    int count = 0;
    void u32(quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.append(char(v >> (8 * i)));
    }
    // Writes the low 16 bits low byte first, so 300 becomes 0x2C, 0x01.
    void i16(int v)
    {
        bytes.append(char(v & 0xFF));
        bytes.append(char((v >> 8) & 0xFF));
    }
    void record(quint32 type, std::initializer_list<quint32> values)
    {
        u32(type);
        u32(quint32(8 + 4 * values.size()));
        for (quint32 v : values)
            u32(v);
        ++count;
    }
    EmfWriter()
    {
        // Header: bounds 0..99 pixels, frame 10000 hundredths of a millimetre, the EMF signature
        // and version, zero totals for finish to fill, and a 100 x 100 pixel device of 100 x 100
        // mm.
        record(1, {0, 0, 99, 99, 0, 0, 10000, 10000, 0x464D4520u, 0x10000u, 0, 0, 0, 0, 0, 0, 100, 100, 100, 100});
    }
    // Polygons of (x, y) pairs in one EMR_POLYPOLYGON16.
    void polyPolygon(const std::vector<std::vector<int>> &polys)
    {
        const qsizetype start = bytes.size();
        u32(91);
        // The size is unknown until the points and padding are written, so 0 holds its place and
        // is patched below.
        u32(0);
        for (quint32 v : {0u, 0u, 99u, 99u})
            u32(v);
        u32(quint32(polys.size()));
        quint32 points = 0;
        for (const auto &p : polys)
            points += quint32(p.size() / 2);
        u32(points);
        for (const auto &p : polys)
            u32(quint32(p.size() / 2));
        for (const auto &p : polys)
            for (int v : p)
                i16(v);
        // Pads to a multiple of 4 bytes; two rectangles of 4 points give 8 + 16 + 4 + 4 + 8 + 32 =
        // 72 bytes, which needs none.
        while (bytes.size() % 4)
            bytes.append('\0');
        const quint32 size = quint32(bytes.size() - start);
        for (int i = 0; i < 4; ++i)
            bytes[start + 4 + i] = char(size >> (8 * i));
        ++count;
    }
    QByteArray finish()
    {
        // EMR_EOF with no palette entries, the palette offset 16 and its own size 20 as the last
        // value.
        record(14, {0, 16, 20});
        QByteArray out = bytes;
        for (int i = 0; i < 4; ++i) {
            out[48 + i] = char(quint32(out.size()) >> (8 * i));
            out[52 + i] = char(quint32(count) >> (8 * i));
        }
        out[56] = 2;  // handles: the header's slot and the brush
        return out;
    }
};
}  // namespace

// A frame is an outer rectangle and an inner one in one polypolygon: by the winding rule the
// inner one is a hole when it turns the other way, by the alternate rule always.
TEST(PolyPolygons, HolesFollowTheFillMode)
{
    const std::vector<int> outer = {10, 10, 90, 10, 90, 90, 10, 90};  // clockwise on screen
    // Runs down the left side first, so on screen it turns opposite to outer; innerSame follows
    // outer's direction.
    const std::vector<int> innerOther = {30, 30, 30, 70, 70, 70, 70, 30};
    const std::vector<int> innerSame = {30, 30, 70, 30, 70, 70, 30, 70};
    const struct {
        const char *what;
        quint32 mode;  // 1 alternate, 2 winding
        std::vector<int> inner;
        bool innerFilled;
    } cases[] = {
        {"winding, inner turning the other way", 2, innerOther, false},
        {"winding, inner turning the same way", 2, innerSame, true},
        {"alternate, inner turning the other way", 1, innerOther, false},
        {"alternate, inner turning the same way", 1, innerSame, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EmfWriter w;
        w.record(19, {c.mode});                       // EMR_SETPOLYFILLMODE
        w.record(39, {1, 0, 0x000000FFu, 0});         // EMR_CREATEBRUSHINDIRECT: solid red
        w.record(37, {1});                            // EMR_SELECTOBJECT the brush
        w.record(37, {0x80000008u});                  // EMR_SELECTOBJECT NULL_PEN
        w.polyPolygon({outer, c.inner});
        const QImage img = play(w.finish(), QSize(100, 100));
        ASSERT_FALSE(img.isNull());
        // (20, 50) and (50, 20) lie in the band between the rectangles, (5, 5) outside both, (50,
        // 50) and (35, 65) inside the inner one.
        EXPECT_EQ(img.pixelColor(20, 50), QColor(Qt::red));
        EXPECT_EQ(img.pixelColor(50, 20), QColor(Qt::red));
        EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::white));
        EXPECT_EQ(img.pixelColor(50, 50), c.innerFilled ? QColor(Qt::red) : QColor(Qt::white));
        EXPECT_EQ(img.pixelColor(35, 65), c.innerFilled ? QColor(Qt::red) : QColor(Qt::white));
    }
}
