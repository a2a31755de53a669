#pragma once
#include "platform/core/MulDiv.h"

namespace tessaly {
// Rich text measures lengths in twips (1/1440 inch); the screen has 96 pixels per inch.
inline int twipsToPixels(int twips) { return mulDiv(twips, 96, 1440); }
}  // namespace tessaly
