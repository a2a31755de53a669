#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include "platform/metafile/PictureRaster.h"

#include <memory>

class QPainter;
class QRectF;

namespace tessaly {

class MetafileRenderer;

// The picture of a picture element. It keeps the bytes and the class it was read with
// ("TJPEGImage", "TBitmap", "TMetafile", "TGIFImage", "TIcon", "TPngImage") so that a template
// saved again carries the same bytes, plus a decoded form for drawing. A value type: copies
// share the decoded data. "TPngImage" holds a complete PNG file: the class of pictures with
// see-through parts, which a bitmap would turn white.
class Picture {
public:
    Picture() = default;

    // The largest raster picture that is decoded, in pixels; larger ones are refused whole.
    static constexpr qint64 kMaxPixels = kMaxPicturePixels;
    // True when the bytes are a raster picture whose header gives more than kMaxPixels.
    static bool isTooLarge(const QByteArray &bytes);

    // From the bytes of a picture file; the format is told by the content. Other raster
    // formats Qt reads (PNG, TIFF, ...) become a TBitmap, or a TPngImage when they have
    // see-through parts (a PNG file keeps its own bytes). Null when the bytes are no picture.
    static Picture fromFileBytes(const QByteArray &bytes);
    // From a class name and the picture's own bytes (without the template's length prefix).
    // Null for an unknown class. Bytes that do not decode are kept all the same (so saving
    // again loses nothing) and draw nothing; isDecoded() tells.
    static Picture fromClassData(const QString &className, const QByteArray &bytes);
    // A TBitmap holding the image as a 24-bit BMP (what picture effects produce).
    static Picture fromImage(const QImage &image);

    bool isNull() const { return !d_; }
    bool isDecoded() const;
    QString className() const;
    const QByteArray &bytes() const;
    bool isMetafile() const;
    // The picture's own size in pixels (a metafile's own size at 96 dpi).
    QSize size() const;
    int width() const { return size().width(); }
    int height() const { return size().height(); }

    // The decoded raster (null for a metafile). GIFs decode to their first frame; icons to
    // their largest image.
    const QImage &image() const;
    // The metafile player (null for raster pictures).
    const MetafileRenderer *metafile() const;

    // Draws the whole picture scaled into the target rectangle.
    void draw(QPainter &painter, const QRectF &target) const;

    // The same picture: shared data, or the same class and bytes.
    bool operator==(const Picture &other) const;
    // Bytes held by this picture (its file bytes and decoded raster), for memory accounting.
    qint64 memoryBytes() const;

private:
    struct Data;
    std::shared_ptr<const Data> d_;
};

}  // namespace tessaly
