#pragma once
#include "platform/core/UiTexts.h"
#include "printing/merge/MergeEntries.h"
#include "printing/merge/MergeReport.h"
#include "printing/page/Duplex.h"
#include "printing/page/Paper.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPainter;
class QPrinter;
class QPushButton;
class QTabBar;

namespace tessaly {
class CardDocument;
struct Calibration;
struct DuplexPrint;
class TCalibrationForm;
class TForm2;
class MergeJob;
class MergeProgress;
class StatusLine;
class TPrintPreview;
class TShopPdfForm;
struct ShopPdfOptions;

// The print preview: the composed sheet at a chosen zoom, with printing, the print-job file
// and picture export on its toolbar and one tab per page along the bottom.
class TMainForm : public QWidget {
    Q_OBJECT
public:
    explicit TMainForm(const QString &programDir, QWidget *parent = nullptr);
    ~TMainForm() override;

    // What a page is composed of: the designer's card, and the layout and cut-mark choice of
    // the sheet setup.
    void setSources(const CardDocument *document, const TForm2 *sheetSetup);

    // Where a merge takes its entries from: the personal entries (only those marked in the
    // grid when asked) and the company entry chosen in the grid.
    void setMergeEntries(std::function<MergeEntries(bool onlyMarked)> entries) { mergeEntries_ = std::move(entries); }
    // The name of the card's template (empty when it has none), for the print-shop slug line.
    void setTemplateName(std::function<QString()> name) { templateName_ = std::move(name); }

    // Sets paper and orientation from the current layout and composes the page into the
    // preview; a failure is reported and leaves the preview idle with what was drawn. A merge
    // composes every page of the job, with a progress window for long jobs. Returns false
    // when a merge was refused or cancelled: the stored pages are then as they were.
    bool CreatePages();
    // Shows the window maximized and modal (it does not wait).
    void showPreview();
    // Opens a print job named on the command line: its pages replace the store, the first
    // activation does not compose the designer's card over them, and printing waits until a
    // layout has been chosen. Throws IoError; a refused file changes nothing.
    void openPrintJob(const QString &file);

    // "Drukuj...": the layout's paper goes to the printer, the printer setup dialog asks for the
    // printer, and the page is composed again straight onto it. The stored pages stay.
    void PrintButtonClick();
    // "Kalibracja...": the printer calibration dialog (not modal to the caller: it returns at once).
    void CalibrateButtonClick();
    TCalibrationForm *calibrationForm() const;
    // "PDF do drukarni": the options dialog of the print-shop PDF (it returns at once).
    void ShopPdfButtonClick();
    TShopPdfForm *shopPdfForm() const;
    // The printer the window prints on; it keeps the choices of the setup dialog between jobs.
    QPrinter &printer();

    TPrintPreview *printPreview() const { return PrintPreview_; }
    // The line along the foot that says for a few seconds what was written or printed.
    StatusLine *statusLine() const { return status_; }
    // Whether a printer is installed; tests decide it instead of the machine.
    void setPrinterCheckForTesting(std::function<bool()> check) { printerInstalled_ = std::move(check); }
    // Whether a printer prints both sides itself; tests decide it instead of the driver.
    void setDuplexCheckForTesting(std::function<bool(const QPrinter &)> check) { printerDuplex_ = std::move(check); }

protected:
    bool event(QEvent *event) override;

private:
    void DrawCards(QPainter &painter);
    bool composeMerged();
    // Shows the check of a job when it found anything; false when the person stops there.
    bool confirmReport(const MergeReport &report);
    // How a two-sided job of `sheets` sheets goes to the direct printer.
    DuplexPrint duplexPrint(const QPrinter &printer, DuplexFlip flip, int sheets);
    // The calibration of the printer chosen for a direct print job.
    Calibration directCalibration() const;
    // The paper the current layout asks for, as a copy of the preview's.
    Paper layoutPaper() const;
    void PrintPreviewBeginDoc();
    void PrintPreviewEndDoc();
    void PrintPreviewChange();
    void ZoomComboBoxChange();
    // The zoom box shows the zoom the wheel has set: its entry, or the percentage as text.
    void followZoom();
    // The zoom box's mode entries in the interface language.
    void translateZoomBox();
    // Says in the status line that `files` were written: their name (the first and the last of
    // several), the pages and their size together.
    void reportWritten(UiText text, const QStringList &files, int pages);
    // Says which printer (or file printed to) took how many pages.
    void reportPrinted(const QPrinter &printer);
    void PageNavigatorChange(int index);
    void enableFor(bool printable);
    void SaveButtonClick();
    void LoadButtonClick();
    void loadPrintJobFile(const QString &file);
    void sButton1Click();
    void printCalibrationPage(const QString &queue, const Calibration &values);
    // The print-shop PDF of the designer's card (both sides; one card per entry of a merge),
    // to a file the save dialog asks for. True when it was written.
    bool saveShopPdf(ShopPdfOptions options);

    QString programDir_;
    const CardDocument *document_ = nullptr;
    const TForm2 *sheetSetup_ = nullptr;
    std::function<bool()> printerInstalled_;
    std::function<bool(const QPrinter &)> printerDuplex_;
    // The stored pages are fronts and backs by turns (a two-sided job composed here).
    bool storeTwoSided_ = false;
    // The check of the job whose pages the store holds, shown again before they are written.
    MergeReport storeReport_;
    bool activated_ = false;
    // A print job opened at start: its paper may suit no layout, so printing waits for one.
    bool awaitingLayout_ = false;
    bool syncingTabs_ = false;
    std::unique_ptr<QPrinter> printer_;
    // Set while "Drukuj..." composes: the page then goes to this printer instead of the store.
    QPrinter *directPrinter_ = nullptr;
    QPointer<TCalibrationForm> calibrationForm_;
    QPointer<TShopPdfForm> shopPdfForm_;
    QLabel *sLabel1_;
    QComboBox *ZoomComboBox_, *sComboBox1_;
    QCheckBox *sCheckBox1_;  // export every page, each to a numbered file
    MergeProgress *progress_;
    std::function<MergeEntries(bool)> mergeEntries_;
    std::function<QString()> templateName_;
    QPushButton *Printbutton_, *CalibrateButton_, *SaveButton2_, *LoadButton2_, *sButton1_;
    QPushButton *ShopPdfButton_;
    TPrintPreview *PrintPreview_;
    QTabBar *PageNavigator_;
    StatusLine *status_;
    // The export's save dialog Spd1: it keeps its extension and filter until a known format
    // text replaces them.
    QString Spd1DefaultExt_ = QStringLiteral("tif");
    QString Spd1Filter_ = QStringLiteral("Metafiles (*.wmf)|*.wmf|TIFF Image File (*.tif)|*.tif|Bitmaps (*.bmp)|*.bmp");
};
}  // namespace tessaly
