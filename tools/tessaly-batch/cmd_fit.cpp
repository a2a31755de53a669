// tessaly-batch fit: switches shrink to fit on for one text of a template.
#include "BatchCommand.h"
#include "BatchTemplate.h"

#include "designer/render/TextFit.h"
#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "templates/format/CompFileIo.h"

#include <cmath>
#include <cstdio>

using namespace tessaly;

namespace {
// Bounds in points for --min, both inclusive.
constexpr double kMinPt = 1, kMaxPt = 72;

int fit(const QStringList &argsIn)
{
    QStringList args = argsIn;
    // The default comes from the label's stored tenths of a point, divided by 10.
    double minimum = TKLabel::kDefaultShrinkMinTenths / 10.0;
    const int at = int(args.indexOf(QStringLiteral("--min")));
    if (at >= 0) {
        bool ok = false;
        if (at + 1 < args.size())
            minimum = args[at + 1].toDouble(&ok);
        // --min with no value leaves ok false. Written as !(a && b), the range test also rejects
        // NaN.
        if (!ok || !(minimum >= kMinPt && minimum <= kMaxPt)) {
            batchError(QStringLiteral("--min takes a size in points from %1 to %2").arg(kMinPt).arg(kMaxPt));
            return 2;
        }
        args.remove(at, 2);
    }
    if (args.size() != 3) {
        batchError(QStringLiteral("usage: fit IN.wzz OUT.wzz ELEMENT [--min PT]"));
        return 2;
    }
    Card card;
    std::unique_ptr<Card> back;
    if (!loadTemplateForBatch(args[0], card, &back))
        return 1;
    // The element is looked for on the front, then on the back.
    const Card *side = &card;
    // If the front has an element with this name, the back is not searched.
    Element *element = card.findByName(args[2]);
    if (!element && back) {
        element = back->findByName(args[2]);
        side = back.get();
    }
    if (!element || element->kind() != ElementKind::Label) {
        batchError(element ? QStringLiteral("%1 is not a text").arg(args[2])
                           : QStringLiteral("%1: no element named %2").arg(args[0], args[2]));
        return 1;
    }
    auto &label = static_cast<TKLabel &>(*element);
    // Stored in tenths, rounded to the nearest: --min 7.25 gives 72.5, and lround makes it 73.
    label.shrinkMinTenths = int(std::lround(minimum * 10));
    try {
        // Both sides are written back, even when only one label changed.
        writeFileAtomic(args[1], saveTwoSidedToBytes(card, back.get()));
    } catch (const IoError &e) {
        batchError(QStringLiteral("%1: %2").arg(args[1], e.text()));
        return 1;
    }
    // What the shown text comes to, for the script's log.
    const TextFit f = fitText(*side, label);
    // Printed as "name size pt", with " cut" appended when fitText reports that the text does not
    // fit even at the smallest size.
    std::printf("%s %g pt%s\n", qPrintable(label.name), f.pointSize, f.cut ? " cut" : "");
    return 0;
}
}  // namespace

static BatchCommandRegistration reg(
    "fit", {"fit IN.wzz OUT.wzz ELEMENT [--min PT]   shrink a text to fit the card (down to 6 pt, or PT)", fit});
