/*
 * Checks that CardCanvas is named ScrollBox1 and has a default size, takes the card's size, and
 * paints a white card with its elements and no border of its own.
 */
#include "designer/canvas/CardCanvas.h"
#include "designer/model/Card.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace tessaly;

TEST(CardCanvas, DrawsTheCardWhiteWithElementsAndFollowsItsSize)
{
    QWidget window;
    auto *canvas = new CardCanvas(&window);
    EXPECT_EQ(window.findChild<CardCanvas *>("ScrollBox1"), canvas);
    EXPECT_EQ(canvas->size(), QSize(340, 189));

    Card card(kCard85x54);
    TKShape *s = card.insertShape({100, 100});
    s->setBrushColor(clRed);
    canvas->setCard(&card);
    EXPECT_EQ(canvas->size(), QSize(321, 204));

    const QImage shot = canvas->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(130, 130)), QColor(Qt::red));
    EXPECT_EQ(QColor(shot.pixel(100, 100)), QColor(Qt::black)) << "the border";
    EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(Qt::white));
    // The far corner pixel is white, so the canvas draws no frame.
    EXPECT_EQ(QColor(shot.pixel(320, 203)), QColor(Qt::white)) << "no canvas border";

    card.setSize(kCard90x50);
    // Changing the card's size does not resize the canvas until cardChanged is called.
    canvas->cardChanged();
    EXPECT_EQ(canvas->size(), QSize(340, 192));
}
