#include "BatchCommand.h"
#include "BatchTemplate.h"

#include "designer/qrcode/QrElement.h"
#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "templates/format/CompFileIo.h"

#include <memory>
#include <optional>

using namespace tessaly;

namespace {
// "--name VALUE": the value, removed from args; nullopt when absent; *bad when it has no value.
std::optional<QString> takeValue(QStringList &args, const QString &name, bool *bad)
{
    const int at = int(args.indexOf(name));
    if (at < 0)
        return std::nullopt;
    if (at + 1 >= args.size()) {
        batchError(QStringLiteral("%1 needs a value").arg(name));
        *bad = true;
        return std::nullopt;
    }
    const QString value = args[at + 1];
    args.remove(at, 2);
    return value;
}

int code(const QStringList &argsIn)
{
    QStringList args = argsIn;
    bool bad = false;
    const bool vcard = takeFlag(args, QStringLiteral("--vcard"));
    const std::optional<QString> url = takeValue(args, QStringLiteral("--url"), &bad);
    const std::optional<QString> text = takeValue(args, QStringLiteral("--text"), &bad);
    const std::optional<QString> at = takeValue(args, QStringLiteral("--at"), &bad);
    const std::optional<QString> level = takeValue(args, QStringLiteral("--level"), &bad);
    int side = defaultQrSidePixels();
    if (bad || !takeIntOption(args, QStringLiteral("--size"), &side))
        return 2;
    if (int(vcard) + int(url.has_value()) + int(text.has_value()) != 1) {
        batchError(QStringLiteral("code needs one of --vcard, --url URL and --text TEXT"));
        return 2;
    }
    if (args.size() != 2) {
        batchError(QStringLiteral("code needs a template and an output file"));
        return 2;
    }
    QrSettings settings;
    settings.content = vcard ? QrContent::VCard : url ? QrContent::Url : QrContent::Text;
    settings.text = url ? *url : text ? *text : QString();
    if (level && !qrLevelFromName(level->toUpper(), &settings.level)) {
        batchError(QStringLiteral("--level takes L, M, Q or H, not '%1'").arg(*level));
        return 2;
    }
    QPoint point(0, 0);
    if (at) {
        const QStringList xy = at->split(QLatin1Char(','));
        bool okX = false, okY = false;
        if (xy.size() == 2)
            point = QPoint(xy[0].trimmed().toInt(&okX), xy[1].trimmed().toInt(&okY));
        if (!okX || !okY) {
            batchError(QStringLiteral("--at takes X,Y in card pixels, not '%1'").arg(*at));
            return 2;
        }
    }
    // The code goes on the front; a two-sided template's back is written out again as read.
    Card card;
    std::unique_ptr<Card> back;
    if (!loadTemplateForBatch(args[0], card, &back))
        return 1;
    if (side < minQrSidePixels() || side > std::min(card.width(), card.height())) {
        batchError(QStringLiteral("--size must be between %1 and %2 pixels on this card")
                       .arg(minQrSidePixels())
                       .arg(std::min(card.width(), card.height())));
        return 2;
    }
    // A vCard follows the contact of each card of a merge; until then the code is blank.
    QrFault fault = QrFault::None;
    const TKImage *image = insertQrCode(card, point, side, settings, fixedPayload(settings), &fault);
    if (fault == QrFault::TooLong) {
        batchError(QStringLiteral("the text does not fit a %1-pixel code at level %2").arg(side).arg(qrLevelName(settings.level)));
        return 1;
    }
    if (fault == QrFault::Empty && !vcard) {
        batchError(QStringLiteral("the code needs a text"));
        return 2;
    }
    try {
        writeFileAtomic(args[1], saveTwoSidedToBytes(card, back.get()));
    } catch (const IoError &e) {
        batchError(QStringLiteral("%1: %2").arg(args[1], e.text()));
        return 1;
    }
    std::printf("%s\n", qPrintable(image->name));
    return 0;
}
}  // namespace

// Adds a QR code element to a template: the contact's vCard (filled per card by a merge), a web
// address or a text, at a point of the card (its top-left corner by default), a square of the
// given side in card pixels, at an error-correction level (M by default).
static BatchCommandRegistration reg(
    "code", {"code IN.wzz OUT.wzz (--vcard | --url URL | --text TEXT) [--at X,Y] [--size N] [--level L|M|Q|H]"
             "   add a QR code element",
             code});
