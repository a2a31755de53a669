// libFuzzer target: any bytes as an EMF, loaded and played into a small image.
#include "platform/metafile/MetafileRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);  // fonts need the GUI application
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4 || data[0] != 1 || data[1] || data[2] || data[3])
        return 0;  // WMF input belongs to the other target
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    tessaly::MetafileRenderer r;
    if (!r.load(bytes))
        return 0;
    QImage img(64, 48, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    r.render(&p, QRectF(0, 0, 64, 48));
    return 0;
}
