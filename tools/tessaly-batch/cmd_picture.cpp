// tessaly-batch picture: draws a picture file (EMF, WMF, JPEG, BMP, GIF, ICO, SVG, SVGZ, PDF) as
// PNG; an SVG or PDF drawing goes through the metafile it becomes on insertion.
#include "BatchCommand.h"
#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "platform/metafile/PictureRaster.h"
#include "platform/vector/VectorDrawing.h"

#include <QFileInfo>

#include <QBuffer>

namespace {
int runPicture(QStringList args)
{
    int dpi = 96;
    if (!takeIntOption(args, QStringLiteral("--dpi"), &dpi))
        return 2;
    if (args.size() != 2) {
        batchError(QStringLiteral("usage: picture IN OUT.png [--dpi N]"));
        return 2;
    }
    QString current = args[0];  // the file an IoError is about
    try {
        QString error;
        QByteArray bytes = tessaly::readWholeFile(args[0]);
        // A drawing is taken as the designer takes it: recorded into a metafile first.
        if (tessaly::vectorKindOf(bytes) != tessaly::VectorKind::None)
            bytes = tessaly::metafileFromDrawing(bytes, QFileInfo(args[0]).fileName());
        const QImage img = tessaly::rasterizePicture(bytes, dpi, &error);
        if (img.isNull()) {
            batchError(QStringLiteral("%1: %2").arg(args[0], error));
            return 1;
        }
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        if (!img.save(&buf, "PNG")) {
            batchError(QStringLiteral("%1: cannot encode the picture as PNG").arg(args[1]));
            return 1;
        }
        current = args[1];
        tessaly::writeFileAtomic(args[1], png);
    } catch (const tessaly::IoError &e) {
        batchError(QStringLiteral("%1: %2.").arg(current, e.text()));
        return 1;
    }
    return 0;
}

BatchCommandRegistration reg(QStringLiteral("picture"),
                             {QStringLiteral("picture IN OUT.png [--dpi N]   draw EMF, WMF, JPEG, BMP, GIF, ICO, SVG or PDF as PNG"),
                              [](const QStringList &args) { return runPicture(args); }});
}  // namespace
