#pragma once
#include "printing/printer/PrinterCalibration.h"
#include "printing/page/Duplex.h"
#include "printing/page/Paper.h"

#include <QTransform>

#include <memory>
#include <optional>

class QPainter;
class QPrinter;

namespace tessaly {
// The title every print job of the program carries.
QString printJobTitle();

// Tells the printer the paper and orientation of a page: A4 and Letter as the standard sizes,
// any other paper by its own size. The print service takes the size itself, so no named form
// is needed. The painter then works over the whole paper (full-page mode), whatever the
// printer's margins; the printer, copies and other choices of the setup dialog stay.
void applyPrinterPaper(QPrinter &printer, const Paper &paper);

// Asks the printer to print both sides, turning the sheet as `flip` says, or one side only.
void applyPrinterDuplex(QPrinter &printer, std::optional<DuplexFlip> flip);
// Whether the printer prints both sides of a sheet itself; a file printed to takes the pages
// in any order, so it counts as one.
bool printerCanDuplex(const QPrinter &printer);

// Page units onto a printer of the given resolution in full-page mode, where the painter's
// origin already is the paper's corner: scaled by the resolution over S and by the
// calibration's scale (about the paper's corner), then moved by its offset.
QTransform printerTransform(int dpiX, int dpiY, const Calibration &calibration);

// Pages printed straight onto a printer. begin() applies the paper again (a size chosen in
// the setup dialog gives way to the page's), starts the job with its title and hands out a
// painter in page units; end() finishes the job. Both throw IoError when the printer refuses.
class PrinterPage {
public:
    PrinterPage(QPrinter &printer, const Paper &paper, const Calibration &calibration);
    ~PrinterPage();
    PrinterPage(const PrinterPage &) = delete;
    PrinterPage &operator=(const PrinterPage &) = delete;

    QPainter &begin();
    // Whether the page being drawn is the back of a sheet, which the calibration moves by its
    // back offset as well.
    void setBackPage(bool back);
    // Ends the page and starts the next one of the same job. Throws IoError.
    void nextPage();
    void end();
    // Drops the job: what was drawn is not printed (as far as the print service still can).
    void abort();

private:
    QPrinter &printer_;
    Paper paper_;
    Calibration calibration_;
    std::unique_ptr<QPainter> painter_;
};
}  // namespace tessaly
