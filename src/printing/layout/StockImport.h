#pragma once
#include "printing/layout/LayoutFile.h"
#include "printing/layout/SheetLayout.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tessaly {
// Card stocks taken from a label-stock database in XML (one <Template> per product, lengths
// with a unit: "mm", "cm", "in", "pc" or "pt", plain numbers are points). Products that copy
// another product's sheet say so with equiv="part" and carry no geometry of their own.

// One grid of labels as the database gives it, in millimetres.
struct StockGrid {
    int nx = 0, ny = 0;
    double x0 = 0, y0 = 0, dx = 0, dy = 0;
};

// One <Template> as read, nothing checked yet beyond the XML itself.
struct StockTemplate {
    QString brand, part;
    QString equiv;  // the part of the same brand whose sheet this product is
    QString paper;  // the database's paper name: "A4", "US-Letter", "roll", "Other", ...
    QString source; // "file:line", for messages
    int labelShapes = 0;     // label elements of any shape
    bool rectangle = false;  // the first label element is a rectangle
    double width = 0, height = 0;  // of the rectangle, mm
    QList<StockGrid> grids;
    QString problem;  // a value that could not be read, if any
};

// Reads every <Template> of one database file. Malformed XML throws LayoutError naming the
// source and line; a bad value inside a product only marks that product (problem).
QList<StockTemplate> readStockTemplates(const QByteArray &xml, const QString &source);

// A length of the database ("0.75in", "17mm", "36") in millimetres; false when unreadable.
bool parseStockLength(const QString &text, double *mm);

// A product turned into a layout of one of the card formats.
struct ImportedStock {
    QString brand, part;
    QString sheetOf;  // the product whose sheet it copies; empty for the product itself
    QString format;   // "90 x 50" or "85 x 54"
    SheetLayout layout;  // 1/100 mm, with name and notes
};

struct StockImport {
    QList<ImportedStock> stocks;  // sorted by brand, then part
    QStringList skipped;          // card-sized products that could not be taken, with the reason
};

// The business-card sheets of the database: rectangles of a card format on A4 or Letter with
// one grid that lies on the paper, equivalents resolved to the product they copy. format
// limits the result to "90 x 50" or "85 x 54"; empty takes both.
StockImport importStocks(const QList<StockTemplate> &templates, const QString &format = {});

// The card format a card size (1/100 mm) belongs to, or empty; nominal gets the card size of
// the format the size stands for (8890 x 5080 for 3.5 x 2 in, 8500 x 5500, ...).
QString stockFormatOf(int cardWidth, int cardHeight, QSize *nominal = nullptr);

// The 14 lines of a layout block; number is the block's number in its file (from 1).
QList<QByteArray> stockBlockLines(const ImportedStock &stock, int number);

// A layout file with the existing blocks first and unchanged, then the stocks that no listed
// layout names yet (brand and part), then whatever followed the last listed block; a closing
// line is added when nothing did, so the last stock is listed. added, when given, receives
// the stocks that went in.
QByteArray appendStocks(const LayoutFile &existing, const QList<ImportedStock> &stocks,
                        QList<ImportedStock> *added = nullptr);
}  // namespace tessaly
