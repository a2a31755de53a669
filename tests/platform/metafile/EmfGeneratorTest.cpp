// The structure of what EmfGenerator writes: header, objects, text, clipping and images, and
// that an independent EMF reader accepts it.
#include "EmfTestUtil.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRawFont>
#include <gtest/gtest.h>

#include <map>
#include <set>

#ifdef TESSALY_HAVE_EMF2SVG
#include <emf2svg.h>
#endif

using namespace emftest;

namespace {
// Record type numbers of the EMF format, as found in the first 32-bit field of each record.
enum : uint32_t {
    kHeader = 1, kEof = 14, kSelectObject = 37, kCreatePen = 38, kCreateBrush = 39, kDeleteObject = 40,
    kSelectClipPath = 67, kExtSelectClipRgn = 75, kStretchDiBits = 81, kExtCreateFont = 82, kExtTextOutW = 84,
    kExtCreatePen = 95, kAlphaBlend = 114, kPolyline16 = 87, kGradientFill = 118, kSetWorldTransform = 35, kSaveDc = 33, kRestoreDc = 34,
    kPolygon16 = 86, kPolyPolygon16 = 91,
};

// Counts the records of one type.
int count(const std::vector<Record> &recs, uint32_t type)
{
    int n = 0;
    for (const Record &r : recs)
        n += r.type == type;
    return n;
}

// Returns a pointer into recs, valid only while recs lives; null when no record has that type.
const Record *first(const std::vector<Record> &recs, uint32_t type)
{
    for (const Record &r : recs)
        if (r.type == type)
            return &r;
    return nullptr;
}

QString textOf(const Record &r)
{
    // In ExtTextOutW, the character count is at byte 44 and the offset of the UTF-16 string at 48,
    // both from the record's start.
    const int n = r.i32(44), off = r.i32(48);
    QString s;
    for (int i = 0; i < n; ++i)
        s.append(QChar(qFromLittleEndian<uint16_t>(r.bytes.constData() + off + 2 * i)));
    return s;
}
}  // namespace

TEST(EmfGenerator, HeaderIsWrittenLastWithBoundsFrameAndCounts)
{
    tessaly::EmfGenerator gen;
    // The size is in device pixels and the frame in hundredths of a millimetre, so 21000 by 29700
    // is 210 by 297 mm.
    gen.setSize(QSize(794, 1123));
    gen.setFrame(QRect(0, 0, 21000, 29700));
    gen.setDescription(QStringLiteral("Tessaly"), QStringLiteral("page 1"));
    QPainter p(&gen);
    p.fillRect(QRect(100, 200, 50, 30), Qt::red);
    p.setPen(QPen(Qt::blue, 4));
    p.drawLine(QPointF(300, 400), QPointF(500, 420));
    p.end();
    // data() is read only after end() has finished the recording.
    const QByteArray emf = gen.data();
    const auto recs = records(emf);
    ASSERT_GE(recs.size(), 3u);
    // Though filled in last, the header is the first record, and its signature, total byte size
    // and record count match the data.
    const Record &h = recs.front();
    EXPECT_EQ(h.type, kHeader);
    EXPECT_EQ(h.u32(40), 0x464D4520u);  // " EMF"
    EXPECT_EQ(h.u32(48), uint32_t(emf.size()));
    EXPECT_EQ(h.u32(52), uint32_t(recs.size()));
    EXPECT_EQ(recs.back().type, kEof);
    // Bounds: the device pixels drawn, inclusive.
    EXPECT_NEAR(h.i32(8), 100, 1);
    EXPECT_NEAR(h.i32(12), 200, 1);
    // The line from x 300 to 500 with a 4-pixel pen reaches 502 on the right and 422 at the
    // bottom, hence the wider tolerance.
    EXPECT_NEAR(h.i32(16), 502, 2);
    EXPECT_NEAR(h.i32(20), 422, 2);
    // Frame as given; reference device of the size in pixels, the frame in millimetres.
    EXPECT_EQ(h.i32(24), 0);
    // The frame keeps its right and bottom as set. Bytes 72 and 76 hold the device size in pixels,
    // and 80 and 84 the frame divided by 100, in millimetres.
    EXPECT_EQ(h.i32(32), 21000);
    EXPECT_EQ(h.i32(36), 29700);
    EXPECT_EQ(h.i32(72), 794);
    EXPECT_EQ(h.i32(76), 1123);
    EXPECT_EQ(h.i32(80), 210);
    EXPECT_EQ(h.i32(84), 297);
    EXPECT_EQ(h.i32(100), 210000);  // micrometres: the paper the frame gives, so pages play without drift
    // The description: "Tessaly\0page 1\0\0".
    EXPECT_EQ(h.u32(60), 16u);
    // The description starts at the offset stored at byte 64.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(h.bytes.constData() + h.u32(64)), 7),
              QStringLiteral("Tessaly"));

    tessaly::MetafileRenderer r;
    ASSERT_TRUE(r.load(emf));
    // Played back, the default size is the device size given to setSize.
    EXPECT_EQ(r.defaultSize(), QSize(794, 1123));
}

