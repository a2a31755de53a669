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
            if (payload.isEmpty())
                payload = vCardPayload(fields);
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
    if (payload.isEmpty())
        return 0;
    int changed = 0;
    for (int i = 0; i < card.count(); ++i) {
        TKImage *code = boundCode(card.elementAt(i));
        if (!code || code->code->payload == payload)
            continue;
        TKImage &image = *code;
        const std::shared_ptr<const QrCode> before = image.code;
        if (setQrCode(image, image.code->settings, payload, mode == CodeRefresh::Designer, prefetch) != QrFault::None &&
            mode == CodeRefresh::Merge) {
            auto blank = std::make_shared<QrCode>();
            blank->settings = image.code->settings;
            blank->payload = payload;
            image.code = std::move(blank);
        }
        if (image.code != before)
            ++changed;
    }
    return changed;
}

QrFault boundCodeFault(const TKImage &image, const ContactFieldTexts &fields)
{
    if (!boundCode(&image))
        return QrFault::None;
    QrModules modules;
    return encodeQr(vCardPayload(fields), image.code->settings.level,
                    maxQrVersionForSide(std::min(image.width, image.height)), &modules);
}
}  // namespace tessaly
