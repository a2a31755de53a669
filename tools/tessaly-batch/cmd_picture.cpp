// tessaly-batch picture: draws a picture file (EMF, WMF, JPEG, BMP, GIF, ICO, SVG, SVGZ, PDF) as
// PNG; an SVG or PDF drawing goes through the metafile it becomes on insertion. With OUT.emf a
// drawing is not drawn: the metafile it becomes is written as it is, for a script to check.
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
        batchError(QStringLiteral("usage: picture IN OUT.png [--dpi N] | picture DRAWING OUT.emf"));
        return 2;
    }
    const bool metafileOut = QFileInfo(args[1]).suffix().compare(QLatin1String("emf"), Qt::CaseInsensitive) == 0;
    QString current = args[0];  // the file an IoError is about
    try {
        QString error;
        QByteArray bytes = tessaly::readWholeFile(args[0]);
        if (metafileOut) {
            if (tessaly::vectorKindOf(bytes) == tessaly::VectorKind::None) {
                batchError(QStringLiteral("%1: only an SVG, SVGZ or PDF drawing becomes a metafile").arg(args[0]));
                return 1;
            }
            const QByteArray emf = tessaly::metafileFromDrawing(bytes, QFileInfo(args[0]).fileName());
            current = args[1];
            tessaly::writeFileAtomic(args[1], emf);
            return 0;
        }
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
                             {QStringLiteral("picture IN OUT.png [--dpi N]   draw EMF, WMF, JPEG, BMP, GIF, ICO, SVG or PDF as PNG\n"
                                             "  picture DRAWING OUT.emf      write the metafile an inserted SVG or PDF logo holds"),
                              [](const QStringList &args) { return runPicture(args); }});
}  // namespace
