// librsvg before any Qt header: glib's headers use names that Qt's keywords would take.
#include <librsvg/rsvg.h>

#include "platform/vector/SvgRaster.h"

#include <QRegularExpression>

namespace tessaly {

// The pattern looks for a start tag named mask or filter, with or without a namespace prefix,
// followed by white space, "/" or ">"; as a text search it also matches such a tag inside a
// comment or a text node.
bool svgNeedsRaster(const QByteArray &svg)
{
    static const QRegularExpression element(QStringLiteral("<(?:[A-Za-z_][\\w.-]*:)?(?:mask|filter)[\\s/>]"));
    return element.match(QString::fromUtf8(svg)).hasMatch();
}

// Every exit after the handle is created unrefs it and frees any GError; the Cairo surface draws
// straight into the QImage's own pixel buffer, so the image holds the result without a copy.
QImage rasterSvg(const QByteArray &svg, QSize size)
{
    if (size.isEmpty() || svg.isEmpty())
        return {};
    GError *error = nullptr;
    RsvgHandle *handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8 *>(svg.constData()), gsize(svg.size()), &error);
    if (!handle) {
        if (error)
            g_error_free(error);
        return {};
    }
    // Cairo's ARGB32 is QImage's premultiplied ARGB32 in memory, rows of the same stride.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A size too large to allocate gives a null image; returning here keeps Cairo from being
    // handed a null buffer.
    if (image.isNull()) {
        g_object_unref(handle);
        return {};
    }
    image.fill(Qt::transparent);
    cairo_surface_t *surface = cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, size.width(),
                                                                   size.height(), int(image.bytesPerLine()));
    cairo_t *cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, double(size.width()), double(size.height())};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    // Flushing before the status check puts any drawing Cairo still holds into the image's memory
    // before the image is returned.
    cairo_surface_flush(surface);
    const bool fine = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    if (error)
        g_error_free(error);
    return drawn && fine ? image : QImage();
}

}  // namespace tessaly
