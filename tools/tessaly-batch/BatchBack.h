#pragma once
#include "BatchCommand.h"
#include "BatchTemplate.h"

#include "designer/model/Card.h"
#include "printing/page/Duplex.h"

#include <memory>

// The back of the sheet and print commands' card: --back FILE (a one-sided template used as
// the back for this run, the way scripts give a card its back) or else the template's own
// back, and --duplex long|short (how the sheet is turned; the long edge when not given). A
// back without elements leaves the job one-sided.
struct BatchBack {
    QString file;
    std::unique_ptr<tessaly::Card> card;
    tessaly::DuplexFlip flip = tessaly::DuplexFlip::LongEdge;

    // Null for a one-sided job.
    const tessaly::Card *printed() const { return card && card->count() > 0 ? card.get() : nullptr; }
};

// Takes --back and --duplex out of `args`. Returns 0, or 2 after printing the error.
inline int takeBackOptions(QStringList &args, BatchBack *out)
{
    for (const char *name : {"--back", "--duplex"}) {
        const int at = int(args.indexOf(QLatin1String(name)));
        if (at < 0)
            continue;
        if (at + 1 >= args.size()) {
            batchError(QStringLiteral("%1 needs a value").arg(QLatin1String(name)));
            return 2;
        }
        const QString value = args[at + 1];
        args.remove(at, 2);
        if (name[2] == 'b') {
            out->file = value;
        } else if (value == QLatin1String("long") || value == QLatin1String("short")) {
            out->flip = value == QLatin1String("long") ? tessaly::DuplexFlip::LongEdge : tessaly::DuplexFlip::ShortEdge;
        } else {
            batchError(QStringLiteral("--duplex takes long or short, not '%1'").arg(value));
            return 2;
        }
    }
    return 0;
}

// Reads the template with its own back into `front` and `back`, then replaces that back by the
// --back template when one is given. False after printing the error (a side that cannot be
// read, or a --back of another card format).
inline bool loadSidesForBatch(const QString &templatePath, tessaly::Card &front, BatchBack *back)
{
    if (!loadTemplateForBatch(templatePath, front, &back->card))
        return false;
    if (back->file.isEmpty())
        return true;
    back->card = std::make_unique<tessaly::Card>();
    if (!loadTemplateForBatch(back->file, *back->card))
        return false;
    if (back->card->size() != front.size()) {
        batchError(QStringLiteral("%1: the back is a card of %2 x %3 pixels, the front of %4 x %5")
                       .arg(back->file)
                       .arg(back->card->width())
                       .arg(back->card->height())
                       .arg(front.width())
                       .arg(front.height()));
        return false;
    }
    return true;
}
