// Any bytes offered as a picture file: read, measured and drawn without a crash.
#include "designer/model/Picture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Offscreen platform so the application starts without a display; the static application lives
    // across all inputs.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const tessaly::Picture pic = tessaly::Picture::fromFileBytes(bytes);
    // Unreadable bytes give a null picture, and only non-null pictures are measured and drawn.
    if (pic.isNull())
        return 0;
    (void)pic.size();
    QImage target(48, 32, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    QPainter p(&target);
    // Drawing scales the picture into the whole small target.
    pic.draw(p, QRectF(0, 0, 48, 32));
    return 0;
}
