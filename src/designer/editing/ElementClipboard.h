#pragma once
#include "designer/model/Card.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QMimeData;

namespace tessaly {

// Elements on their way between cards (or within one): written in the template text form, so
// whatever a template keeps of an element, a copy keeps too.
inline constexpr const char *kElementsMimeType = "application/x-tessaly-elements";

// The elements in the template text form, on a card of the source's size; bottom first.
QByteArray elementsToText(const Card &source, const QList<const Element *> &elements);
// The elements read back, bottom first; none when the text is no card of ours. The
// background never travels: a card has only one.
std::vector<std::unique_ptr<Element>> elementsFromText(const QByteArray &text);

// Adds the elements to the card on top, each under the next free name of its kind, moved by
// `offset` and kept inside the card. Returns them in the order added.
QList<Element *> placeElements(Card &card, std::vector<std::unique_ptr<Element>> elements, QPoint offset);

// The system clipboard's elements, if it holds ours.
QByteArray clipboardElements();
void setClipboardElements(const QByteArray &text);

}  // namespace tessaly
