#include "designer/editing/ElementClipboard.h"

#include "templates/format/CompFileIo.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tessaly {
namespace {
QString namePrefix(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Label: return QStringLiteral("KLabel");
    case ElementKind::Shape: return QStringLiteral("KShape");
    case ElementKind::Image:
    case ElementKind::Background: break;
    }
    return QStringLiteral("KImage");
}
}  // namespace

QByteArray elementsToText(const Card &source, const QList<const Element *> &elements)
{
    Card carrier(source.size());
    // Kept in the source's stacking order, whatever order they were named in.
    for (const Element *e : source.stacking())
        if (elements.contains(e) && e->kind() != ElementKind::Background)
            carrier.add(e->clone());
    return saveCardToBytes(carrier);
}

std::vector<std::unique_ptr<Element>> elementsFromText(const QByteArray &text)
{
    std::vector<std::unique_ptr<Element>> out;
    Card carrier;
    // Elements read before a fault are good ones; take them.
    loadCardFromBytes(carrier, text);
    for (const Element *e : carrier.stacking())
        if (e->kind() != ElementKind::Background)
            out.push_back(e->clone());
    return out;
}

QList<Element *> placeElements(Card &card, std::vector<std::unique_ptr<Element>> elements, QPoint offset)
{
    QList<Element *> placed;
    for (std::unique_ptr<Element> &e : elements) {
        e->name = card.nextFreeName(namePrefix(e->kind()));
        e->left += offset.x();
        e->top += offset.y();
        Element *added = card.add(std::move(e));
        if (added->kind() == ElementKind::Image)
            card.fitPictureInCanvas(*added);
        else
            card.fitInCanvas(*added);
        placed.append(added);
    }
    return placed;
}

QByteArray clipboardElements()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(QLatin1String(kElementsMimeType)) : QByteArray();
}

void setClipboardElements(const QByteArray &text)
{
    auto *data = new QMimeData;
    data->setData(QLatin1String(kElementsMimeType), text);
    QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace tessaly
