/*
 * Lets the metafile tests record a painter scene into EMF bytes with EmfGenerator and play those
 * bytes into an image with MetafileRenderer. They can also draw the same scene straight into an
 * image as the reference. play and direct both make white RGB32 images of the asked size, and
 * direct scales the scene as far as play stretches the recording, so compare can match them pixel
 * by pixel. records splits a stream into raw records for tests to inspect or patch.
 */
#pragma once
// Helpers shared by the metafile tests: record a scene, play it, compare images, walk records.
#include "platform/metafile/EmfGenerator.h"
#include "platform/metafile/MetafileRenderer.h"

#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <functional>
#include <vector>

namespace emftest {

using Scene = std::function<void(QPainter &)>;

inline QByteArray record(const QSize &size, const Scene &scene)
{
    tessaly::EmfGenerator gen;
    gen.setSize(size);
    QPainter p(&gen);
    p.setRenderHint(QPainter::Antialiasing);
    scene(p);
    p.end();
    return gen.data();
}

inline QImage play(const QByteArray &emf, const QSize &size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    tessaly::MetafileRenderer r;
    // A stream the renderer cannot load gives a null image, which callers test with isNull.
    if (!r.load(emf))
        return {};
    QPainter p(&img);
    // The whole recording is stretched onto the image, so a 400 x 300 scene played at 1250 x 938
    // comes out 3.125 times larger.
    r.render(&p, QRectF(QPointF(0, 0), size));
    return img;
}

inline QImage direct(const QSize &size, double scale, const Scene &scene)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(scale, scale);
    scene(p);
    return img;
}

struct Diff {
    double mean = 0;       // mean absolute difference per channel, 0..255
    double farShare = 0;   // share of pixels where some channel differs by more than 96
};

inline Diff compare(const QImage &a, const QImage &b)
{
    Diff d;
    // Different sizes count as the worst result, so every threshold fails.
    if (a.size() != b.size())
        return {255, 1};
    qint64 sum = 0, far = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int dr = qAbs(qRed(la[x]) - qRed(lb[x])), dg = qAbs(qGreen(la[x]) - qGreen(lb[x])),
                      db = qAbs(qBlue(la[x]) - qBlue(lb[x]));
            sum += dr + dg + db;
            if (qMax(dr, qMax(dg, db)) > 96)
                ++far;
        }
    }
    const double n = double(a.width()) * a.height();
    // With one pixel differing by 30 in red only, sum is 30 and mean 30 / 3 = 10; farShare stays 0
    // since 30 is not above 96.
    d.mean = sum / (3 * n);
    d.farShare = far / n;
    return d;
}

struct Record {
    uint32_t type;
    QByteArray bytes;  // whole record
    // Offsets count bytes from the start of the record, so 0 reads the type and 4 the size.
    uint32_t u32(int o) const { return qFromLittleEndian<uint32_t>(bytes.constData() + o); }
    int32_t i32(int o) const { return int32_t(u32(o)); }
};

// The records of an EMF stream, header first; stops at a malformed size.
inline std::vector<Record> records(const QByteArray &emf)
{
    std::vector<Record> out;
    int at = 0;
    while (at + 8 <= emf.size()) {
        const uint32_t type = qFromLittleEndian<uint32_t>(emf.constData() + at);
        const uint32_t size = qFromLittleEndian<uint32_t>(emf.constData() + at + 4);
        // A size under 8 cannot hold its own type and size and would stop the walk advancing; a
        // larger one than what is left would run past the data.
        if (size < 8 || size > uint32_t(emf.size() - at))
            break;
        out.push_back({type, emf.mid(at, int(size))});
        at += int(size);
    }
    return out;
}

}  // namespace emftest
