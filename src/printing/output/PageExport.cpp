/*
 * Turns a stored page picture into a raster file. exportPage checks the file ending, loads the
 * bytes into a MetafileRenderer and sizes the picture from the page's own units, the dpi and a
 * canvas adjustment. It renders the page onto white, encodes it and writes the bytes through
 * writeFileAtomic. JPEG and BMP go through FreeImage after their rows are copied into a bottom-up
 * 24-bit bitmap; TIFF goes to encodeTiffLzw. A .pdf ending is recognised but refused here, since
 * encodeExport gives no bytes for it.
 */
#include "printing/output/PageExport.h"

#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "platform/core/MulDiv.h"
#include "platform/core/Units.h"
#include "platform/metafile/MetafileRenderer.h"
#include "printing/output/TiffWriter.h"
#include "printing/page/PrintTexts.h"

#include <FreeImage.h>
#include <QFileInfo>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <memory>

namespace tessaly {
namespace {
constexpr int kWriteFault = 29;
// Larger pictures are refused instead of failing half-way in an allocation.
constexpr qint64 kMaxExportPixels = 400'000'000;
constexpr int kMaxExportSide = 65000;

// Lets unique_ptr unload the bitmap on every exit path, including the throws that follow the
// allocation.
struct DibDeleter {
    void operator()(FIBITMAP *dib) const { FreeImage_Unload(dib); }
};
// Closes the memory stream when encodeExport returns, so the bytes from FreeImage_AcquireMemory
// must be copied out before then.
struct MemoryDeleter {
    void operator()(FIMEMORY *m) const { FreeImage_CloseMemory(m); }
};
}  // namespace

// Only the part after the last dot is compared, lowered first: "Page.JPEG" gives Jpeg and
// "page.tar.tif" gives Tiff, while a name with no dot gives none.
std::optional<ExportFormat> exportFormatForFileName(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return ExportFormat::Jpeg;
    if (suffix == QLatin1String("bmp"))
        return ExportFormat::Bmp;
    if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
        return ExportFormat::Tiff;
    if (suffix == QLatin1String("pdf"))
        return ExportFormat::Pdf;
    return std::nullopt;
}

// The text must match exactly, case included, so "jpg" gives none.
std::optional<ExportDialogSetup> exportDialogFor(const QString &text)
{
    if (text == QLatin1String("JPG"))
        return ExportDialogSetup{QStringLiteral("jpg"), QStringLiteral("JPG (*.jpg)|*.jpg")};
    if (text == QLatin1String("BMP"))
        return ExportDialogSetup{QStringLiteral("bmp"), QStringLiteral("Bitmaps (*.bmp)|*.bmp")};
    if (text == QLatin1String("TIFF"))
        return ExportDialogSetup{QStringLiteral("tif"), QStringLiteral("TIFF Image File (*.tif)|*.tif")};
    if (text == QLatin1String("PDF"))
        return ExportDialogSetup{QStringLiteral("pdf"), QStringLiteral("PDF (*.pdf)|*.pdf")};
    return std::nullopt;
}

// Only a canvas exactly 340 wide takes a pixel off each side; every other width leaves the
// computed size as it is.
int exportAdjustment(int canvasWidth) { return canvasWidth == 340 ? 1 : 0; }

// Example: 960 page units at 300 dpi with units::S = 96 give 3000 pixels, or 2999 with adjustment
// 1; both sides use the same dpi and adjustment.
QSize exportPixelSize(QSize pageUnits, int dpi, int adjustment)
{
    return QSize(mulDiv(pageUnits.width(), dpi, units::S) - adjustment,
                 mulDiv(pageUnits.height(), dpi, units::S) - adjustment);
}

// Other resolutions convert at 10000 / 254 per inch and are rounded: 150 dpi gives 5905.5, stored
// as 5906.
int exportDotsPerMetre(int dpi)
{
    return dpi == kExportDpi ? 11800 : int(std::lround(dpi * 10000.0 / 254.0));
}

QImage renderPageForExport(const MetafileRenderer &page, QSize pixels, int dpi)
{
    // The checks run before any QImage is built, so an empty or negative size and an oversized
    // page end in the same too-large message.
    if (pixels.width() < 1 || pixels.height() < 1 || pixels.width() > kMaxExportSide
        || pixels.height() > kMaxExportSide || qint64(pixels.width()) * pixels.height() > kMaxExportPixels)
        throw IoError(kNotEnoughMemory, printtexts::exportTooLarge(dpi));
    QImage image(pixels, QImage::Format_RGB32);
    // A null image means Qt could not allocate the picture even within the limits.
    if (image.isNull())
        throw IoError(kNotEnoughMemory, printtexts::exportTooLarge(dpi));
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    page.render(&p, QRectF(0, 0, pixels.width(), pixels.height()));
    p.end();
    return image;
}

QByteArray encodeExport(const QImage &picture, ExportFormat format, int dotsPerMetre)
{
    FREE_IMAGE_FORMAT fif = FIF_UNKNOWN;
    int flags = 0;
    switch (format) {
    case ExportFormat::Jpeg: fif = FIF_JPEG; flags = JPEG_QUALITYSUPERB; break;
    case ExportFormat::Bmp: fif = FIF_BMP; flags = BMP_SAVE_RLE; break;
    case ExportFormat::Tiff:
        // FreeImage would give every row a strip of its own, and compressing those took most
        // of an export's time.
        return encodeTiffLzw(picture, dotsPerMetre);
    // Gives no bytes; exportPage refuses a .pdf name before it gets here.
    case ExportFormat::Pdf: return {};
    }
    // The copy loop reads each pixel as a QRgb, which needs a 32-bit format.
    const QImage src = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const int w = src.width(), h = src.height();
    std::unique_ptr<FIBITMAP, DibDeleter> dib(FreeImage_Allocate(w, h, 24, 0, 0, 0));
    // Any height other than h would make the row flip below write outside the bitmap.
    if (!dib || !FreeImage_GetBits(dib.get()) || int(FreeImage_GetHeight(dib.get())) != h)
        throw IoError(kNotEnoughMemory, printtexts::getDibitsFailed());
    // FreeImage's rows run bottom-up and its pixels keep the colour order of the platform's DIBs.
    BYTE *bits = FreeImage_GetBits(dib.get());
    const unsigned pitch = FreeImage_GetPitch(dib.get());
    for (int y = 0; y < h; ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        // Flips the rows: with h = 3, picture row 0 goes to bitmap row 2.
        BYTE *out = bits + size_t(h - 1 - y) * pitch;
        for (int x = 0; x < w; ++x, out += 3) {
            out[FI_RGBA_RED] = BYTE(qRed(in[x]));
            out[FI_RGBA_GREEN] = BYTE(qGreen(in[x]));
            out[FI_RGBA_BLUE] = BYTE(qBlue(in[x]));
        }
    }
    FreeImage_SetDotsPerMeterX(dib.get(), unsigned(dotsPerMetre));
    FreeImage_SetDotsPerMeterY(dib.get(), unsigned(dotsPerMetre));
    std::unique_ptr<FIMEMORY, MemoryDeleter> mem(FreeImage_OpenMemory(nullptr, 0));
    // These failures carry no text, so exportPage swaps in a message naming the file.
    if (!mem || !FreeImage_SaveToMemory(fif, dib.get(), mem.get(), flags))
        throw IoError(kWriteFault, QString());
    BYTE *data = nullptr;
    DWORD size = 0;
    if (!FreeImage_AcquireMemory(mem.get(), &data, &size) || !data)
        throw IoError(kWriteFault, QString());
    // The QByteArray constructor copies the bytes, which is required because mem releases them
    // when it goes out of scope.
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

QSize pageUnitsOf(const MetafileRenderer &page)
{
    // The renderer measures pictures at 96 per inch, which is what a page unit is.
    static_assert(units::S == 96);
    return page.isValid() ? page.defaultSize() : QSize();
}

void exportPage(const QByteArray &page, int canvasWidth, const QString &fileName, int dpi)
{
    const std::optional<ExportFormat> format = exportFormatForFileName(fileName);
    // A .pdf name is refused as an unknown ending too, because raster export cannot produce it.
    if (!format || *format == ExportFormat::Pdf)
        throw IoError(kWriteFault, printtexts::exportUnknownEnding(QFileInfo(fileName).fileName()));
    MetafileRenderer renderer;
    if (!renderer.load(page))
        throw IoError(kWriteFault, printtexts::exportNotWritten(QFileInfo(fileName).fileName()));
    const QImage picture =
        renderPageForExport(renderer, exportPixelSize(pageUnitsOf(renderer), dpi, exportAdjustment(canvasWidth)), dpi);
    QByteArray bytes;
    try {
        bytes = encodeExport(picture, *format, exportDotsPerMetre(dpi));
    } catch (const IoError &e) {
        // Errors that already carry text, such as the allocation message, pass on unchanged; only
        // the ones without text get the file name.
        if (!e.text().isEmpty())
            throw;
        throw IoError(kWriteFault, printtexts::exportNotWritten(QFileInfo(fileName).fileName()));
    }
    writeFileAtomic(fileName, bytes);
}
// Example: "out/card.tif" with page 2 gives "out/card-2.tif". Only '/' counts as a folder
// separator. A name with no dot, or with only a leading one such as ".tif", gets the number at its
// end: ".tif-2".
QString numberedPageFileName(const QString &fileName, int page)
{
    // The folder part stays exactly as given; only the name gets the number.
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const QString folder = fileName.left(slash + 1), name = fileName.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name, ending = dot > 0 ? name.mid(dot) : QString();
    return folder + base + QLatin1Char('-') + QString::number(page) + ending;
}
}  // namespace tessaly
