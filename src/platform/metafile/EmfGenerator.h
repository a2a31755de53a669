#pragma once
#include <QByteArray>
#include <QPaintDevice>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

namespace tessaly {

class EmfPaintEngine;

// A paint device that records what a QPainter draws as an enhanced metafile (EMF), the way
// QSvgGenerator writes SVG. Set the size (and, if wanted, the resolution and frame) before
// painting; after QPainter::end() data() holds the finished file.
//
//     EmfGenerator emf;
//     emf.setSize(QSize(794, 1123));          // A4 at 96 dpi
//     QPainter p(&emf); ...; p.end();
//     writeFileAtomic(path, emf.data());
//
// What plain EMF records cannot hold is still recorded: see-through colours and opacity as a
// one-pixel blend clipped by the shape, linear gradients of opaque stops that pad as
// GRADIENTFILL rectangles clipped by the shape. Radial and conical gradients, gradients with
// see-through stops or that repeat or reflect, pattern and picture brushes, gradient pens and
// gradients under opacity are drawn into a picture (at setImageResolution()) inside the
// metafile. Composition modes are not recorded.
class EmfGenerator : public QPaintDevice {
public:
    EmfGenerator();
    ~EmfGenerator() override;
    EmfGenerator(const EmfGenerator &) = delete;
    EmfGenerator &operator=(const EmfGenerator &) = delete;

    // Size of the drawing surface in pixels at resolution().
    void setSize(const QSize &pixels);
    QSize size() const { return m_size; }
    // Pixels per inch of the drawing surface (the reference device); 96 unless set.
    void setResolution(int dpi);
    int resolution() const { return m_dpi; }
    // The picture frame in 0.01 mm. Unset, it is the size at the resolution; give the exact
    // paper size for a print page.
    void setFrame(const QRect &hundredthsOfMm);
    QRect frame() const;
    // Program and title put into the header's description.
    void setDescription(const QString &application, const QString &title);
    // Pictures drawn onto the device are kept at no more than this many pixels per inch of
    // the device's size; 300 unless set.
    void setImageResolution(int dpi);
    // Texts as filled glyph outlines instead of text records, so that they look the same
    // wherever the metafile is played, whatever fonts are installed there.
    void setTextAsOutlines(bool outlines) { m_textOutlines = outlines; }
    // Recording stops once the metafile grows past this many bytes (0: no limit); what was
    // recorded up to there is kept and overflowed() tells.
    void setSizeLimit(qsizetype bytes) { m_sizeLimit = bytes; }
    bool overflowed() const { return m_overflowed; }

    // The recorded EMF; empty before a painter has ended on the device.
    QByteArray data() const { return m_data; }

    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class EmfPaintEngine;
    QSize m_size{100, 100};
    int m_dpi = 96;
    int m_imageDpi = 300;
    bool m_textOutlines = false;
    qsizetype m_sizeLimit = 0;
    bool m_overflowed = false;
    QRect m_frame;
    QString m_application, m_title;
    QByteArray m_data;
    std::unique_ptr<EmfPaintEngine> m_engine;
};

}  // namespace tessaly
