// WMF fixtures written by a small generator here, and damaged EMF and WMF streams.
#include "EmfTestUtil.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace emftest;

namespace {

// Writes WMF records; parameters are 16-bit words in the order the format stores them.
class WmfWriter {
public:
    void rec(uint16_t fn, std::initializer_list<int> words, const QByteArray &tail = {})
    {
        QByteArray params;
        for (int w : words)
            put16(params, uint16_t(w));
        params += tail;
        if (params.size() % 2)
            params.append('\0');
        const uint32_t size = uint32_t(3 + params.size() / 2);
        put32(m_body, size);
        put16(m_body, fn);
        m_body += params;
        m_max = qMax(m_max, size);
    }
    void color(uint16_t fn, QRgb c) { rec(fn, {qRed(c) | (qGreen(c) << 8), qBlue(c)}); }
    QByteArray plain(int objects)
    {
        rec(0, {});  // EOF
        QByteArray h;
        put16(h, 1);
        put16(h, 9);
        put16(h, 0x300);
        put32(h, uint32_t(9 + m_body.size() / 2));
        put16(h, uint16_t(objects));
        put32(h, m_max);
        put16(h, 0);
        return h + m_body;
    }
    QByteArray placeable(const QRect &bbox, int inch, int objects)
    {
        QByteArray p;
        put32(p, 0x9AC6CDD7);
        put16(p, 0);
        put16(p, uint16_t(bbox.left()));
        put16(p, uint16_t(bbox.top()));
        put16(p, uint16_t(bbox.right()));
        put16(p, uint16_t(bbox.bottom()));
        put16(p, uint16_t(inch));
        put32(p, 0);
        uint16_t sum = 0;
        for (int i = 0; i < 20; i += 2)
            sum ^= qFromLittleEndian<uint16_t>(p.constData() + i);
        put16(p, sum);
        return p + plain(objects);
    }
    static void put16(QByteArray &b, uint16_t v)
    {
        const uint16_t le = qToLittleEndian(v);
        b.append(reinterpret_cast<const char *>(&le), 2);
    }
    static void put32(QByteArray &b, uint32_t v)
    {
        const uint32_t le = qToLittleEndian(v);
        b.append(reinterpret_cast<const char *>(&le), 4);
    }

private:
    QByteArray m_body;
    uint32_t m_max = 0;
};

// A 2 x 1 24-bit DIB: red, blue.
QByteArray smallDib()
{
    QByteArray d;
    WmfWriter::put32(d, 40);
    WmfWriter::put32(d, 2);
    WmfWriter::put32(d, 1);
    WmfWriter::put16(d, 1);
    WmfWriter::put16(d, 24);
    for (int i = 0; i < 6; ++i)
        WmfWriter::put32(d, 0);
    d += QByteArray::fromHex("0000ffff0000") + QByteArray(2, '\0');
    return d;
}

// Window 200 x 100: a red square, a blue then (in the reused slot) green ellipse, a line, a
// text, a bitmap and a clipped rectangle.
QByteArray scene(bool placeable)
{
    WmfWriter w;
    w.rec(0x0103, {8});                 // SETMAPMODE anisotropic
    w.rec(0x020B, {0, 0});              // SETWINDOWORG
    w.rec(0x020C, {100, 200});          // SETWINDOWEXT y, x
    w.rec(0x02FC, {0, 0x00FF, 0, 0});   // CREATEBRUSHINDIRECT solid red -> 0
    w.rec(0x012D, {0});
    w.rec(0x02FA, {5, 0, 0, 0, 0});     // CREATEPENINDIRECT null -> 1
    w.rec(0x012D, {1});
    w.rec(0x041B, {50, 50, 10, 10});    // RECTANGLE bottom, right, top, left
    w.rec(0x02FC, {0, 0, 0x00FF, 0});   // blue -> 2
    w.rec(0x012D, {2});
    w.rec(0x01F0, {0});                 // DELETEOBJECT red: slot 0 is free again
    w.rec(0x02FC, {0, 0xFF00, 0, 0});   // green -> 0
    w.rec(0x012D, {0});
    w.rec(0x0418, {50, 110, 10, 60});   // ELLIPSE
    w.rec(0x02FA, {0, 3, 0, 0, 0});     // black pen, 3 wide -> 3
    w.rec(0x012D, {3});
    w.rec(0x0214, {70, 10});            // MOVETO y, x
    w.rec(0x0213, {70, 190});           // LINETO
    QByteArray face("DejaVu Sans");
    face.resize(32, '\0');
    w.rec(0x02FB, {-16, 0, 0, 0, 700, 0, 0, 0, 0}, face);  // CREATEFONTINDIRECT -> 4
    w.rec(0x012D, {4});
    w.color(0x0209, qRgb(0, 0, 128));   // SETTEXTCOLOR
    w.rec(0x0102, {1});                 // SETBKMODE transparent
    w.rec(0x0521, {4}, QByteArray("Text") + QByteArray::fromHex("5A00" "0A00"));  // TEXTOUT "Text" at y 90, x 10
    // STRETCHDIB: rop, usage, srcH, srcW, ySrc, xSrc, destH, destW, yDst, xDst, DIB
    w.rec(0x0F43, {0x0020, 0x00CC, 0, 1, 2, 0, 0, 20, 40, 10, 150}, smallDib());
    w.rec(0x0416, {100, 200, 80, 150});  // INTERSECTCLIPRECT bottom, right, top, left
    w.rec(0x041B, {100, 200, 60, 100});  // RECTANGLE, clipped to y >= 80, x >= 150
    return placeable ? w.placeable(QRect(QPoint(0, 0), QPoint(3000, 1500)), 1440, 5) : w.plain(5);
}

QImage render(const QByteArray &bytes, const QSize &size)
{
    tessaly::MetafileRenderer r;
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    if (r.load(bytes)) {
        QPainter p(&img);
        r.render(&p, QRectF(QPointF(0, 0), size));
    }
    return img;
}

}  // namespace

