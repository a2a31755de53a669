/*
 * Mirrors a sheet's front grid for its back. flipMirrorsColumns picks the axis the turn reverses,
 * backLayout mirrors the margin on that axis, backCellOf mirrors the cell index, and
 * backCellOrigin joins them through cellOrigin.
 */
#include "printing/page/Duplex.h"

#include "printing/layout/SheetLayout.h"
#include "printing/page/PageComposer.h"

namespace tessaly {
bool flipMirrorsColumns(DuplexFlip flip, QSize paper)
{
    const bool landscape = paper.width() > paper.height();
    // A portrait page turned about its long edge mirrors columns; a landscape page turned the same
    // way mirrors rows.
    return (flip == DuplexFlip::LongEdge) != landscape;
}

SheetLayout backLayout(const SheetLayout &front, QSize paper, QSize card, DuplexFlip flip)
{
    SheetLayout back = front;
    // The far edge of the last column (row) becomes the near edge of the first one.
    if (flipMirrorsColumns(flip, paper)) {
        const int last = front.leftMargin + (front.columns - 1) * (front.cardWidth + front.columnGap);
        // Example: paper 2100 wide, margin 100, three 600-wide columns, no gap: last = 1300, so
        // the back margin is 2100 - 1300 - 600 = 200.
        back.leftMargin = paper.width() - last - card.width();
    } else {
        const int last = front.topMargin + (front.rows - 1) * (front.cardHeight + front.rowGap);
        back.topMargin = paper.height() - last - card.height();
    }
    return back;
}

int backCellOf(const SheetLayout &front, int cell, QSize paper, DuplexFlip flip)
{
    if (front.rows <= 0 || front.columns <= 0)
        return cell;
    const int column = cell / front.rows, row = cell % front.rows;
    if (flipMirrorsColumns(flip, paper))
        return (front.columns - 1 - column) * front.rows + row;
    return column * front.rows + (front.rows - 1 - row);
}

QPoint backCellOrigin(const SheetLayout &front, QSize paper, QSize card, DuplexFlip flip, int column, int row)
{
    const SheetLayout back = backLayout(front, paper, card, flip);
    const int cell = backCellOf(front, column * front.rows + row, paper, flip);
    return cellOrigin(back, cell / front.rows, cell % front.rows);
}
}  // namespace tessaly
