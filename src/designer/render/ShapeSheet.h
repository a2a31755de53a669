#pragma once
#include <QImage>

namespace tessaly {

// A contact sheet of every shape kind (solid, with a border) and every gradient layout (on a
// rectangle and on an ellipse), each captioned with its name; drawn by the card's own shape
// drawing, for checking by eye and for the documentation.
QImage renderShapeSheet(qreal scale = 1.0);

}  // namespace tessaly
