#pragma once
#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace tessaly {
// Plays an enhanced metafile (EMF) or a Windows metafile (placeable or plain WMF) onto any
// QPainter, the way QSvgRenderer plays SVG.
class MetafileRenderer {
public:
    MetafileRenderer();
    ~MetafileRenderer();
    MetafileRenderer(const MetafileRenderer &) = delete;
    MetafileRenderer &operator=(const MetafileRenderer &) = delete;

    // Parses the bytes; false (with errorString()) when they are no metafile at all.
    bool load(const QByteArray &bytes);
    bool isValid() const;
    QString errorString() const;
    // The picture's own size in pixels at 96 dpi.
    QSize defaultSize() const;
    // Plays the picture scaled into the target rectangle. A damaged stream draws what came
    // before the fault.
    void render(QPainter *painter, const QRectF &target) const;

    // True when the bytes start like an EMF, a placeable WMF or a plain WMF.
    static bool looksLikeMetafile(const QByteArray &bytes);
    // The bytes as other readers of stored pictures expect them: a plain WMF gets the 22-byte
    // placeable header (its window as the bounding box at 96 units per inch, and the
    // checksum) in front; an EMF, a placeable WMF and bytes that are no metafile come back
    // unchanged.
    static QByteArray withPlaceableHeader(const QByteArray &bytes);

private:
    struct Impl;
    Impl *d;
};
}  // namespace tessaly