TEST(EmfGenerator, ObjectsAreCreatedLazilyAndDeletedWhenReplaced)
{
    const QByteArray emf = record(QSize(200, 200), [](QPainter &p) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::yellow);
        for (int i = 0; i < 5; ++i)
            p.drawRect(QRectF(10 + i * 10, 10, 8, 8));  // one pen, one brush for all five
        p.setPen(QPen(Qt::red, 2));
        p.drawRect(QRectF(10, 50, 8, 8));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::green);
        p.drawEllipse(QRectF(50, 50, 20, 20));
    });
    const auto recs = records(emf);
    // Only the red pen and the green brush add to the first pen and brush, giving two of each; the
    // pen-less ellipse needs no created pen.
    EXPECT_EQ(count(recs, kExtCreatePen) + count(recs, kCreatePen), 2);
    EXPECT_EQ(count(recs, kCreateBrush), 2);
    // Every handle is created while free and deleted once; none is left at the end.
    std::set<uint32_t> live;
    // nHandles at byte 56 is 16 bits wide, so the upper half is masked off.
    const uint32_t handles = recs.front().u32(56) & 0xFFFF;
    for (const Record &r : recs) {
        if (r.type == kExtCreatePen || r.type == kCreatePen || r.type == kCreateBrush || r.type == kExtCreateFont) {
            const uint32_t h = r.u32(8);
            // A handle may be created again only after its DeleteObject.
            EXPECT_TRUE(live.insert(h).second) << "handle " << h << " created while in use";
            EXPECT_LT(h, handles);
            // Handle 0 belongs to the metafile itself, so created objects start at 1.
            EXPECT_GT(h, 0u);
        } else if (r.type == kDeleteObject) {
            EXPECT_EQ(live.erase(r.u32(8)), 1u);
        } else if (r.type == kSelectObject && !(r.u32(8) & 0x80000000u)) {
            EXPECT_TRUE(live.count(r.u32(8)));
        }
    }
    // Every object is deleted before the end of the recording.
    EXPECT_TRUE(live.empty());
}

TEST(EmfGenerator, TextCarriesStringAdvancesAndEscapement)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    const QString text = QStringLiteral("Wąski Tekst");
    const QByteArray emf = record(QSize(300, 300), [&](QPainter &p) {
        p.setFont(font);
        p.drawText(QPointF(10, 50), text);
        p.translate(100, 200);
        p.rotate(30);
        p.drawText(QPointF(0, 0), text);
    });
    const auto recs = records(emf);
    std::vector<const Record *> outs, fonts;
    for (const Record &r : recs) {
        if (r.type == kExtTextOutW)
            outs.push_back(&r);
        if (r.type == kExtCreateFont)
            fonts.push_back(&r);
    }
    // The rotation needs a font with another escapement, hence two fonts for the two runs.
    ASSERT_EQ(outs.size(), 2u);
    ASSERT_EQ(fonts.size(), 2u);
    const Record &t = *outs[0];
    EXPECT_EQ(textOf(t), text);
    // Reference point in 1/16 pixel; advances add up to the width Qt laid out.
    EXPECT_EQ(t.i32(36), 160);
    EXPECT_EQ(t.i32(40), 800);
    int sum = 0;
    for (int i = 0; i < text.size(); ++i)
        sum += t.i32(t.i32(72) + 4 * i);
    QFontMetricsF fm(font);
    EXPECT_NEAR(sum / 16.0, fm.horizontalAdvance(text), 1.0);
    // Font: em height in logical units, escapement for the rotation (counter-clockwise).
    EXPECT_EQ(fonts[0]->i32(12), -320);
    EXPECT_EQ(fonts[0]->i32(20), 0);
    // Qt's rotate(30) turns clockwise on screen, so the escapement, in tenths of a degree and
    // measured counter-clockwise, is -300.
    EXPECT_EQ(fonts[1]->i32(20), -300);
    // 400 is the normal weight.
    EXPECT_EQ(fonts[0]->i32(28), 400);
}

