#pragma once
#include <QWidget>

namespace tessaly {
// A small drawing of a label sheet: the paper with its grid of cards, to scale. The widget is
// the paper, so its size sets the scale.
class SheetPicture : public QWidget {
    Q_OBJECT
public:
    // Geometry in 1/100 mm of the paper as it lies (landscape: wider than tall).
    struct Sheet {
        int paperWidth, paperHeight;
        int columns, rows;
        int cardWidth, cardHeight;
        int left, top, columnGap, rowGap;
    };

    SheetPicture(const Sheet &sheet, QWidget *parent = nullptr);
    const Sheet &sheet() const { return sheet_; }
    // Draws the sheet into a rectangle of a painter.
    static void paintSheet(class QPainter &p, const QRect &rect, const Sheet &sheet);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Sheet sheet_;
};
}  // namespace tessaly
