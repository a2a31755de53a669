#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace tessaly {
class MetafileRenderer;

// The picture formats a page is exported to.
enum class ExportFormat { Jpeg, Bmp, Tiff, Pdf };

// The format a file name asks for by its ending, in any case: .jpg/.jpeg, .bmp, .tif/.tiff,
// .pdf. None for any other name.
std::optional<ExportFormat> exportFormatForFileName(const QString &fileName);

// The dialog entries of the export box's texts "JPG", "BMP", "TIFF" and "PDF": the default
// extension and the filter; none for any other text.
struct ExportDialogSetup {
    QString defaultExtension;
    QString filter;  // description|pattern pairs
};
std::optional<ExportDialogSetup> exportDialogFor(const QString &formatText);

inline constexpr int kExportDpi = 300;

// The adjustment the export takes off both sides: 1 for the 90 x 50 canvas (340 wide), else 0.
int exportAdjustment(int canvasWidth);
// The exported picture's size for a page of `pageUnits` at `dpi`: MulDiv(side, dpi, S) - d.
QSize exportPixelSize(QSize pageUnits, int dpi, int adjustment);
// What a resolution is recorded as in the file: 11800 dots per metre at 300 dpi (the figure
// exported pictures have always carried), otherwise the exact metric equivalent.
int exportDotsPerMetre(int dpi);

// The page played at the picture's size onto white, 24 bits per pixel. Throws IoError when the
// picture would be too large to hold.
QImage renderPageForExport(const MetafileRenderer &page, QSize pixels, int dpi);

// The file bytes of the picture: JPEG at best quality and BMP with the run-length flag written
// by FreeImage, TIFF with LZW by our own writer, each recording `dotsPerMetre` both ways.
// Throws IoError.
QByteArray encodeExport(const QImage &picture, ExportFormat format, int dotsPerMetre);

// The file of page `page` (from 1) when every page of a job is exported: "name-2.tif" for
// "name.tif", in the same folder.
QString numberedPageFileName(const QString &fileName, int page);

// A stored page's own size in page units, as its picture frame gives it; empty when the bytes
// are no page picture.
QSize pageUnitsOf(const MetafileRenderer &page);

// The whole export of one stored page to a raster file at the page's own size, written through
// a temporary file and a rename. The format comes from the name's ending; an unknown ending or
// bytes that are no page picture throw IoError.
void exportPage(const QByteArray &page, int canvasWidth, const QString &fileName, int dpi = kExportDpi);
}  // namespace tessaly