TEST(EmfGenerator, EachTextRunIsRecordedUnderTheFontThatHoldsItsGlyphs)
{
    // Liberation Sans has no Georgian, Armenian or Hebrew: Qt draws those from fallback fonts.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(20);
    const QRawFont chosen = QRawFont::fromFont(font);
    // The test is only meaningful if the chosen font lacks these scripts, so it stops here
    // otherwise.
    ASSERT_FALSE(chosen.supportsCharacter(U'ნ') || chosen.supportsCharacter(U'Ա') || chosen.supportsCharacter(U'ד'));
    const QStringList lines = {QStringLiteral("Tbilisi ნინო"), QStringLiteral("Արամ Zoë"), QStringLiteral("דוד כהן")};
    const auto scene = [&](QPainter &p) {
        p.setFont(font);
        for (int i = 0; i < lines.size(); ++i)
            p.drawText(QPointF(10, 40 + 40 * i), lines[i]);
    };
    const QByteArray emf = record(QSize(300, 160), scene);
    QString face;
    QString written;
    // Fonts are followed in record order, so each text record is checked against the face of the
    // most recent ExtCreateFont.
    for (const Record &r : records(emf)) {
        if (r.type == kExtCreateFont) {
            face.clear();
            // The face name starts at byte 40 and is read up to the first NUL, at most 32 UTF-16
            // units.
            for (int i = 0; i < 32 && qFromLittleEndian<uint16_t>(r.bytes.constData() + 40 + 2 * i); ++i)
                face.append(QChar(qFromLittleEndian<uint16_t>(r.bytes.constData() + 40 + 2 * i)));
        }
        if (r.type != kExtTextOutW)
            continue;
        const QString text = textOf(r);
        written += text;
        QFont named(face);
        // NoFontMerging stops Qt from borrowing glyphs from other fonts, so supportsCharacter
        // answers for this face alone.
        named.setStyleStrategy(QFont::NoFontMerging);
        const QRawFont holder = QRawFont::fromFont(named);
        for (const uint c : text.toUcs4())
            EXPECT_TRUE(QChar::isSpace(c) || holder.supportsCharacter(c))
                << "U+" << std::hex << c << " written under " << face.toStdString();
    }
    // Every character is there as text, the right-to-left line in its logical order.
    for (const QString &line : lines)
        for (const QString &word : line.split(QLatin1Char(' ')))
            EXPECT_TRUE(written.contains(word)) << word.toStdString();
    // And played back it is the drawing Qt makes.
    EXPECT_LT(compare(play(emf, QSize(300, 160)), direct(QSize(300, 160), 1, scene)).farShare, 0.004);
}

TEST(EmfGenerator, ClipPathsAreSelectedAndReleased)
{
    const QByteArray emf = record(QSize(200, 200), [](QPainter &p) {
        QPainterPath clip;
        clip.addEllipse(QRectF(20, 20, 100, 100));
        p.save();
        p.setClipPath(clip);
        p.fillRect(QRect(0, 0, 200, 200), Qt::red);
        p.restore();
        p.fillRect(QRect(150, 150, 20, 20), Qt::blue);
    });
    const auto recs = records(emf);
    // One clip path is selected, for the single setClipPath.
    EXPECT_EQ(count(recs, kSelectClipPath), 1);
    // After restore the clip is reset before the next drawing.
    int lastReset = -1, lastFill = -1;
    for (size_t i = 0; i < recs.size(); ++i) {
        if (recs[i].type == kExtSelectClipRgn)
            lastReset = int(i);
        // 86 is kPolygon16; the blue square comes out as one.
        if (recs[i].type == 86)  // POLYGON16
            lastFill = int(i);
    }
    // The reset must precede the last fill, or the blue square would be clipped by the ellipse.
    EXPECT_LT(lastReset, lastFill);
    EXPECT_GE(lastReset, 0);
    const QImage img = play(emf, QSize(200, 200));
    // Inside the ellipse the fill is red, at the corner outside it white, and the blue square lies
    // outside the old clip.
    EXPECT_EQ(img.pixel(70, 70), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(160, 160), qRgb(0, 0, 255));
}

