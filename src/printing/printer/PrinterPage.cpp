/*
 * Drives a print job on a QPrinter: sets paper and duplex mode, builds the transform from page
 * units to printer pixels with a calibration, and wraps the painter's life in PrinterPage. begin()
 * must come first; until it succeeds, setBackPage, nextPage, abort and end do nothing. A failed
 * start, a refused page or a failed end throws IoError with the code below and the printer or file
 * name.
 */
#include "printing/printer/PrinterPage.h"
#include "platform/core/UiTexts.h"

#include "platform/core/IoError.h"
#include "platform/core/Units.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace tessaly {
namespace {
constexpr int kPrintFailed = 1001;

// A job printed to a file is named by that file, otherwise by the printer.
QString printerLabel(const QPrinter &printer)
{
    return printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
}
}  // namespace

QString printJobTitle() { return QStringLiteral("TSLY - drukowanie"); }

void applyPrinterPaper(QPrinter &printer, const Paper &paper)
{
    QPageSize size;
    switch (paper.type) {
    case PaperType::A4: size = QPageSize(QPageSize::A4); break;
    case PaperType::Letter: size = QPageSize(QPageSize::Letter); break;
    default: {
        // The paper's own size, portrait, in millimetres from page units.
        const QSize px = paper.orientation == Orientation::Landscape ? paper.size.transposed() : paper.size;
        const double mmPerUnit = 25.4 / units::S;
        size = QPageSize(QSizeF(px.width() * mmPerUnit, px.height() * mmPerUnit), QPageSize::Millimeter,
                         QString(), QPageSize::ExactMatch);
        break;
    }
    }
    printer.setFullPage(true);
    printer.setPageSize(size);
    printer.setPageOrientation(paper.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
}

void applyPrinterDuplex(QPrinter &printer, std::optional<DuplexFlip> flip)
{
    printer.setDuplex(!flip ? QPrinter::DuplexNone
                      : *flip == DuplexFlip::LongEdge ? QPrinter::DuplexLongSide
                                                     : QPrinter::DuplexShortSide);
}

bool printerCanDuplex(const QPrinter &printer)
{
    // Output to a file takes both sides as plain pages, so it counts as able to print both sides.
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return true;
    const QList<QPrinter::DuplexMode> modes = QPrinterInfo(printer).supportedDuplexModes();
    return modes.contains(QPrinter::DuplexLongSide) || modes.contains(QPrinter::DuplexShortSide)
        || modes.contains(QPrinter::DuplexAuto);
}

QTransform printerTransform(int dpiX, int dpiY, const Calibration &calibration)
{
    const Calibration c = calibration.clamped();
    // At 600 dpi with sx 1010 the factor is 600 / S × 1.01; the translation below is in device
    // pixels and is not scaled.
    const double sx = double(dpiX) / units::S * c.sx / 1000.0;
    const double sy = double(dpiY) / units::S * c.sy / 1000.0;
    // Offsets are in 0.1 mm: 254 of them to the inch.
    return QTransform(sx, 0, 0, sy, c.dx * dpiX / 254.0, c.dy * dpiY / 254.0);
}

PrinterPage::PrinterPage(QPrinter &printer, const Paper &paper, const Calibration &calibration)
    : printer_(printer), paper_(paper), calibration_(calibration)
{
}

PrinterPage::~PrinterPage()
{
    if (painter_ && painter_->isActive())
        painter_->end();
}

QPainter &PrinterPage::begin()
{
    // Paper and title are set before the painter begins, since beginning it starts the job.
    applyPrinterPaper(printer_, paper_);
    printer_.setDocName(printJobTitle());
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&printer_)) {
        // Dropping the painter on failure turns the later calls into no-ops.
        painter_.reset();
        throw IoError(kPrintFailed, uiText(UiText::PrintNotStarted).arg(printerLabel(printer_)));
    }
    painter_->setTransform(printerTransform(printer_.logicalDpiX(), printer_.logicalDpiY(), calibration_));
    painter_->setRenderHint(QPainter::Antialiasing, true);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    return *painter_;
}

void PrinterPage::setBackPage(bool back)
{
    if (painter_)
        painter_->setTransform(printerTransform(printer_.logicalDpiX(), printer_.logicalDpiY(),
                                                back ? calibration_.backPage() : calibration_));
}

void PrinterPage::nextPage()
{
    if (!painter_)
        return;
    // On a refusal the painter stays active, so the caller can still abort.
    if (!printer_.newPage() || printer_.printerState() == QPrinter::Error)
        throw IoError(kPrintFailed, uiText(UiText::PrintRefused).arg(printerLabel(printer_)));
}

void PrinterPage::abort()
{
    if (!painter_)
        return;
    printer_.abort();
    painter_->end();
    painter_.reset();
}

void PrinterPage::end()
{
    if (!painter_)
        return;
    const bool ended = painter_->end();
    // The painter goes before the throw, so the destructor and a second end() do nothing.
    painter_.reset();
    if (!ended || printer_.printerState() == QPrinter::Error)
        throw IoError(kPrintFailed, uiText(UiText::PrintRefused).arg(printerLabel(printer_)));
}
}  // namespace tessaly
