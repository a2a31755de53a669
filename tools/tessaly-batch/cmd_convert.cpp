#include "BatchCommand.h"

#include "platform/core/IoError.h"
#include "templates/io/CardConversion.h"
#include "templates/io/TemplateFiles.h"

// Opens a template as the designer does (the canvas brought to its format's geometry and, with
// --to, converted to the other format; a back with it) and saves the result without a thumbnail.
static BatchCommandRegistration reg(
    "convert", {"convert IN.wzz OUT.wzz [--to \"90 x 50\"|\"85 x 54\"]", [](const QStringList &argsIn) {
                    QStringList args = argsIn;
                    QString to;
                    const int i = args.indexOf(QStringLiteral("--to"));
                    if (i >= 0) {
                        to = i + 1 < args.size() ? args[i + 1] : QString();
                        if (to != tessaly::kFormat90x50 && to != tessaly::kFormat85x54) {
                            batchError(QStringLiteral("--to must be \"90 x 50\" or \"85 x 54\""));
                            return 2;
                        }
                        args.remove(i, 2);
                    }
                    if (args.size() != 2) {
                        batchError(QStringLiteral("convert needs an input and an output file"));
                        return 2;
                    }
                    try {
                        tessaly::TemplateBack back;
                        auto card = tessaly::OpenTemplate(args[0], to, !to.isEmpty(), &back);
                        if (!card) {
                            batchError(QStringLiteral("%1: no such file").arg(args[0]));
                            return 1;
                        }
                        // Converted without its back, a two-sided card would lose it.
                        if (back.unreadable()) {
                            batchError(QStringLiteral("%1: the back cannot be read: %2").arg(args[0], back.error));
                            return 1;
                        }
                        tessaly::SaveTemplate(*card, args[1], false, back.card.get());
                    } catch (const tessaly::IoError &e) {
                        batchError(e.text());
                        return 1;
                    }
                    return 0;
                }});
