#pragma once
#include "designer/model/Card.h"
#include "templates/format/StreamTree.h"

#include <QMetaType>

namespace tessaly {

// The card as a component tree and back. Each element class has its list of properties in
// the order templates write them; a property is written only when stored and different from
// its default. Properties the card model does not interpret are kept in the element's
// PropertyBag (values as StreamValue) so a template read and saved again keeps them.

// The canvas's object name, written in the header when the container's name is wanted.
inline constexpr const char *kCanvasName = "ScrollBox1";

StreamObject cardToTree(const Card &card, bool withName = false);

// Applies the root's properties to the card's canvas and adds its child objects as elements,
// in file order. The canvas takes only its own lines (geometry, AutoScroll, BorderStyle, Color,
// ParentColor, TabOrder): an unknown one or a value of the wrong kind fails before the canvas
// is touched. Stops at the first fault of an element (an unregistered class, an unknown
// property, a value of the wrong kind, a bad or duplicate name): the faulty element is
// dropped, those before it stay, and the result is false with *error saying why. Text elements with AutoSize measure
// their boxes again once their properties are applied.
bool treeToCard(const StreamObject &root, Card &card, QString *error = nullptr);

// The Hint a template gave an element that the card keeps as read (not a live code's).
QString storedHint(const Element &e);

// Class names a template may use for its elements, matched without regard to case.
bool isRegisteredElementClass(const QByteArray &className);

}  // namespace tessaly

Q_DECLARE_METATYPE(tessaly::StreamValue)