TEST(EmfGenerator, ImagesAreDibsAndUnsupportedFillsFallBackToImages)
{
    QImage opaque(4, 4, QImage::Format_RGB32);
    opaque.fill(Qt::red);
    QImage translucent(4, 4, QImage::Format_ARGB32);
    translucent.fill(QColor(0, 0, 255, 128));
    const QByteArray emf = record(QSize(200, 200), [&](QPainter &p) {
        p.drawImage(QRectF(0, 0, 40, 40), opaque);
        p.drawImage(QRectF(50, 0, 40, 40), translucent);
        p.save();
        p.translate(150, 100);
        p.rotate(45);
        p.drawImage(QRectF(-20, -20, 40, 40), opaque);
        p.restore();
        QRadialGradient g(QPointF(25, 150), 50);
        g.setColorAt(0, Qt::black);
        g.setColorAt(1, Qt::white);
        // A radial gradient has no EMF record of its own, so this fill becomes an image.
        p.fillRect(QRectF(0, 100, 50, 100), g);
    });
    const auto recs = records(emf);
    const Record *dib = first(recs, kStretchDiBits);
    ASSERT_TRUE(dib);
    // The fixed part of StretchDIBits is 80 bytes. The BITMAPINFOHEADER follows it, with its bit
    // count at byte 14.
    EXPECT_EQ(dib->u32(80 + 14) & 0xFFFF, 24u);  // biBitCount of the 24-bit DIB
    const Record *alpha = first(recs, kAlphaBlend);
    ASSERT_TRUE(alpha);
    // The fixed part of AlphaBlend is 108 bytes, and its image has 32 bits to carry alpha.
    EXPECT_EQ(alpha->u32(108 + 14) & 0xFFFF, 32u);
    // The rotated image goes through a world transform between SaveDC and RestoreDC.
    EXPECT_EQ(count(recs, kSetWorldTransform), 1);
    // Every SaveDC is matched by a RestoreDC.
    EXPECT_EQ(count(recs, kSaveDc), count(recs, kRestoreDc));
    EXPECT_EQ(count(recs, kStretchDiBits) + count(recs, kAlphaBlend), 4);  // the radial gradient came as a picture

    const QImage img = play(emf, QSize(200, 200));
    EXPECT_EQ(img.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_NEAR(qBlue(img.pixel(70, 20)), 255, 2);
    // Blue at alpha 128 over white leaves red at 255*(1-128/255) = 127.
    EXPECT_NEAR(qRed(img.pixel(70, 20)), 127, 3);
    // The centre of the rotated image lands at the translation point (150, 100).
    EXPECT_EQ(img.pixel(150, 100), qRgb(255, 0, 0));
    // The gradient's centre at (25, 150) is black. y 101 is 49 pixels from it, near the radius of
    // 50, so almost white.
    EXPECT_LT(qGray(img.pixel(25, 150)), 40);
    EXPECT_GT(qGray(img.pixel(25, 101)), 140);
}

TEST(EmfGenerator, SeeThroughColoursOpacityAndLinearGradientsStayVector)
{
    // Each scene: what it draws, and the records that must carry it instead of a picture.
    const struct {
        const char *what;
        Scene scene;
        uint32_t carrier;
    } cases[] = {
        {"see-through fill", [](QPainter &p) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(255, 0, 0, 128));
             p.drawEllipse(QRectF(20, 20, 120, 80));
         }, kAlphaBlend},
        {"opacity on a plain fill and stroke", [](QPainter &p) {
             p.setOpacity(0.4);
             p.setPen(QPen(Qt::darkGreen, 6));
             p.setBrush(Qt::blue);
             p.drawRect(QRectF(30, 30, 100, 60));
         }, kAlphaBlend},
        {"rotated linear gradient in the object's box", [](QPainter &p) {
             // In object mode the gradient runs across the ellipse's box, which is turned 20
             // degrees about (90, 60).
             QLinearGradient g(0, 0, 1, 1);
             g.setCoordinateMode(QGradient::ObjectMode);
             g.setColorAt(0, Qt::yellow);
             g.setColorAt(0.5, Qt::red);
             g.setColorAt(1, Qt::blue);
             QPainterPath path;
             path.addEllipse(QRectF(10, 10, 150, 100));
             p.translate(90, 60);
             p.rotate(20);
             p.translate(-90, -60);
             p.fillPath(path, g);
         }, kGradientFill},
        {"gradient inside a clip, padded", [](QPainter &p) {
             p.setClipRect(QRectF(20, 0, 100, 120));
             // Outside x 60 to 100 the end colours continue (padding), and the clip keeps x 20 to
             // 120.
             QLinearGradient g(QPointF(60, 0), QPointF(100, 0));
             g.setColorAt(0, Qt::black);
             g.setColorAt(1, Qt::green);
             p.fillRect(QRectF(0, 10, 180, 100), g);
         }, kGradientFill},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray emf = record(QSize(180, 120), c.scene);
        const auto recs = records(emf);
        EXPECT_GE(count(recs, c.carrier), 1);
        // Nothing in these scenes may become a bitmap.
        EXPECT_EQ(count(recs, kStretchDiBits), 0);
        if (c.carrier == kAlphaBlend) {
            for (const Record &r : recs)
                if (r.type == kAlphaBlend) {
                    EXPECT_EQ(r.i32(108 + 4), 1);  // a one-pixel colour, clipped by the shape
                }
        }
        // Played at twice the size and compared with Qt's own drawing at scale 2.
        const Diff d = compare(play(emf, QSize(360, 240)), direct(QSize(360, 240), 2, c.scene));
        EXPECT_LT(d.mean, 2.0);
        EXPECT_LT(d.farShare, 0.01);
    }
}

