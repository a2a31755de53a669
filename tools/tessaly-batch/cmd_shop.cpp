#include "BatchCommand.h"
#include "BatchMerge.h"
#include "BatchTemplate.h"

#include "designer/model/Card.h"
#include "platform/core/IoError.h"
#include "printing/output/ShopPdf.h"

#include <QFileInfo>

#include <cstdio>
#include <memory>

using namespace tessaly;

namespace {
// "--bleed 2.5" (a comma serves as the decimal point too); false with the error printed.
bool takeBleed(QStringList &args, double *bleed)
{
    const int at = int(args.indexOf(QStringLiteral("--bleed")));
    if (at < 0)
        return true;
    bool ok = false;
    const double value = at + 1 < args.size() ? QString(args[at + 1]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok) : 0;
    if (!ok) {
        batchError(QStringLiteral("--bleed needs a number of millimetres"));
        return false;
    }
    *bleed = value;
    args.remove(at, 2);
    return true;
}

// "--cmyk" with an optional profile: the next argument when it names an .icc or .icm file.
bool takeCmyk(QStringList &args, QString *profile)
{
    const int at = int(args.indexOf(QStringLiteral("--cmyk")));
    if (at < 0)
        return false;
    args.removeAt(at);
    if (at < args.size()) {
        const QString suffix = QFileInfo(args[at]).suffix().toLower();
        if (!args[at].startsWith(QLatin1String("--")) && (suffix == QLatin1String("icc") || suffix == QLatin1String("icm")))
            *profile = args.takeAt(at);
    }
    return true;
}

int shop(const QStringList &argsIn)
{
    QStringList args = argsIn;
    ShopPdfOptions options;
    options.marks = takeFlag(args, QStringLiteral("--marks"));
    options.cmyk = takeCmyk(args, &options.profile);
    if (!takeBleed(args, &options.bleedMm))
        return 2;
    BatchMerge merge;
    if (const int status = takeMergeOptions(args, &merge))
        return status;
    if (merge.mode == MergeMode::PerSheet) {
        batchError(QStringLiteral("shop makes one page per entry: use --merge cards"));
        return 2;
    }
    if (args.size() != 2) {
        batchError(QStringLiteral("shop needs a template and an output file"));
        return 2;
    }
    const QString out = args[1];
    if (QFileInfo(out).suffix().toLower() != QLatin1String("pdf")) {
        batchError(QStringLiteral("%1: the name must end in .pdf").arg(out));
        return 2;
    }
    try {
        checkShopOptions(options);
    } catch (const IoError &e) {
        batchError(e.text());
        return 2;
    }
    Card front;
    std::unique_ptr<Card> ownBack;
    if (!loadTemplateForBatch(args[0], front, &ownBack))
        return 1;
    // A back without elements leaves the card one-sided.
    const Card *back = ownBack && ownBack->count() > 0 ? ownBack.get() : nullptr;
    options.name = QFileInfo(args[0]).completeBaseName();
    try {
        const std::unique_ptr<ShopJob> job = merge.mode == MergeMode::Off
                                                 ? std::make_unique<ShopJob>(front, back)
                                                 : std::make_unique<ShopJob>(front, back, merge.entries);
        for (const QString &warning : shopWarnings(job->cards()))
            std::fprintf(stderr, "tessaly-batch: warning: %s\n", warning.toLocal8Bit().constData());
        if (const int status = reportFindings(job->report(), merge.strict))
            return status;
        const int pages = writeShopPdf(job->cards(), options, out);
        std::printf("%s: %d %s\n", out.toLocal8Bit().constData(), pages, pages == 1 ? "page" : "pages");
    } catch (const IoError &e) {
        batchError(QStringLiteral("%1: %2").arg(out, e.text()));
        return 1;
    }
    return 0;
}
}  // namespace

// A PDF for a print shop: every card side on a page of its trim size plus the bleed (3 mm
// unless --bleed says 0 to 5), with the page boxes set and fonts embedded; --marks adds crop
// marks and a slug line; --cmyk converts it with Ghostscript through the profile named, or
// Ghostscript's own CMYK profile. A merge gives one card (front and back) per entry.
static BatchCommandRegistration reg(
    "shop", {"shop TEMPLATE.wzz OUT.pdf [--bleed MM] [--marks] [--cmyk [PROFILE.icc]]"
             " [--merge cards --contacts FILE.{adb,vcf,csv} [--company FILE]] [--strict]",
             shop});
