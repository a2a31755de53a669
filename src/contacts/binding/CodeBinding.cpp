/*
 * Keeps code elements that hold a contact's vCard in step with the contact panel's fields. A
 * private helper picks out image elements whose code settings ask for vCard content, and each
 * public function walks one card side's elements in order. prefetchBoundCodes builds the vCard
 * once and queues only codes whose payload differs. RefreshBoundCodes then sets or blanks each
 * code, and boundCodeFault encodes only to report the fault.
 */
#include "contacts/binding/CodeBinding.h"

#include "designer/model/Card.h"
#include "designer/qrcode/QrElement.h"
#include "designer/qrcode/QrPrefetch.h"
#include "designer/qrcode/VCard.h"

#include <algorithm>

namespace tessaly {

namespace {
// The element as a code that holds the contact's vCard, or null.
TKImage *boundCode(Element *e)
{
    // Only image elements can carry a code; any other kind yields null.
    if (e->kind() != ElementKind::Image)
        return nullptr;
    auto &image = static_cast<TKImage &>(*e);
    return image.code && image.code->settings.content == QrContent::VCard ? &image : nullptr;
}
const TKImage *boundCode(const Element *e) { return boundCode(const_cast<Element *>(e)); }
}  // namespace

bool hasBoundCodes(const Card &card)
{
    for (int i = 0; i < card.count(); ++i)
        if (boundCode(card.elementAt(i)))
            return true;
    return false;
}

void prefetchBoundCodes(const Card &card, const ContactFieldTexts &fields, QrPrefetch &prefetch)
{
    QByteArray payload;
    for (int i = 0; i < card.count(); ++i)
        if (const TKImage *image = boundCode(card.elementAt(i))) {
            // Built on the first bound code only, so a side without codes encodes no vCard.
            if (payload.isEmpty())
                payload = vCardPayload(fields);
            // An empty vCard gives nothing to prefetch for any code.
            if (payload.isEmpty())
                return;
            if (image->code->payload != payload)
                prefetch.request(payload, image->code->settings.level,
                                 maxQrVersionForSide(std::min(image->width, image->height)));
        }
}

int RefreshBoundCodes(Card &card, const ContactFieldTexts &fields, CodeRefresh mode, QrPrefetch *prefetch)
{
    const QByteArray payload = vCardPayload(fields);
    // On the designer's card an empty vCard means no entry is shown: codes keep what they have.
    if (payload.isEmpty() && mode == CodeRefresh::Designer)
        return 0;
    const bool picture = mode == CodeRefresh::Designer;
    int changed = 0;
    for (int i = 0; i < card.count(); ++i) {
        TKImage *code = boundCode(card.elementAt(i));
        if (!code)
            continue;
        TKImage &image = *code;
        // Changes are counted by comparing the shared pointer, so a code whose payload and modules
        // already match is not counted.
        const std::shared_ptr<const QrCode> before = image.code;
        QrFault fault = QrFault::None;
        if (payload.isEmpty())
            fault = QrFault::Empty;
        else if (image.code->payload != payload || image.code->modules.isNull())
            fault = setQrCode(image, image.code->settings, payload, picture, prefetch);
        // Blank rather than another contact's vCard beside these texts.
        if (fault != QrFault::None)
            blankQrCode(image, QrSettings(image.code->settings), fault == QrFault::TooLong ? payload : QByteArray(),
                        picture);
        if (image.code != before)
            ++changed;
    }
    return changed;
}

QrFault boundCodeFault(const TKImage &image, const ContactFieldTexts &fields)
{
    if (!boundCode(&image))
        return QrFault::None;
    // Scratch modules: only the fault is returned.
    QrModules modules;
    return encodeQr(vCardPayload(fields), image.code->settings.level,
                    maxQrVersionForSide(std::min(image.width, image.height)), &modules);
}
}  // namespace tessaly