TEST(EmfGenerator, ManyFilledRectanglesAreOneRecordThatPlaysAsSeparateFills)
{
    // Overlapping, touching and apart; one given backwards.
    const QList<QRectF> rects = {QRectF(2, 2, 10, 3), QRectF(6, 4, 3, 9), QRectF(12, 2, 4, 3),
                                 QRectF(20, 12, -6, -4), QRectF(3, 14, 13, 2)};
    const struct {
        const char *what;
        std::function<void(QPainter &)> place;
        QPointF shift;
    } cases[] = {
        {"whole numbers under a scale", [](QPainter &p) { p.translate(7.3, 5.6); p.scale(7.7, 8.1); }, {}},
        {"fractions", [](QPainter &p) { p.translate(7, 5); p.scale(8, 8); }, QPointF(0.25, 0.5)},
        {"turned", [](QPainter &p) { p.translate(90, 10); p.rotate(25); p.scale(7, 7); }, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Scene scene = [&](QPainter &p) {
            c.place(p);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(20, 40, 160));
            QList<QRectF> drawn;
            for (const QRectF &r : rects)
                drawn.append(r.translated(c.shift));
            // All five go in one drawRects call.
            p.drawRects(drawn.constData(), int(drawn.size()));
        };
        const QByteArray emf = record(QSize(180, 150), scene);
        const auto recs = records(emf);
        EXPECT_EQ(count(recs, kPolyPolygon16), 1);
        EXPECT_EQ(count(recs, kPolygon16), 0);
        // Even the turned case has no world transform, so the corners are written in device
        // coordinates.
        EXPECT_EQ(count(recs, kSetWorldTransform), 0);
        // Overlaps fill once (not cancelled as by alternate filling), nothing is lost.
        const Diff d = compare(play(emf, QSize(360, 300)), direct(QSize(360, 300), 2, scene));
        EXPECT_LT(d.mean, 1.0);
        EXPECT_LT(d.farShare, 0.005);
    }
}

