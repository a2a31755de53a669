/*
 * Draws every shape kind and gradient layout onto one sheet at an integer scale from 1 to 8 and
 * saves it straight to the named PNG file.
 */
#include "BatchCommand.h"

#include "designer/render/ShapeSheet.h"

#include <QImage>

static BatchCommandRegistration reg(
    QStringLiteral("shapesheet"),
    {QStringLiteral("shapesheet OUT.png [--scale N]   every shape kind and gradient layout on one sheet"),
     [](const QStringList &argsIn) {
         QStringList args = argsIn;
         int scale = 1;
         if (!takeIntOption(args, QStringLiteral("--scale"), &scale))
             return 2;
         // A scale outside 1 to 8, or anything but one output name, exits with status 2 before
         // anything is drawn.
         if (args.size() != 1 || scale < 1 || scale > 8) {
             batchError(QStringLiteral("usage: shapesheet OUT.png [--scale 1..8]"));
             return 2;
         }
         const QImage sheet = tessaly::renderShapeSheet(scale);
         if (!sheet.save(args[0], "PNG")) {
             batchError(QStringLiteral("cannot write %1").arg(args[0]));
             return 1;
         }
         return 0;
     }});
