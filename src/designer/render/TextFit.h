#pragma once
#include "designer/model/Card.h"
#include "designer/model/TextMetrics.h"

#include <QSize>

namespace tessaly {

struct TextFit {
    double pointSize = 0;
    bool shrunk = false;
    bool cut = false;
};

// The size a text is drawn at on its card and whether its drawing still crosses the card's edge
// (for a shrink-to-fit text: still wider than its room at the minimum size).
TextFit fitText(const Card &card, const TKLabel &label);

// The margin inside the trim that a shrinking text keeps clear, in card pixels (3 mm).
double safeMarginPx();
// Steps a shrinking text takes, in points.
inline constexpr double kShrinkStepPt = 0.5;

// How a text lies on a card of the given size: its fit, and for a shrunk text the scale of the
// drawing against the text's own font and where the lines go. The card drawing and fitText
// both come here, so what is reported is what is drawn.
struct TextPlacement {
    TextFit fit;
    double scale = 1;   // drawn size / the font's own size
    double left = 0;    // a shrunk text: the left of its ink, in the label's own box
    double inkWidth = 0;  // the widest line without trailing blanks, at the font's own size
    QList<double> lineInk;  // each line's width without trailing blanks, at the font's own size
};
TextPlacement placeText(QSize canvas, const TKLabel &label, const TextLayout &layout);

}  // namespace tessaly