TEST(EmfGenerator, RecordingOptionsForPicturesMadeOnce)
{
    QImage photo(400, 400, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const auto scene = [&](QPainter &p) {
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 20));
        p.drawText(QPointF(10, 40), QStringLiteral("Logo"));
        p.drawImage(QRectF(0, 50, 100, 100), photo);
        for (int i = 0; i < 2000; ++i)
            p.drawLine(QLineF(0, i % 200, 200, 200 - i % 200));
    };
    tessaly::EmfGenerator plain, kept;
    for (auto *gen : {&plain, &kept}) {
        gen->setSize(QSize(200, 200));
        // Both generators record for a 1200-dpi device.
        gen->setResolution(1200);
    }
    // Only kept draws text as outlines and keeps pictures at the device's resolution.
    kept.setTextAsOutlines(true);
    kept.setImageResolution(1200);
    for (auto *gen : {&plain, &kept}) {
        QPainter p(gen);
        scene(p);
    }
    const auto plainRecs = records(plain.data()), keptRecs = records(kept.data());
    EXPECT_EQ(count(plainRecs, kExtTextOutW), 1);
    // Outlines also need no font, as the next check shows.
    EXPECT_EQ(count(keptRecs, kExtTextOutW), 0);  // the text is in the outlines' paths
    EXPECT_EQ(count(keptRecs, kExtCreateFont), 0);
    // A picture drawn 100 device pixels wide keeps 25 of them at 300 dpi of a 1200-dpi device,
    // all 100 at the device's own resolution.
    EXPECT_EQ(first(plainRecs, kStretchDiBits)->i32(80 + 4), 25);
    EXPECT_EQ(first(keptRecs, kStretchDiBits)->i32(80 + 4), 100);
    // Without a size limit, the recording does not overflow.
    EXPECT_FALSE(kept.overflowed());

    // Past the size limit the recording stops but still ends as a whole metafile.
    tessaly::EmfGenerator limited;
    limited.setSize(QSize(200, 200));
    // The limit is 4096 bytes, far below what the photograph and the 2000 lines need.
    limited.setSizeLimit(4096);
    {
        QPainter p(&limited);
        scene(p);
    }
    EXPECT_TRUE(limited.overflowed());
    const auto limitedRecs = records(limited.data());
    ASSERT_FALSE(limitedRecs.empty());
    EXPECT_EQ(count(limitedRecs, kStretchDiBits), 1);  // the record that crossed the limit
    EXPECT_EQ(count(limitedRecs, kPolyline16), 0);     // nothing after it
    EXPECT_EQ(limitedRecs.back().type, kEof);
    tessaly::MetafileRenderer r;
    // Even the cut-off recording loads.
    EXPECT_TRUE(r.load(limited.data()));
}

#ifdef TESSALY_HAVE_EMF2SVG
TEST(EmfGenerator, IndependentReaderFindsTextsAndShapes)
{
    const QByteArray emf = record(QSize(794, 1123), [](QPainter &p) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(24);
        p.setFont(f);
        p.drawText(QPointF(100, 100), QStringLiteral("Jan Kowalski"));
        p.drawText(QPointF(100, 140), QStringLiteral("Managing Director"));
        p.setPen(QPen(Qt::darkRed, 3));
        p.setBrush(QColor(255, 200, 0));
        p.drawEllipse(QRectF(400, 400, 200, 100));
        p.drawPolygon(QPolygonF{{100, 600}, {300, 600}, {200, 750}});
        QPainterPath clip;
        clip.addRoundedRect(QRectF(100, 800, 300, 150), 20, 20);
        p.setClipPath(clip);
        p.fillRect(QRectF(100, 800, 300, 75), Qt::blue);
    });
    generatorOptions opts{};
    // An empty namespace prefix, with the SVG written as a whole document with its delimiter.
    opts.nameSpace = const_cast<char *>("");
    opts.svgDelimiter = true;
    opts.imgWidth = 794;
    opts.imgHeight = 1123;
    char *out = nullptr;
    size_t outLen = 0;
    // emf2svg takes a writable pointer, so it works on a copy of the data.
    QByteArray copy = emf;
    const int ok = emf2svg(copy.data(), size_t(copy.size()), &out, &outLen, &opts);
    ASSERT_NE(ok, 0);
    ASSERT_TRUE(out);
    const QString svg = QString::fromUtf8(out, int(outLen));
    // The output buffer is released with free.
    free(out);
    EXPECT_TRUE(svg.contains(QLatin1String("Jan Kowalski")));
    EXPECT_TRUE(svg.contains(QLatin1String("Managing Director")));
    // The ellipse may come out as an ellipse element or as a path.
    EXPECT_TRUE(svg.contains(QLatin1String("<ellipse")) || svg.contains(QLatin1String("<path")));
    EXPECT_TRUE(svg.contains(QLatin1String("clipPath")));
    // At least two paths are expected: the triangle and the clipped fill.
    EXPECT_GE(svg.count(QLatin1String("<path")), 2);
}
#else
TEST(EmfGenerator, IndependentReaderFindsTextsAndShapes)
{
    // Without the library this test fails rather than being skipped.
    FAIL() << "built without libemf2svg (scripts/install-deps.sh installs libemf2svg-dev)";
}
#endif
