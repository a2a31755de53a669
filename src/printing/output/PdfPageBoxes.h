#pragma once
#include <QByteArray>
#include <QList>
#include <QRectF>

namespace tessaly {
// The boxes a print shop reads from a page, in PDF points with the origin at the lower left
// corner of the page (x, y, width, height).
struct PdfPageBoxes {
    QRectF media;
    QRectF bleed;
    QRectF trim;
};

// Sets the boxes of every page (one entry per page, in page order) by a standard incremental
// update: the page dictionaries are written again with their /MediaBox, /BleedBox and /TrimBox
// and a new cross-reference section is appended, so the original bytes stay as they were.
// Reads PDFs with a classic cross-reference table, as Qt's writer makes them. Throws IoError
// when the bytes are no such PDF or the page count differs. With `printAtActualSize` the same
// update asks viewers to print at 100 % as well (see below).
QByteArray setPdfPageBoxes(const QByteArray &pdf, const QList<PdfPageBoxes> &boxes, bool printAtActualSize = false);

// Asks PDF viewers to print the pages at their own size, not shrunk to the printer's margins
// (/ViewerPreferences << /PrintScaling /None >> in the catalogue), by the same kind of
// incremental update. Throws IoError as above.
QByteArray setPdfPrintAtActualSize(const QByteArray &pdf);
}  // namespace tessaly
