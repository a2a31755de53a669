#pragma once
#include <QPoint>
#include <QSize>

namespace tessaly {
struct SheetLayout;

// How the sheet is turned over between its two sides: about its long edge or its short edge.
enum class DuplexFlip { LongEdge, ShortEdge };

// Whether turning the sheet mirrors it left to right (columns) rather than top to bottom
// (rows). A sheet turns about the paper's own edge, so on a landscape page the long edge runs
// across and a long-edge turn mirrors the rows.
bool flipMirrorsColumns(DuplexFlip flip, QSize paper);

// The grid of a sheet's back, in page units: the front grid seen from the other side, each
// cell measured from the paper's other edge (so the margins are mirrored too) and its columns
// (or rows) numbered from the other side, so that cell (c, r) of the back lies behind cell
// (c', r') of the front given by backCellOf. `card` is the size of the cards drawn.
SheetLayout backLayout(const SheetLayout &front, QSize paper, QSize card, DuplexFlip flip);
// The front cell (drawing order: column by column, top to bottom) behind back cell `cell`;
// the same mapping takes a front cell to its back cell.
int backCellOf(const SheetLayout &front, int cell, QSize paper, DuplexFlip flip);
// Where the back of front cell (column, row) starts on the back page.
QPoint backCellOrigin(const SheetLayout &front, QSize paper, QSize card, DuplexFlip flip, int column, int row);
}  // namespace tessaly
