// Any bytes offered as an SVG, SVGZ or PDF drawing: recorded into a metafile, which is then
// played, without a crash; a recording is a metafile the player takes.
#include "platform/metafile/MetafileRenderer.h"
#include "platform/vector/VectorDrawing.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const tessaly::VectorRecording rec = tessaly::recordVectorDrawing(bytes);
    if (rec.status != tessaly::VectorRecording::Ok)
        return 0;
    tessaly::MetafileRenderer player;
    if (!player.load(rec.emf))
        abort();
    QImage target(64, 48, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    QPainter p(&target);
    player.render(&p, QRectF(0, 0, 64, 48));
    return 0;
}