TEST(Wmf, PlaceableAndPlainFilesDrawTheirRecords)
{
    for (bool placeable : {true, false}) {
        const QByteArray wmf = scene(placeable);
        ASSERT_TRUE(tessaly::MetafileRenderer::looksLikeMetafile(wmf));
        tessaly::MetafileRenderer r;
        ASSERT_TRUE(r.load(wmf));
        // Placeable: bounding box in units per inch; plain: the window the records set.
        EXPECT_EQ(r.defaultSize(), placeable ? QSize(200, 100) : QSize(200, 100));
        const QImage img = render(wmf, QSize(400, 200));
        if (qEnvironmentVariableIsSet("TESSALY_SAVE_DIFFS"))
        {
            img.save(QStringLiteral("/tmp/wmf-scene-%1.png").arg(placeable));
            QFile f(QStringLiteral("/tmp/wmf-scene-%1.wmf").arg(placeable));
            if (f.open(QIODevice::WriteOnly))
                f.write(wmf);
        }
        EXPECT_EQ(img.pixel(60, 60), qRgb(255, 0, 0)) << placeable;
        EXPECT_EQ(img.pixel(170, 60), qRgb(0, 255, 0)) << placeable;  // slot 0 reused by green
        EXPECT_LT(qGray(img.pixel(200, 140)), 60) << placeable;         // the 3-unit line at y 70
        EXPECT_EQ(img.pixel(304, 40), qRgb(255, 0, 0)) << placeable;    // bitmap, left half
        EXPECT_EQ(img.pixel(376, 40), qRgb(0, 0, 255)) << placeable;    // bitmap, right half
        EXPECT_EQ(img.pixel(250, 150), qRgb(255, 255, 255)) << placeable;  // outside the clip
        EXPECT_EQ(img.pixel(350, 190), qRgb(0, 255, 0)) << placeable;      // inside the clip
        int ink = 0;  // the text "Text" between x 20 and 90, baseline-free top at y 180
        for (int y = 150; y < 200; ++y)
            for (int x = 20; x < 90; ++x)
                ink += qBlue(img.pixel(x, y)) > 100 && qRed(img.pixel(x, y)) < 60;
        EXPECT_GT(ink, 30) << placeable;
    }
}

TEST(Wmf, NonMetafilesAreRefused)
{
    tessaly::MetafileRenderer r;
    for (const QByteArray &bytes : {QByteArray(), QByteArray("GIF89a........................"),
                                    QByteArray::fromHex("d7cdc69a0000"), QByteArray(200, '\0')}) {
        EXPECT_FALSE(tessaly::MetafileRenderer::looksLikeMetafile(bytes));
        EXPECT_FALSE(r.load(bytes));
        EXPECT_FALSE(r.isValid());
        EXPECT_FALSE(r.errorString().isEmpty());
    }
}

// Damaged streams stop at the fault and keep what came before; no truncation or broken count
// reads outside the bytes (the sanitizer build checks that).
TEST(DamagedStreams, TruncationsAndBadCountsDrawWhatCameBefore)
{
    const QByteArray wmf = scene(true);
    for (int n = 0; n <= wmf.size(); n += 2)
        render(wmf.left(n), QSize(40, 20));
    // A record whose size reaches past the end ends playing there: the red square stays,
    // the green ellipse after it does not come.
    QByteArray cut = wmf;
    const int ellipse = cut.indexOf(QByteArray::fromHex("18043200"));
    ASSERT_GT(ellipse, 0);
    qToLittleEndian<uint32_t>(0x7FFFFFF0u, cut.data() + ellipse - 4);
    const QImage img = render(cut, QSize(400, 200));
    EXPECT_EQ(img.pixel(60, 60), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(170, 60), qRgb(255, 255, 255));

    const QByteArray emf = record(QSize(100, 100), [](QPainter &p) {
        p.fillRect(QRect(0, 0, 50, 50), Qt::red);
        p.setPen(QPen(Qt::blue, 3));
        p.drawPolyline(QPolygonF{{60, 60}, {90, 60}, {90, 90}});
        p.drawText(QPointF(10, 80), QStringLiteral("x"));
    });
    for (int n = 0; n <= emf.size(); n += 4)
        play(emf.left(n), QSize(30, 30));
    // Counts far beyond the record: every 32-bit field of every record set to a huge value in turn.
    const auto recs = records(emf);
    int at = 0;
    for (const Record &r : recs) {
        for (int o = 8; o + 4 <= r.bytes.size() && o < 96; o += 4) {
            QByteArray bad = emf;
            qToLittleEndian<uint32_t>(0x7FFFFFFFu, bad.data() + at + o);
            play(bad, QSize(30, 30));
        }
        at += r.bytes.size();
    }
}
