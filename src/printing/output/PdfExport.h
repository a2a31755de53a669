#pragma once
#include "printing/page/Paper.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tessaly {
class TMetafileList;

// A vector PDF of stored pages, one PDF page per stored page, each on the paper of its own
// size (`paper` only for a page whose picture cannot be read): each page is played from its
// EMF onto the PDF, so texts stay text with their fonts embedded and pictures keep their own
// resolution. A4 and Letter get their standard page sizes in the page's orientation; any other
// page its size as it stands.
QByteArray pdfOfPages(const QList<QByteArray> &pages, const Paper &paper);
// Every page of the store, written through a temporary file and a rename. Throws IoError.
void exportPdf(TMetafileList &store, const Paper &paper, const QString &fileName);
void writePdf(const QList<QByteArray> &pages, const Paper &paper, const QString &fileName);
}  // namespace tessaly
