#include "designer/model/TextMetrics.h"
#include "designer/render/CardPainter.h"
#include "designer/render/TextFit.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

using namespace tessaly;

namespace {

const QString kLong = QStringLiteral("Konstancja Wielkopolska-Żółtowska-Przybyszewska");
const QString kVeryLong = kLong + QStringLiteral(" ") + kLong + QStringLiteral(" ") + kLong;
const QString kShort = QStringLiteral("Jan Nowak");

// A bound text as the merge lays it out: the box it was placed with is its anchor, the
// new text goes from there by its alignment, and the clamp keeps the box on the card.
TKLabel *placeBound(Card &card, const QString &text, TAlignment alignment, int anchorLeft, int anchorWidth)
{
    TKLabel *l = card.insertText(QPoint(0, 60));
    CardFont f = l->font();
    f.setSize(12);
    f.color = clBlack;
    l->setFont(f);
    l->alignment = alignment;
    l->shrinkMinTenths = TKLabel::kDefaultShrinkMinTenths;
    l->setCaption(text);
    const int w = l->width;
    l->left = alignment == taLeftJustify ? anchorLeft
              : alignment == taRightJustify ? anchorLeft + anchorWidth - w
                                            : anchorLeft - (w - anchorWidth) / 2;
    card.fitInCanvas(*l);
    l->anchor = {true, anchorLeft, anchorWidth, l->rect(), alignment};
    return l;
}

double inkWidth(const TKLabel &l)
{
    return measureText(l.caption().trimmed(), l.font(), false, 0, false).width();
}

// The horizontal extent of the dark pixels of the card drawn at `scale`, in card pixels.
QRectF darkExtent(const Card &card, int scale)
{
    const QImage img = renderCard(card, scale);
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                r |= QRect(x, y, 1, 1);
    return QRectF(r.left() / double(scale), r.top() / double(scale), r.width() / double(scale), r.height() / double(scale));
}

}  // namespace

// Every alignment with a short text (left as it is), a long one (shrunk to the largest step
// that fits its room) and one that cannot fit even at the minimum (6 pt and cut); the
// drawing is checked against the same room by its pixels.
TEST(TextFit, ShrinksInHalfPointStepsIntoItsRoomForEveryAlignment)
{
    struct Case {
        TAlignment alignment;
        const QString *text;
        bool shrunk, cut;
    };
    const Case cases[] = {
        {taLeftJustify, &kShort, false, false},  {taLeftJustify, &kLong, true, false},  {taLeftJustify, &kVeryLong, true, true},
        {taCenter, &kShort, false, false},       {taCenter, &kLong, true, false},       {taCenter, &kVeryLong, true, true},
        {taRightJustify, &kShort, false, false}, {taRightJustify, &kLong, true, false}, {taRightJustify, &kVeryLong, true, true},
    };
    const double safe = safeMarginPx();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << int(c.alignment) << ", " << c.text->size() << " characters");
        Card card(kCard90x50);
        // Anchors: a left text from x 40, a centred one about the middle, a right one ending at 300.
        const int anchorLeft = c.alignment == taLeftJustify ? 40 : c.alignment == taCenter ? 150 : 260;
        TKLabel *l = placeBound(card, *c.text, c.alignment, anchorLeft, 40);
        const double room = c.alignment == taLeftJustify ? card.width() - safe - 40
                            : c.alignment == taCenter    ? card.width() - 2 * safe
                                                         : 300 - safe;
        const TextFit f = fitText(card, *l);
        EXPECT_EQ(f.shrunk, c.shrunk);
        EXPECT_EQ(f.cut, c.cut);
        EXPECT_GE(f.pointSize, 6.0);
        EXPECT_DOUBLE_EQ(std::fmod(12.0 - f.pointSize, 0.5), 0.0);
        const double w = inkWidth(*l);
        if (!c.shrunk) {
            EXPECT_EQ(f.pointSize, 12.0);
        } else if (!c.cut) {
            EXPECT_LE(w * f.pointSize / 12, room);
            EXPECT_GT(w * (f.pointSize + 0.5) / 12, room) << "a larger step would have fitted";
        } else {
            EXPECT_EQ(f.pointSize, 6.0);
        }
        const QRectF ink = darkExtent(card, 4);
        if (c.shrunk && !c.cut) {
            EXPECT_GE(ink.left(), safe - 1.5);
            EXPECT_LE(ink.right(), card.width() - safe + 1.5);
            const double anchor = c.alignment == taLeftJustify ? ink.left() : c.alignment == taRightJustify ? ink.right() : ink.center().x();
            EXPECT_NEAR(anchor, c.alignment == taLeftJustify ? 40 : c.alignment == taRightJustify ? 300 : 170, 2.5);
        }
    }
}

// A text that does not shrink reports whether its drawing crosses the card's edge; switched
// off, a long text keeps its size.
TEST(TextFit, WithoutShrinkingReportsTheCutAtTheCardEdge)
{
    Card card(kCard90x50);
    TKLabel *l = placeBound(card, kLong, taLeftJustify, 40, 40);
    l->shrinkMinTenths = 0;
    const TextFit f = fitText(card, *l);
    EXPECT_FALSE(f.shrunk);
    EXPECT_TRUE(f.cut);
    EXPECT_EQ(f.pointSize, 12.0);
    l->setCaption(kShort);
    l->left = 40;
    EXPECT_FALSE(fitText(card, *l).cut);
    // A text below the minimum is never made larger, and a script's own minimum is honoured.
    l->shrinkMinTenths = 80;
    l->setCaption(kVeryLong);
    const TextFit atEight = fitText(card, *l);
    EXPECT_TRUE(atEight.shrunk);
    EXPECT_EQ(atEight.pointSize, 8.0);
    EXPECT_TRUE(atEight.cut);
}
