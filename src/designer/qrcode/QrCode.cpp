#include "designer/qrcode/QrCode.h"

#include "platform/core/Units.h"
#include "platform/metafile/EmfGenerator.h"

#include <QPaintEngine>
#include <QPainter>
#include <QList>

#include <qrencode.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>

namespace tessaly {

namespace {

QRecLevel toQrecLevel(QrLevel level)
{
    switch (level) {
    case QrLevel::L: return QR_ECLEVEL_L;
    case QrLevel::M: return QR_ECLEVEL_M;
    case QrLevel::Q: return QR_ECLEVEL_Q;
    case QrLevel::H: return QR_ECLEVEL_H;
    }
    return QR_ECLEVEL_M;
}

constexpr double kMmPerInch = 25.4;
// The grid modules keep on devices that are no raster: printers and the exported sheet
// resolve 300 dpi or a multiple of it.
constexpr double kPrintGridDpi = 300.0;

// The dark modules as few rectangles (module units, quiet zone included): from each dark module
// not yet covered, the longest run to the right, grown downwards while the rows below hold the
// same run uncovered. Every rectangle is a primitive on each output, so fewer is faster.
std::vector<QRect> moduleRects(const QrModules &m)
{
    std::vector<QRect> rects;
    std::vector<unsigned char> covered(m.dark.size(), 0);
    auto free = [&](int x, int y) { return m.at(x, y) && !covered[size_t(y) * size_t(m.width) + size_t(x)]; };
    for (int y = 0; y < m.width; ++y)
        for (int x = 0; x < m.width; ++x) {
            if (!free(x, y))
                continue;
            int end = x + 1;
            while (end < m.width && free(end, y))
                ++end;
            int bottom = y + 1;
            while (bottom < m.width) {
                bool whole = true;
                for (int i = x; i < end && whole; ++i)
                    whole = free(i, bottom);
                if (!whole)
                    break;
                ++bottom;
            }
            for (int r = y; r < bottom; ++r)
                std::fill_n(covered.begin() + std::ptrdiff_t(size_t(r) * size_t(m.width) + size_t(x)), end - x, 1);
            rects.emplace_back(x + kQrQuietZone, y + kQrQuietZone, end - x, bottom - y);
            x = end - 1;
        }
    return rects;
}

}  // namespace

QrFault encodeQr(const QByteArray &payload, QrLevel level, int maxVersion, QrModules *out)
{
    if (payload.isEmpty())
        return QrFault::Empty;
    if (maxVersion < 1)
        return QrFault::TooLong;
    std::unique_ptr<QRinput, void (*)(QRinput *)> input(QRinput_new2(0, toQrecLevel(level)), QRinput_free);
    if (!input)
        return QrFault::TooLong;
    // Bytes beyond ASCII are said to be UTF-8 (ECI 26); without it decoders guess, some as
    // Shift JIS.
    const bool ascii = std::all_of(payload.begin(), payload.end(), [](char c) { return uchar(c) < 0x80; });
    if ((!ascii && QRinput_appendECIheader(input.get(), 26) != 0) ||
        QRinput_append(input.get(), QR_MODE_8, int(payload.size()),
                       reinterpret_cast<const unsigned char *>(payload.constData())) != 0)
        return QrFault::TooLong;
    std::unique_ptr<QRcode, void (*)(QRcode *)> code(QRcode_encodeInput(input.get()), QRcode_free);
    if (!code || code->version > std::min(maxVersion, kQrMaxVersion) || code->width <= 0)
        return QrFault::TooLong;
    QrModules m;
    m.width = code->width;
    m.dark.resize(size_t(code->width) * size_t(code->width));
    for (size_t i = 0; i < m.dark.size(); ++i)
        m.dark[i] = code->data[i] & 1;
    m.rects = moduleRects(m);
    *out = std::move(m);
    return QrFault::None;
}

int maxQrVersionForSide(int sidePixels)
{
    const double sideMm = sidePixels * kMmPerInch / units::S;
    const int modules = int(std::floor(sideMm / kQrMinModuleMm + 1e-9)) - 2 * kQrQuietZone;
    // Version v has 17 + 4v modules a side.
    const int version = modules < 21 ? 0 : (modules - 17) / 4;
    return std::min(version, kQrMaxVersion);
}

int minQrSidePixels()
{
    return int(std::ceil(kQrMinSideMm * units::S / kMmPerInch));
}

QString qrLevelName(QrLevel level)
{
    static const char *const names[] = {"L", "M", "Q", "H"};
    return QString::fromLatin1(names[int(level)]);
}

bool qrLevelFromName(const QString &name, QrLevel *out)
{
    for (QrLevel l : {QrLevel::L, QrLevel::M, QrLevel::Q, QrLevel::H})
        if (name == qrLevelName(l)) {
            *out = l;
            return true;
        }
    return false;
}

void drawQrModules(QPainter &p, const QrModules &m, const QRectF &box, const QColor &dark, const QColor &light,
                   bool snap)
{
    if (box.isEmpty())
        return;
    p.fillRect(box, light);
    if (m.isNull())
        return;
    const int n = m.sideWithQuietZone();
    // Separate rectangles, not one path: a path of hundreds of parts is slow to fill on every
    // device (its parts are checked against each other), rectangles are drawn as they come.
    std::vector<QRect> worked;
    if (m.rects.empty())
        worked = moduleRects(m);
    const std::vector<QRect> &whole = m.rects.empty() ? worked : m.rects;
    QList<QRectF> rects;
    rects.reserve(qsizetype(whole.size()));
    for (const QRect &r : whole)
        rects.append(QRectF(r));
    const QTransform device = p.deviceTransform();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(dark);
    // Where the painter maps the box onto the device without turning it, module edges keep the
    // device's grid; a turned or skewed mapping draws them as they fall.
    if (snap && device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0 && p.device()) {
        const bool raster = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
        const double grid = raster ? 1.0 : std::max(1e-6, p.device()->logicalDpiX() / kPrintGridDpi);
        const QRectF d = device.mapRect(box);
        const double side = std::min(d.width(), d.height());
        const double exact = side / n;
        // Modules of one whole size when that keeps the symbol within a tenth of the box; else,
        // on pixels, each edge on the pixel nearest it (modules a pixel apart at most).
        const double whole = std::floor(exact / grid) * grid;
        const bool uniform = whole >= grid && whole * n >= side * 0.9;
        const double module = uniform ? whole : exact;
        auto onGrid = [&](double v) { return std::round(v / grid) * grid; };
        const double x0 = onGrid(d.center().x() - module * n / 2);
        const double y0 = onGrid(d.center().y() - module * n / 2);
        const bool aligned = exact >= grid;
        // Straight to the device, through whatever the painter adds after its world transform
        // (a widget's place in its window).
        QTransform toDevice = device.inverted() * p.worldTransform();
        if (raster && aligned && !uniform) {
            // Each edge on the pixel nearest it: edges counted in pixels from the symbol's corner.
            auto steps = [&](double i) { return std::round(i * module / grid); };
            for (QRectF &r : rects) {
                const double l = steps(r.left()), t = steps(r.top());
                r = QRectF(l, t, steps(r.right()) - l, steps(r.bottom()) - t);
            }
            toDevice = QTransform::fromScale(grid, grid) * QTransform::fromTranslate(x0, y0) * toDevice;
        } else {
            // Counted in modules: whole numbers, which keep a page or a printer job short. Off
            // pixels, modules that are no whole number of grid steps keep their exact size: the
            // printer places their edges on its own finer dots.
            toDevice = QTransform::fromScale(module, module) * QTransform::fromTranslate(x0, y0) * toDevice;
        }
        p.setWorldTransform(toDevice);
        p.setRenderHint(QPainter::Antialiasing, !aligned);
    } else {
        const double side = std::min(box.width(), box.height());
        const double module = side / n;
        p.translate(box.center().x() - module * n / 2, box.center().y() - module * n / 2);
        p.scale(module, module);
    }
    p.drawRects(rects.constData(), int(rects.size()));
    p.restore();
}

QByteArray qrMetafile(const QrModules &m, int side, const QColor &dark, const QColor &light)
{
    const int n = m.sideWithQuietZone();
    const int module = std::max(1, side / n);
    EmfGenerator emf;
    emf.setSize(QSize(module * n, module * n));
    {
        QPainter p(&emf);
        drawQrModules(p, m, QRectF(0, 0, module * n, module * n), dark, light, false);
    }
    return emf.data();
}

}  // namespace tessaly
