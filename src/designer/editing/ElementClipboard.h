#pragma once
#include "designer/model/Card.h"
#include "designer/model/Picture.h"

#include <QByteArray>
#include <QImage>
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

// Where a copy came from: the card it was copied on, told apart across running programs.
inline constexpr const char *kElementsSourceMimeType = "application/x-tessaly-elements-source";

// The system clipboard's elements, if it holds ours.
QByteArray clipboardElements();
// The card the clipboard's elements were copied on (empty when unknown).
QByteArray clipboardSource();
// Puts the elements on the clipboard, with the card they came from and, for other programs,
// a picture of them (null: none).
void setClipboardElements(const QByteArray &text, const QByteArray &source = QByteArray(),
                          const QImage &picture = QImage());
// A picture another program put on the clipboard (null when there is none, or ours is there):
// an SVG drawing becomes a metafile picture exactly as an SVG file does, cleaned first; a
// raster picture is read from the first of PNG, JPEG, GIF and BMP offered, in the format its
// signature names. Nothing offered is ever handed to a reader that guesses its format.
Picture clipboardPicture();
// Whether the clipboard offers such a picture (without reading it).
bool clipboardHasPicture();

// The elements drawn as the card draws them, cut to their box, at `scale` times card size, on
// a transparent ground.
QImage elementsPicture(const Card &source, const QList<const Element *> &elements, double scale = 2.0);

}  // namespace tessaly
