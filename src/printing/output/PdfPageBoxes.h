#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>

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

// What makes a CMYK file a PDF/X-4 file beyond its contents.
struct PdfX4Marks {
    QString title;
    QString creator;
    QByteArray profile;        // the CMYK output profile the colours were converted through
    QString outputCondition;   // the profile's own description: the printing condition
    QDateTime created;         // the file's creation and modification date
};

// Declares a PDF as PDF/X-4 by a standard incremental update (same reading as above): the
// catalogue gets the profile embedded as its only output intent (GTS_PDFX, condition
// identifier "Custom" with the condition named) and XMP metadata; a new document information
// dictionary holds the same title, dates, producer, Trapped (False) and GTS_PDFXVersion. The
// trailer keeps the file's ID or gets one. The contents must already meet the standard (CMYK
// or grey only, fonts embedded, boxes set). Throws IoError as setPdfPageBoxes does.
QByteArray markPdfX4(const QByteArray &pdf, const PdfX4Marks &marks);
}  // namespace tessaly
