#pragma once
#include <QCursor>

namespace tessaly {
// The cursors over a page that can be dragged: an open hand, and a closed one while dragging.
// Drawn here so they look the same on every desktop.
const QCursor &handCursor();
const QCursor &grabCursor();
}  // namespace tessaly
