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

    // The recorded EMF; empty before a painter has ended on the device.
    QByteArray data() const { return m_data; }

    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class EmfPaintEngine;
    QSize m_size{100, 100};
    int m_dpi = 96;
    QRect m_frame;
    QString m_application, m_title;
    QByteArray m_data;
    std::unique_ptr<EmfPaintEngine> m_engine;
};

}  // namespace tessaly
