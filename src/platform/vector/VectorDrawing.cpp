#include "platform/vector/VectorDrawing.h"

#include "platform/core/IoError.h"
#include "platform/core/UiTexts.h"
#include "platform/metafile/EmfGenerator.h"
#include "platform/vector/SvgRaster.h"
#include "platform/vector/SvgSafety.h"

#include <QPainter>
#include <QSvgRenderer>
#include <poppler-qt6.h>

#include <cmath>

namespace tessaly {

namespace {

bool isPdf(const QByteArray &bytes)
{
    // Readers accept the signature anywhere in the first kilobyte.
    return bytes.left(1024).contains("%PDF-");
}

bool isGzip(const QByteArray &bytes)
{
    return bytes.size() >= 2 && uchar(bytes[0]) == 0x1f && uchar(bytes[1]) == 0x8b;
}

// The recording device for a drawing of the given size (pixels at 96 per inch): its
// resolution is a whole number of dots per inch, chosen so that the longer side comes close
// to kRecordedLongSide pixels.
struct Device {
    QSize pixels;
    int dpi = 96;
};

Device deviceFor(QSizeF size)
{
    const double longSide = std::max(size.width(), size.height());
    Device d;
    d.dpi = int(std::clamp(std::round(96.0 * kRecordedLongSide / longSide), 1.0, 10000.0));
    const double k = d.dpi / 96.0;
    d.pixels = QSize(std::max(1, int(std::ceil(size.width() * k - 1e-6))), std::max(1, int(std::ceil(size.height() * k - 1e-6))));
    return d;
}

bool usableSize(QSizeF s)
{
    // Beyond 100 000 pixels a side (26 metres) a drawing has no sensible size on a card.
    return s.width() > 0 && s.height() > 0 && std::isfinite(s.width()) && std::isfinite(s.height())
        && s.width() <= 1e5 && s.height() <= 1e5;
}

template <typename Paint>
VectorRecording record(QSizeF size, Paint paint)
{
    VectorRecording out;
    out.size = size;
    const Device dev = deviceFor(size);
    EmfGenerator emf;
    emf.setSize(dev.pixels);
    emf.setResolution(dev.dpi);
    emf.setImageResolution(dev.dpi);
    emf.setFrame(QRect(0, 0, std::max(1, int(std::lround(size.width() * 2540 / 96))),
                       std::max(1, int(std::lround(size.height() * 2540 / 96)))));
    emf.setTextAsOutlines(true);
    emf.setSizeLimit(kMaxVectorBytes);
    QPainter p;
    if (!p.begin(&emf)) {
        out.status = VectorRecording::Damaged;
        return out;
    }
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const bool drawn = paint(p, QRectF(QPointF(0, 0), QSizeF(dev.pixels)));
    p.end();
    if (emf.overflowed()) {
        out.status = VectorRecording::TooLarge;
        return out;
    }
    if (!drawn) {
        out.status = VectorRecording::Damaged;
        return out;
    }
    out.emf = emf.data();
    out.status = VectorRecording::Ok;
    return out;
}

VectorRecording recordSvg(const QByteArray &bytes)
{
    VectorRecording fail;
    bool tooLarge = false;
    const QByteArray text = unpackSvg(bytes, kMaxVectorBytes, &tooLarge);
    if (tooLarge) {
        fail.status = VectorRecording::TooLarge;
        return fail;
    }
    const QByteArray safe = safeSvg(text);
    fail.status = VectorRecording::Damaged;
    if (safe.isEmpty())
        return fail;
    QSvgRenderer svg;
    if (!svg.load(safe) || !svg.isValid())
        return fail;
    // The width and height when the file gives them, else the viewBox (which Qt takes from
    // the drawing's bounds when there is none either).
    QSizeF size = svg.defaultSize();
    if (size.isEmpty())
        size = svg.viewBoxF().size();
    if (!usableSize(size))
        return fail;
    if (svgNeedsRaster(safe))
        return record(size, [&safe](QPainter &p, const QRectF &target) {
            const QImage pixels = rasterSvg(safe, target.size().toSize());
            if (pixels.isNull())
                return false;
            p.drawImage(target, pixels);
            return true;
        });
    return record(size, [&svg](QPainter &p, const QRectF &target) {
        svg.render(&p, target);
        return true;
    });
}

VectorRecording recordPdf(const QByteArray &bytes)
{
    VectorRecording fail;
    if (bytes.size() > kMaxVectorBytes) {
        fail.status = VectorRecording::TooLarge;
        return fail;
    }
    fail.status = VectorRecording::Damaged;
    static const bool quiet = [] {
        Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());
        return true;
    }();
    (void)quiet;
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::loadFromData(bytes);
    if (!doc)
        return fail;
    if (doc->isLocked()) {
        fail.status = VectorRecording::Password;
        return fail;
    }
    if (doc->numPages() < 1)
        return fail;
    std::unique_ptr<Poppler::Page> page = doc->page(0);
    if (!page)
        return fail;
    // Points to pixels at 96 per inch.
    const QSizeF size = page->pageSizeF() * (96.0 / 72.0);
    if (!usableSize(size))
        return fail;
    doc->setRenderBackend(Poppler::Document::QPainterBackend);
    doc->setRenderHint(Poppler::Document::Antialiasing);
    doc->setRenderHint(Poppler::Document::TextAntialiasing);
    return record(size, [&](QPainter &p, const QRectF &target) {
        // Device pixels per inch: the page drawn at that resolution fills the device.
        const double res = 72.0 * target.width() / page->pageSizeF().width();
        return page->renderToPainter(&p, res, res, -1, -1, -1, -1, Poppler::Page::Rotate0);
    });
}

}  // namespace

VectorKind vectorKindOf(const QByteArray &bytes)
{
    if (isPdf(bytes))
        return VectorKind::Pdf;
    if (isGzip(bytes)) {
        // A packed file is an SVGZ when what it unpacks to is SVG.
        bool tooLarge = false;
        const QByteArray head = unpackSvg(bytes, kMaxVectorBytes, &tooLarge);
        if (tooLarge)
            return VectorKind::Svg;  // refused later, with the size as the reason
        return looksLikeSvg(head) ? VectorKind::Svg : VectorKind::None;
    }
    return looksLikeSvg(bytes) ? VectorKind::Svg : VectorKind::None;
}

VectorRecording recordVectorDrawing(const QByteArray &bytes)
{
    switch (vectorKindOf(bytes)) {
    case VectorKind::Svg: return recordSvg(bytes);
    case VectorKind::Pdf: return recordPdf(bytes);
    case VectorKind::None: break;
    }
    return VectorRecording();
}

QByteArray metafileFromDrawing(const QByteArray &bytes, const QString &fileName)
{
    const VectorRecording rec = recordVectorDrawing(bytes);
    switch (rec.status) {
    case VectorRecording::Ok: return rec.emf;
    case VectorRecording::Password: throw IoError(0, uiText(UiText::VectorPassword).arg(fileName));
    case VectorRecording::TooLarge:
        throw IoError(0, uiText(UiText::VectorTooLarge).arg(fileName).arg(kMaxVectorBytes / (1024 * 1024)));
    case VectorRecording::NotADrawing: case VectorRecording::Damaged: break;
    }
    throw IoError(0, uiText(UiText::NotAPicture).arg(fileName));
}

}  // namespace tessaly
