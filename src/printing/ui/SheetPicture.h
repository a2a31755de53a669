#pragma once
#include "printing/layout/SheetLayout.h"

#include <QWidget>

namespace tessaly {
// A small drawing of a label sheet: the paper with its grid of cards, to scale. The widget is
// the paper, so its size sets the scale.
class SheetPicture : public QWidget {
    Q_OBJECT
public:
    // Geometry in 1/100 mm of the paper as it lies (landscape: wider than tall).
    struct Sheet {
        int paperWidth = 0, paperHeight = 0;
        int columns = 0, rows = 0;
        int cardWidth = 0, cardHeight = 0;
        int left = 0, top = 0, columnGap = 0, rowGap = 0;
    };

    explicit SheetPicture(QWidget *parent = nullptr);
    const Sheet &sheet() const { return sheet_; }
    void setSheet(const Sheet &sheet);

    // The sheet of a layout read from a layout file (1/100 mm); false when its paper is not
    // one the system knows.
    static bool sheetOf(const SheetLayout &raw, Sheet *sheet);
    // The size of a sheet's picture: 0.59 pixels to the millimetre, so an A4 sheet is 124 x 175
    // and a Letter sheet 127 x 165.
    static QSize pictureSize(const Sheet &sheet);
    // Draws the sheet into a rectangle of a painter.
    static void paintSheet(class QPainter &p, const QRect &rect, const Sheet &sheet);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Sheet sheet_;
};
}  // namespace tessaly
