/*
 * Renders one side of a template as a PNG. The template is loaded with its back only when --back
 * asks for it. The drawing scale is dpi/96, because the card's size is in 96-dpi canvas pixels.
 * The image is drawn by renderCard, tagged with its resolution, encoded in memory and written with
 * writeFileAtomic. Argument errors exit with 2, and load, size, encoding or write failures exit
 * with 1.
 */
#include "BatchCommand.h"
#include "BatchTemplate.h"

#include "designer/render/CardPainter.h"
#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "printing/output/PageExport.h"
#include "templates/format/CompFileIo.h"

#include <QBuffer>
#include <QImage>

#include <cmath>

// Draws a template's card as the designer shows it, at the given dots per inch, into a PNG. The
// default is the resolution of exported and printed sheets, so a picture checks what prints;
// --dpi 96 gives the card pixel for pixel as the designer's canvas shows it.
static BatchCommandRegistration reg(
    "render", {"render TEMPLATE.wzz OUT.png [--dpi N] [--back]   the card (or its back) as a PNG at N dots per inch, 300 unless given", [](const QStringList &argsIn) {
                   // The flag is taken first so that --back is not left behind among the two
                   // positional arguments.
                   QStringList args = argsIn;
                   const bool wantBack = takeFlag(args, QStringLiteral("--back"));
                   int dpi = tessaly::kExportDpi;
                   if (!takeIntOption(args, QStringLiteral("--dpi"), &dpi))
                       return 2;
                   if (dpi < 1 || dpi > 2400) {
                       batchError(QStringLiteral("--dpi must be between 1 and 2400"));
                       return 2;
                   }
                   if (args.size() != 2) {
                       batchError(QStringLiteral("render needs a template and an output file"));
                       return 2;
                   }
                   try {
                       tessaly::Card front;
                       std::unique_ptr<tessaly::Card> back;
                       // The back is requested only with --back, so a plain render never builds
                       // the back card.
                       if (!loadTemplateForBatch(args[0], front, wantBack ? &back : nullptr))
                           return 1;
                       if (wantBack && !back) {
                           batchError(QStringLiteral("%1: the template has no back").arg(args[0]));
                           return 1;
                       }
                       const tessaly::Card &card = wantBack ? *back : front;
                       // A template can claim any canvas size; refuse pictures no one could open.
                       const double scale = dpi / 96.0;
                       const double w = std::ceil(card.width() * scale);
                       const double h = std::ceil(card.height() * scale);
                       if (card.width() < 1 || card.height() < 1 || w > 30000 || h > 30000 || w * h > 200e6) {
                           batchError(QStringLiteral("%1: a %2 x %3 card cannot be drawn at %4 dpi")
                                          .arg(args[0]).arg(card.width()).arg(card.height()).arg(dpi));
                           return 1;
                       }
                       QImage image = tessaly::renderCard(card, scale);
                       // The PNG records its resolution in dots per metre. For example, 300 dpi /
                       // 0.0254 = 11811.02, rounded to 11811.
                       const int dpm = int(std::lround(dpi / 0.0254));
                       image.setDotsPerMeterX(dpm);
                       image.setDotsPerMeterY(dpm);
                       QByteArray png;
                       QBuffer buffer(&png);
                       // Encoding into memory means a failed encode leaves no partial file behind.
                       // Only a finished PNG is handed to writeFileAtomic.
                       buffer.open(QIODevice::WriteOnly);
                       if (!image.save(&buffer, "PNG")) {
                           batchError(QStringLiteral("%1: the picture could not be encoded").arg(args[1]));
                           return 1;
                       }
                       tessaly::writeFileAtomic(args[1], png);
                   } catch (const tessaly::IoError &e) {
                       // Load errors are printed by loadTemplateForBatch itself. Any IoError that
                       // reaches this catch is reported against the output name.
                       batchError(QStringLiteral("%1: %2").arg(args[1], e.text()));
                       return 1;
                   }
                   return 0;
               }});
