#pragma once
#include "printing/page/Paper.h"

#include <QByteArray>
#include <QPoint>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QTransform>

#include <functional>
#include <memory>

class QPainter;

namespace tessaly {
class Card;
class EmfGenerator;
struct SheetLayout;

// What a page carries besides its cards.
struct PageMarks {
    // The light strokes at each card's corners ("Pokaż znaczniki").
    bool corners = false;
    // Black lines in the sheet's margin on the extension of every cut line of the grid: on a
    // plain sheet whose cards touch, the corner strokes lie on the neighbouring cards, and a
    // guillotine needs its lines outside the cards.
    bool margin = false;

    PageMarks() = default;
    // Corner marks alone, as the pages were marked before the margin lines existed.
    PageMarks(bool cornerMarks, bool marginLines = false) : corners(cornerMarks), margin(marginLines) {}
    bool operator==(const PageMarks &) const = default;
};

// The top-left corner of the cell in column c and row r (from 0), in page units. The layout's
// card size sets only the pitch; the card drawn there has the canvas size.
QPoint cellOrigin(const SheetLayout &layout, int column, int row);

// The eight strokes around a card of the given size whose corner is at `cell`, as rectangles
// with right and bottom exclusive: an L at each corner, just outside the card.
QList<QRect> cutMarkRects(QPoint cell, QSize card);
// Each stroke is drawn as a rectangle with a silver one-unit outline inside its edge and a
// black fill; a one-unit stroke is therefore all outline.
void drawCutMarks(QPainter &painter, QPoint cell, QSize card);

// The margin lines are this long, and end this far from the grid so that none touches a card.
inline constexpr double kMarginMarkMm = 5.0;
inline constexpr double kMarginMarkGapMm = 1.0;
// One page unit wide, centred on the cut.
inline constexpr double kMarginMarkWidth = 1.0;
// The margin lines of a grid of cards of the given size, in page units: for every distinct
// column edge (the left and the right of each card) one above and one below the grid, for
// every row edge one to its left and one to its right. None when the grid has no cell.
QList<QRectF> marginMarkRects(const SheetLayout &layout, QSize card);
void drawMarginMarks(QPainter &painter, const SheetLayout &layout, QSize card);

// The page: the card in every cell of the layout's grid, column by column and top to bottom,
// each cell complete (cut marks when `marks`, then the visible elements bottom first) before
// the next. The painter works in page units with the origin at the paper's corner. Texts are
// drawn with one trailing space and a box measured for it; everything else, pictures
// included, is drawn as on the canvas. The card itself is not touched.
// The margin lines, when asked for, are drawn first, outside every card.
void drawPage(QPainter &painter, const Card &card, const SheetLayout &layout, PageMarks marks);

// The cells of a page: rows x columns, or 0 when either is not positive.
int cellCount(const SheetLayout &layout);

// Draws pages whose cells may each show another card (a merge of contact entries), with the
// same drawing as drawPage.
class CellPrinter {
public:
    CellPrinter();
    ~CellPrinter();
    CellPrinter(const CellPrinter &) = delete;
    CellPrinter &operator=(const CellPrinter &) = delete;

    // Cells in drawPage's order (column by column, top to bottom), numbered from 0; a cell for
    // which `cardForCell` gives null stays empty, without cut marks (the margin lines belong to
    // the sheet and are drawn whenever a card is). The cards must outlive the call.
    void drawPage(QPainter &painter, const SheetLayout &layout, PageMarks marks,
                  const std::function<const Card *(int cell)> &cardForCell);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Maps page units onto a device of the given resolution whose printable area starts `offset`
// device pixels into the paper, so that page (0, 0) is the paper's corner.
QTransform pageToDevice(int dpiX, int dpiY, QPoint physicalOffset);

// One page picture being recorded: an enhanced metafile over the whole paper whose reference
// device is the screen (one page unit is one picture pixel) and whose frame is the paper size
// in 1/100 mm.
class PageRecorder {
public:
    explicit PageRecorder(const Paper &paper);
    ~PageRecorder();
    PageRecorder(const PageRecorder &) = delete;
    PageRecorder &operator=(const PageRecorder &) = delete;

    // Null when no drawing surface could be made for the page.
    QPainter *painter() const;
    // Ends the recording and returns the finished picture.
    QByteArray finish();

private:
    std::unique_ptr<EmfGenerator> device_;
    std::unique_ptr<QPainter> painter_;
};

// A whole page picture of the card on the layout, on the given paper.
QByteArray composePage(const Card &card, const SheetLayout &layout, PageMarks marks, const Paper &paper);
}  // namespace tessaly
