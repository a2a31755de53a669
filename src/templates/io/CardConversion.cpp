/*
 * Fits card canvases and element boxes to one of two card formats, which it tells apart only by
 * canvas width. normaliseCard runs first on a card read from a template and brings it to its own
 * format's canvas. convertCard then moves it to the other format, and blankCard builds an empty
 * card on a format's canvas. Every sum or shift of a box is taken in 64 bits and clamped back to
 * int.
 */
#include "templates/io/CardConversion.h"

#include <algorithm>
#include <climits>

namespace tessaly {

namespace {
// Boxes come from files: sums and shifts are taken in 64 bits and saturated, so a box at the
// edge of the integer range moves no further instead of wrapping around.
qint64 bottom(const Element &e) { return qint64(e.top) + e.height; }
qint64 right(const Element &e) { return qint64(e.left) + e.width; }
// Clamps to the int range: a top of INT_MIN + 5 moved up by 15 stays at INT_MIN instead of
// wrapping to a large positive value.
int saturated(qint64 v) { return int(std::clamp<qint64>(v, INT_MIN, INT_MAX)); }

bool isShapeOrPicture(const Element &e)
{
    return e.kind() == ElementKind::Shape || e.kind() == ElementKind::Image;
}

void setCanvas(Card &card, int left, int top, QSize size)
{
    card.canvasLeft = left;
    card.canvasTop = top;
    card.setSize(size);
}

// This reads the card's current size, so setCanvas or setSize must run before it; every caller
// sets the final size first.
void fillCanvas(Card &card, Element &background)
{
    background.width = card.width();
    background.height = card.height();
}
}  // namespace

void normaliseCard(Card &card)
{
    if (card.width() == kCard90x50.width()) {
        // Setting the canvas below keeps the card's size, so this height test still sees the size
        // the card was saved with.
        const bool fresh = card.height() == kCard90x50Fresh.height();
        setCanvas(card, 233, 73, card.size());
        if (fresh) {
            // The size is set before the loop so that fillCanvas gives the background the new
            // size.
            card.setSize(kCard90x50);
            for (int i = 0; i < card.count(); ++i) {
                Element &e = *card.elementAt(i);
                // Shapes and pictures at least 188 high count as full height; for example, one 189
                // high becomes 192 high at top 0.
                if (isShapeOrPicture(e) && e.height >= 188) {
                    e.top = 0;
                    e.height = saturated(qint64(e.height) + 3);
                } else if (e.kind() == ElementKind::Background) {
                    fillCanvas(card, e);
                }
            }
        }
        // A card that was not fresh reaches its format's size only here; for a fresh card this
        // repeats the earlier call.
        card.setSize(kCard90x50);
    } else if (card.width() == kCard85x54.width()) {
        // For this format only the canvas changes; elements keep their boxes.
        setCanvas(card, 243, 65, kCard85x54);
    }
}

bool convertCard(Card &card, const QString &cardFormat)
{
    // Only a card of the other width converts; a card already in the target format, or of an
    // unknown width, falls through to return false.
    if (cardFormat == kFormat90x50 && card.width() == kCard85x54.width()) {
        setCanvas(card, 233, 73, kCard90x50);
        for (int i = 0; i < card.count(); ++i) {
            Element &e = *card.elementAt(i);
            if (e.kind() == ElementKind::Background) {
                fillCanvas(card, e);
                continue;
            }
            // For example, top 180 with height 20 has a bottom of 200, so its top becomes 165.
            if (bottom(e) > 192)
                e.top = saturated(qint64(e.top) - 15);
            // A box pushed above the canvas is treated as full height: top 10 with height 190
            // moves to -5 and ends at top 0 with height 192.
            if (e.top < 0) {
                e.top = 0;
                e.height = 192;
            }
            if (isShapeOrPicture(e)) {
                // The shift runs before the width test, so a full-width box at left 0, width 321
                // first moves to 19 and then gets left 0, width 340.
                if (right(e) >= 320)
                    e.left = saturated(qint64(e.left) + 19);
                if (e.width == 321) {
                    e.left = 0;
                    e.width = 340;
                }
            }
        }
        return true;
    }
    if (cardFormat == kFormat85x54 && card.width() == kCard90x50.width()) {
        setCanvas(card, 243, 65, kCard85x54);
        for (int i = 0; i < card.count(); ++i) {
            Element &e = *card.elementAt(i);
            if (e.kind() == ElementKind::Background) {
                fillCanvas(card, e);
                continue;
            }
            // For example, left 300 with width 40 has a right edge of 340, so its left becomes
            // 281.
            if (right(e) > 321)
                e.left = saturated(qint64(e.left) - 19);
            if (e.left < 0) {
                e.left = 0;
                e.width = 321;
            }
            // For example, a picture 189 high ends 204 high at top 0.
            if (isShapeOrPicture(e) && e.height >= 188) {
                e.top = 0;
                e.height = saturated(qint64(e.height) + 15);
            }
        }
        return true;
    }
    return false;
}

std::unique_ptr<Card> blankCard(const QString &cardFormat)
{
    auto card = std::make_unique<Card>();
    // Any string other than the 85 x 54 name, including an empty one, gives the 90 x 50 canvas.
    if (cardFormat == kFormat85x54)
        setCanvas(*card, 243, 65, kCard85x54);
    else
        setCanvas(*card, 233, 73, kCard90x50);
    return card;
}

}  // namespace tessaly
