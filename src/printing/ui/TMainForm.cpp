#include "printing/ui/TMainForm.h"
#include "platform/core/UiTexts.h"
#include "platform/widgets/BitBtn.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/StatusLine.h"
#include "designer/model/CardDocument.h"
#include "platform/core/IoError.h"
#include "platform/dialogs/Dialogs.h"
#include "shell/settings/FileFolders.h"
#include "printing/output/PageExport.h"
#include "printing/output/PdfExport.h"
#include "printing/output/ShopPdf.h"
#include "printing/printer/CalibrationPage.h"
#include "printing/printer/PrinterCalibration.h"
#include "printing/printer/PrinterPage.h"
#include "printing/page/PageComposer.h"
#include "printing/page/PrintJobFile.h"
#include "printing/page/TMetafileList.h"
#include "printing/merge/CellFill.h"
#include "printing/merge/MergeJob.h"
#include "printing/ui/MergeProgress.h"
#include "printing/ui/TCalibrationForm.h"
#include "printing/ui/TShopPdfForm.h"
#include "shell/language/LanguageLoader.h"
#include "shell/language/Translatable.h"
#include "printing/ui/TForm2.h"
#include "printing/ui/TPrintPreview.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTabBar>

namespace tessaly {
namespace {
template <typename T> T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(26);
    return line;
}

// "Description|pattern|..." pairs as the file dialogs take them.
QString dialogFilter(const QString &pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // The dialog reads the patterns from the last parenthesis of an entry; most
        // descriptions already end in theirs.
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString tail = QStringLiteral("(") + patterns + QLatin1Char(')');
        out << (parts[i].endsWith(tail) ? parts[i] : parts[i] + QLatin1Char(' ') + tail);
    }
    return out.join(QStringLiteral(";;"));
}

// The zoom box's entries: a percentage, or a zoom mode (kept as its negative).
struct ZoomEntry {
    int percent;
    TPrintPreview::ZoomState mode;
};
// The two entries the window always had come first, then the other modes and percentages.
constexpr ZoomEntry kZoomEntries[] = {
    {100, TPrintPreview::ZoomState::Other},   {0, TPrintPreview::ZoomState::ToFit},
    {0, TPrintPreview::ZoomState::ToWidth},   {0, TPrintPreview::ZoomState::ToHeight},
    {50, TPrintPreview::ZoomState::Other},    {150, TPrintPreview::ZoomState::Other},
    {200, TPrintPreview::ZoomState::Other},   {400, TPrintPreview::ZoomState::Other},
};

QString percentText(int percent) { return QStringLiteral("%") + QString::number(percent); }

QString zoomModeText(TPrintPreview::ZoomState mode)
{
    switch (mode) {
    case TPrintPreview::ZoomState::ToFit: return uiText(UiText::ZoomWholePage);
    case TPrintPreview::ZoomState::ToWidth: return uiText(UiText::ZoomPageWidth);
    case TPrintPreview::ZoomState::ToHeight: return uiText(UiText::ZoomPageHeight);
    case TPrintPreview::ZoomState::Other: break;
    }
    return QString();
}

// A percentage as typed into the zoom box: "%150", "150 %" or "150"; 0 for anything else.
int typedPercent(QString text)
{
    text.remove(QLatin1Char('%'));
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value > 0 ? value : 0;
}

// The hourglass while a file is written or read, back to normal however that ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
}  // namespace

TMainForm::TMainForm(const QString &programDir, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowSystemMenuHint),
      programDir_(programDir),
      printerInstalled_([] { return !QPrinterInfo::availablePrinterNames().isEmpty(); }),
      printerDuplex_([](const QPrinter &p) { return printerCanDuplex(p); })
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Tessaly"));
    setFont(interfaceFont());
    resize(1024, 700);  // the size it returns to if the window manager un-maximizes it
    setWindowState(Qt::WindowMaximized);
    setWindowModality(Qt::ApplicationModal);

    auto *toolbar = new Panel(this);
    toolbar->setFixedHeight(42);
    auto *bar = new QHBoxLayout(toolbar);
    bar->setContentsMargins(8, 6, 8, 6);
    bar->setSpacing(6);

    sLabel1_ = named(new QLabel(QStringLiteral("Zoom :"), toolbar), "sLabel1");
    ZoomComboBox_ = named(new QComboBox(toolbar), "ZoomComboBox");
    // Editable, so that it can show a zoom the wheel set and take a percentage typed in.
    ZoomComboBox_->setEditable(true);
    ZoomComboBox_->setInsertPolicy(QComboBox::NoInsert);
    for (const ZoomEntry &entry : kZoomEntries)
        ZoomComboBox_->addItem(entry.percent > 0 ? percentText(entry.percent) : zoomModeText(entry.mode),
                               entry.percent > 0 ? entry.percent : -int(entry.mode));
    ZoomComboBox_->setCurrentIndex(-1);
    ZoomComboBox_->setFixedWidth(130);

    Printbutton_ = named(new BitBtn(Glyph::Print, QStringLiteral("Drukuj..."), toolbar), "Printbutton");
    SaveButton2_ = named(new BitBtn(Glyph::Save, QStringLiteral("Zapisz do pliku..."), toolbar), "SaveButton2");
    CalibrateButton_ = named(new QPushButton(QStringLiteral("Kalibracja..."), toolbar), "CalibrateButton");
    LoadButton2_ = named(new BitBtn(Glyph::OpenTemplate, QStringLiteral("Wczytaj z pliku..."), toolbar), "LoadButton2");
    sButton1_ = named(new BitBtn(Glyph::Export, QStringLiteral("Eksportuj do .."), toolbar), "sButton1");
    for (QPushButton *b : {Printbutton_, CalibrateButton_, SaveButton2_, LoadButton2_, sButton1_})
        b->setFixedSize(b->sizeHint().width() + 16, 28);
    // Nothing is stored until a page is composed: no printing or saving yet.
    Printbutton_->setEnabled(false);
    SaveButton2_->setEnabled(false);

    sComboBox1_ = named(new QComboBox(toolbar), "sComboBox1");
    sComboBox1_->setEditable(true);
    sComboBox1_->addItems({QStringLiteral("JPG"), QStringLiteral("BMP"), QStringLiteral("TIFF"), QStringLiteral("PDF")});
    sComboBox1_->setCurrentIndex(0);
    sComboBox1_->setFixedWidth(70);
    sCheckBox1_ = named(new QCheckBox(QStringLiteral("Wszystkie strony"), toolbar), "sCheckBox1");
    sCheckBox1_->setToolTip(QStringLiteral("Każda strona do osobnego pliku: nazwa-1, nazwa-2 ..."));
    ShopPdfButton_ = named(new QPushButton(QStringLiteral("PDF do drukarni"), toolbar), "ShopPdfButton");
    ShopPdfButton_->setToolTip(QStringLiteral("Karta ze spadem i znacznikami cięcia, dla drukarni"));
    ShopPdfButton_->setFixedSize(ShopPdfButton_->sizeHint().width() + 16, 28);

    bar->addWidget(sLabel1_);
    bar->addWidget(ZoomComboBox_);
    bar->addSpacing(4);
    bar->addWidget(separator(toolbar));
    bar->addSpacing(4);
    bar->addWidget(Printbutton_);
    bar->addWidget(CalibrateButton_);
    bar->addWidget(SaveButton2_);
    bar->addWidget(LoadButton2_);
    bar->addSpacing(4);
    bar->addWidget(separator(toolbar));
    bar->addSpacing(4);
    bar->addWidget(sButton1_);
    bar->addWidget(sComboBox1_);
    bar->addWidget(sCheckBox1_);
    bar->addSpacing(4);
    bar->addWidget(separator(toolbar));
    bar->addSpacing(4);
    bar->addWidget(ShopPdfButton_);
    bar->addStretch(1);

    PrintPreview_ = named(new TPrintPreview(this), "PrintPreview");
    // The zoom box shows the preview's zoom as it starts, and only then.
    if (PrintPreview_->zoomState() == TPrintPreview::ZoomState::ToFit)
        ZoomComboBox_->setCurrentIndex(1);
    else if (PrintPreview_->zoomState() == TPrintPreview::ZoomState::Other && PrintPreview_->zoom() == 100)
        ZoomComboBox_->setCurrentIndex(0);

    auto *tabStrip = new Panel(this);
    tabStrip->setFixedHeight(34);
    auto *tabs = new QHBoxLayout(tabStrip);
    tabs->setContentsMargins(6, 0, 6, 2);
    PageNavigator_ = named(new QTabBar(tabStrip), "PageNavigator");
    PageNavigator_->setShape(QTabBar::RoundedSouth);
    PageNavigator_->setExpanding(false);
    PageNavigator_->setDrawBase(false);
    QFont tabFont(QStringLiteral("Arial"));
    tabFont.setPixelSize(19);
    tabFont.setBold(true);
    PageNavigator_->setFont(tabFont);
    tabs->addWidget(PageNavigator_, 0, Qt::AlignTop | Qt::AlignLeft);
    tabs->addSpacing(16);
    status_ = named(new StatusLine(tabStrip), "StatusLine");
    // Its texts are messages of the program, not captions of a language file.
    status_->setProperty(kTranslatableProperty, false);
    tabs->addWidget(status_, 1);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(toolbar);
    main->addWidget(PrintPreview_, 1);
    main->addWidget(tabStrip);

    progress_ = new MergeProgress(this);

    connect(PrintPreview_, &TPrintPreview::beginDoc, this, &TMainForm::PrintPreviewBeginDoc);
    connect(PrintPreview_, &TPrintPreview::endDoc, this, &TMainForm::PrintPreviewEndDoc);
    connect(PrintPreview_, &TPrintPreview::changed, this, &TMainForm::PrintPreviewChange);
    connect(Printbutton_, &QPushButton::clicked, this, &TMainForm::PrintButtonClick);
    connect(CalibrateButton_, &QPushButton::clicked, this, &TMainForm::CalibrateButtonClick);
    connect(ZoomComboBox_, &QComboBox::activated, this, &TMainForm::ZoomComboBoxChange);
    connect(sComboBox1_, &QComboBox::activated, this, &TMainForm::ZoomComboBoxChange);
    connect(ZoomComboBox_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        ZoomComboBoxChange();
        followZoom();
    });
    connect(PrintPreview_, &TPrintPreview::wheelZoomed, this, &TMainForm::followZoom);
    connect(PageNavigator_, &QTabBar::currentChanged, this, &TMainForm::PageNavigatorChange);
    connect(SaveButton2_, &QPushButton::clicked, this, &TMainForm::SaveButtonClick);
    connect(LoadButton2_, &QPushButton::clicked, this, &TMainForm::LoadButtonClick);
    connect(sButton1_, &QPushButton::clicked, this, &TMainForm::sButton1Click);
    connect(ShopPdfButton_, &QPushButton::clicked, this, &TMainForm::ShopPdfButtonClick);
}

TMainForm::~TMainForm() = default;

void TMainForm::setSources(const CardDocument *document, const TForm2 *sheetSetup)
{
    document_ = document;
    sheetSetup_ = sheetSetup;
}

bool TMainForm::CreatePages()
{
    if (!document_ || !sheetSetup_)
        return true;
    if (!directPrinter_) {
        awaitingLayout_ = false;
        PrintPreview_->applyLayoutPaper(sheetSetup_->currentLayout());
    }
    // A two-sided card is a job of fronts and backs, merged or not.
    if (sheetSetup_->mergeMode() != MergeMode::Off || document_->twoSided()) {
        bool done = false;
        guarded(this, [&] { done = composeMerged(); });
        return done;
    }
    bool done = true;
    guarded(this, [&] {
        // The card as it stands: said before it is printed or written, not each time the
        // preview composes it again.
        MergeReport report;
        report.add(checkCard(document_->front(), QString()));
        const auto draw = [this](QPainter &p) { DrawCards(p); };
        if (!directPrinter_) {
            storeTwoSided_ = false;
            storeReport_ = report;
            PrintPreview_->compose(draw);
            return;
        }
        if (!(done = confirmReport(report)))
            return;
        PrintPreview_->printDirect(*directPrinter_, layoutPaper(), directCalibration(), draw);
    });
    return done;
}

bool TMainForm::confirmReport(const MergeReport &report)
{
    return report.isEmpty() || Dialogs::instance().confirmReport(this, report.lines());
}

Paper TMainForm::layoutPaper() const
{
    // A copy: the preview's paper belongs to its stored pages, which printing leaves alone.
    Paper paper = PrintPreview_->paper();
    applyLayoutPaper(paper, sheetSetup_->currentLayout());
    return paper;
}

Calibration TMainForm::directCalibration() const
{
    // Calibration belongs to a physical printer, not to a file printed through the dialog.
    return directPrinter_->outputFormat() == QPrinter::NativeFormat
               ? calibrationFor(programDir_, directPrinter_->printerName())
               : Calibration{};
}

DuplexPrint TMainForm::duplexPrint(const QPrinter &printer, DuplexFlip flip, int sheets)
{
    DuplexPrint duplex;
    duplex.flip = flip;
    duplex.printerDuplex = printerDuplex_(printer);
    duplex.turnStack = [this, sheets] { return Dialogs::instance().question(this, uiText(UiText::TurnStack).arg(sheets)); };
    return duplex;
}

bool TMainForm::composeMerged()
{
    const MergeMode mode = sheetSetup_->mergeMode();
    MergeEntries entries = mergeEntries_ && mode != MergeMode::Off ? mergeEntries_(sheetSetup_->onlyMarked()) : MergeEntries{};
    // The front, whichever side the designer shows.
    MergeJob job(document_->front(), sheetSetup_->currentLayout(), sheetSetup_->pageMarks(), mode, std::move(entries));
    const Paper paper = directPrinter_ ? layoutPaper() : PrintPreview_->paper();
    job.setBack(document_->printedBack(), sheetSetup_->duplexFlip(), paper.size);
    const int pages = job.pageCount();
    if (pages == 0)
        throw IoError(0, uiText(UiText::MergeNoEntries));
    // Every card is filled and checked before anything is shown or printed.
    const MergeReport &report = job.check();
    if (!confirmReport(report))
        return false;
    const auto draw = [&job](QPainter &p, int page) { job.drawPage(p, page); };
    const auto finish = qScopeGuard([this] { progress_->finish(); });
    const auto step = [this](int done) { return progress_->step(done); };
    if (directPrinter_) {
        progress_->start(pages);
        const DuplexPrint duplex = duplexPrint(*directPrinter_, sheetSetup_->duplexFlip(), pages / 2);
        return PrintPreview_->printDirectPages(*directPrinter_, paper, directCalibration(), pages, draw, step,
                                               job.twoSided() ? &duplex : nullptr);
    }
    // A job the page store cannot hold is refused before its pages are made, judged by its
    // first page.
    checkJobFitsStore(job.composePage(0, PrintPreview_->paper()).size(), pages, PrintPreview_->pages().capacity());
    progress_->start(pages);
    const bool wasTwoSided = storeTwoSided_;
    storeTwoSided_ = job.twoSided();
    if (PrintPreview_->composePages(pages, draw, step)) {
        storeReport_ = report;
        return true;
    }
    storeTwoSided_ = wasTwoSided;  // the store keeps its pages
    PrintPreviewChange();
    return false;
}

QPrinter &TMainForm::printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void TMainForm::PrintButtonClick()
{
    if (PrintPreview_->state() != TPrintPreview::DocState::Idle || !document_ || !sheetSetup_ || !printerInstalled_())
        return;
    guarded(this, [&] {
        QPrinter &p = printer();
        // The setup dialog opens with the layout's paper and orientation; the preview keeps
        // its own, also when the dialog is cancelled.
        applyPrinterPaper(p, layoutPaper());
        if (!Dialogs::instance().printerSetup(this, p))
            return;
        PrintPreview_->paperView()->update();
        struct DirectOff {
            QPrinter *&direct;
            ~DirectOff() { direct = nullptr; }
        } off{directPrinter_};
        directPrinter_ = &p;
        // A job cancelled part way is no job handed over.
        if (CreatePages() && PrintPreview_->printedPages() > 0)
            reportPrinted(p);
    });
}

TCalibrationForm *TMainForm::calibrationForm() const { return calibrationForm_.data(); }

void TMainForm::CalibrateButtonClick()
{
    const QStringList queues = QPrinterInfo::availablePrinterNames();
    QString current = printer_ && printer_->outputFormat() == QPrinter::NativeFormat ? printer_->printerName()
                                                                                     : QPrinterInfo::defaultPrinterName();
    if (current.isEmpty() && !queues.isEmpty())
        current = queues.first();
    calibrationForm_ = new TCalibrationForm(programDir_, queues, current, this);
    calibrationForm_->setAttribute(Qt::WA_DeleteOnClose);
    // Made after the language was loaded: its texts come from this window's section now.
    translateLateControls(this);
    calibrationForm_->printCalibrationPage = [this](const QString &queue, const Calibration &values) {
        printCalibrationPage(queue, values);
    };
    calibrationForm_->open();
}

void TMainForm::printCalibrationPage(const QString &queue, const Calibration &values)
{
    guarded(this, [&] {
        QPrinter &p = printer();
        p.setOutputFileName(QString());
        p.setPrinterName(queue);
        const Paper paper = PrintPreview_->paper();
        // The page and its back, on both sides of one sheet, turned about the long edge.
        const DuplexFlip flip = DuplexFlip::LongEdge;
        const DuplexPrint duplex = duplexPrint(p, flip, 1);
        const auto draw = [&](QPainter &painter, int page) {
            if (page == 0)
                drawCalibrationPage(painter, paper, queue, values);
            else
                drawCalibrationBack(painter, paper, flip, values);
        };
        if (PrintPreview_->printDirectPages(p, paper, values, 2, draw, {}, &duplex))
            reportPrinted(p);
    });
}

void TMainForm::DrawCards(QPainter &painter)
{
    drawPage(painter, document_->front(), sheetSetup_->currentLayout(), sheetSetup_->pageMarks());
}

void TMainForm::showPreview()
{
    showMaximized();
    raise();
    activateWindow();
    // The keys of the preview box work at once.
    PrintPreview_->setFocus(Qt::OtherFocusReason);
}

bool TMainForm::event(QEvent *event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::LanguageChange)
        translateZoomBox();  // the language may have changed since the last showing
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate && !activated_) {
        // The first activation shows the window at once and composes the page again.
        activated_ = true;
        repaint();
        // A merged job was composed just before the window opened; it is not made twice.
        if (!sheetSetup_ || sheetSetup_->mergeMode() == MergeMode::Off)
            CreatePages();
    }
    return handled;
}

void TMainForm::enableFor(bool idle)
{
    const bool pages = PrintPreview_->pageCount() > 0;
    Printbutton_->setEnabled(idle && pages && !awaitingLayout_ && printerInstalled_());
    SaveButton2_->setEnabled(idle && pages);
}

void TMainForm::PrintPreviewBeginDoc()
{
    Printbutton_->setEnabled(false);
    SaveButton2_->setEnabled(false);
    LoadButton2_->setEnabled(false);
}

void TMainForm::PrintPreviewEndDoc()
{
    LoadButton2_->setEnabled(true);
    enableFor(true);
}

void TMainForm::PrintPreviewChange()
{
    syncingTabs_ = true;
    const int pages = PrintPreview_->pageCount();
    while (PageNavigator_->count() < pages)
        PageNavigator_->addTab(QString());
    while (PageNavigator_->count() > pages)
        PageNavigator_->removeTab(PageNavigator_->count() - 1);
    // Fronts and backs by turns are named by their sheet; other pages by their number.
    for (int i = 0; i < pages; ++i)
        PageNavigator_->setTabText(i, !storeTwoSided_ ? QString::number(i + 1)
                                      : uiText(i % 2 ? UiText::PageBack : UiText::PageFront).arg(i / 2 + 1));
    PageNavigator_->setCurrentIndex(PrintPreview_->currentPage() - 1);
    syncingTabs_ = false;
    if (PrintPreview_->state() != TPrintPreview::DocState::Idle) {
        // The window stays painted while a page is built, but takes no input that could act on
        // the half-built page.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else {
        enableFor(true);
    }
}

void TMainForm::PageNavigatorChange(int index)
{
    if (!syncingTabs_ && index >= 0)
        PrintPreview_->setCurrentPage(index + 1);
}

void TMainForm::ZoomComboBoxChange()
{
    // Also run by the export format box: both re-apply the zoom box's choice, an entry or a
    // percentage it shows as text.
    const int index = ZoomComboBox_->currentIndex();
    const int choice = index >= 0 && ZoomComboBox_->itemText(index) == ZoomComboBox_->currentText()
                           ? ZoomComboBox_->itemData(index).toInt()
                           : typedPercent(ZoomComboBox_->currentText());
    if (choice > 0)
        PrintPreview_->setZoom(choice);
    else if (choice < 0)
        PrintPreview_->setZoomState(TPrintPreview::ZoomState(-choice));
}

void TMainForm::followZoom()
{
    if (PrintPreview_->zoomState() != TPrintPreview::ZoomState::Other)
        return;
    const int zoom = PrintPreview_->zoom();
    const int index = ZoomComboBox_->findData(zoom);
    ZoomComboBox_->setCurrentIndex(index);
    if (index < 0)
        ZoomComboBox_->setEditText(percentText(zoom));
}

void TMainForm::translateZoomBox()
{
    for (int i = 0; i < ZoomComboBox_->count(); ++i)
        if (const int data = ZoomComboBox_->itemData(i).toInt(); data < 0)
            ZoomComboBox_->setItemText(i, zoomModeText(TPrintPreview::ZoomState(-data)));
}

void TMainForm::reportWritten(UiText text, const QStringList &files, int pages)
{
    if (files.isEmpty())
        return;
    qint64 bytes = 0;
    for (const QString &f : files)
        bytes += QFileInfo(f).size();
    QString names = QFileInfo(files.first()).fileName();
    if (files.size() > 1)
        names += QStringLiteral(" … ") + QFileInfo(files.last()).fileName();
    status_->showMessage(uiText(text).arg(names, QString::number(pages), StatusLine::sizeText(bytes)));
}

void TMainForm::reportPrinted(const QPrinter &printer)
{
    const QString where = printer.outputFileName().isEmpty() ? printer.printerName()
                                                             : QFileInfo(printer.outputFileName()).fileName();
    status_->showMessage(uiText(UiText::StatusPrinted).arg(where, QString::number(PrintPreview_->printedPages())));
}
void TMainForm::SaveButtonClick()
{
    const QString file = saveFileFor(
        FolderKind::Exports, this, QString(), QString(), dialogFilter(QStringLiteral("TSLY wydruk  (*.ppv)|*.ppv|All Files (*.*)|*.*")),
        QStringLiteral("ppv"));
    if (file.isEmpty() || !confirmReport(storeReport_))
        return;
    WaitCursor wait;
    TMetafileList &store = PrintPreview_->pages();
    if (guarded(this, [&] { savePrintJob(file, PrintPreview_->paper(), store.offsets(), store.stream()); }))
        reportWritten(UiText::StatusJobSaved, {file}, store.count());
}

void TMainForm::LoadButtonClick()
{
    const QString file = openFileFor(
        FolderKind::Exports, this, QString(), QString(), dialogFilter(QStringLiteral("TSLY wydruk (*.ppv)|*.ppv|All Files (*.*)|*.*")));
    if (file.isEmpty())
        return;
    WaitCursor wait;
    guarded(this, [&] { loadPrintJobFile(file); });
}

void TMainForm::loadPrintJobFile(const QString &file)
{
    // The whole file is checked before anything changes: a refused file leaves the paper
    // and the pages as they were.
    const PrintJob job = loadPrintJob(file);
    if (job.paper)
        PrintPreview_->setPaper(*job.paper);
    TMetafileList &store = PrintPreview_->pages();
    storeTwoSided_ = false;
    storeReport_ = MergeReport();
    store.clear();
    store.setContent(job.offsets, job.pages);
}

void TMainForm::openPrintJob(const QString &file)
{
    WaitCursor wait;
    loadPrintJobFile(file);
    activated_ = true;
    awaitingLayout_ = true;
    enableFor(true);
    showPreview();
}

void TMainForm::sButton1Click()
{
    if (const auto setup = exportDialogFor(sComboBox1_->currentText())) {
        Spd1DefaultExt_ = setup->defaultExtension;
        Spd1Filter_ = setup->filter;
    }
    const QString file =
        saveFileFor(FolderKind::Exports, this, QString(), QString(), dialogFilter(Spd1Filter_), Spd1DefaultExt_);
    if (file.isEmpty() || !confirmReport(storeReport_))
        return;
    WaitCursor wait;
    // What was written, for the status line.
    QStringList written;
    int pages = 0;
    UiText report = UiText::StatusExported;
    guarded(this, [&] {
        TMetafileList &store = PrintPreview_->pages();
        if (store.count() == 0)
            return;
        const auto format = exportFormatForFileName(file);
        if (format == ExportFormat::Pdf) {
            exportPdf(store, PrintPreview_->paper(), file);
            written << file;
            pages = store.count();
            report = UiText::StatusPdfSaved;
            return;
        }
        const int canvasWidth = document_ ? document_->front().width() : 0;
        // Each page is exported at its own size, whatever paper the preview holds.
        if (sCheckBox1_->isChecked() && store.count() > 1) {
            // Every page, each to its own numbered file.
            for (int i = 0; i < store.count(); ++i) {
                const QString name = numberedPageFileName(file, i + 1);
                exportPage(store.pageBytes(i), canvasWidth, name);
                written << name;
                ++pages;
            }
            return;
        }
        // Page 1, whatever page is shown.
        exportPage(store.pageBytes(0), canvasWidth, file);
        written << file;
        pages = 1;
    });
    // Pages written before a failure are said too: the error names what failed.
    reportWritten(report, written, pages);
}

TShopPdfForm *TMainForm::shopPdfForm() const { return shopPdfForm_.data(); }

void TMainForm::ShopPdfButtonClick()
{
    if (!document_)
        return;
    shopPdfForm_ = new TShopPdfForm(this);
    shopPdfForm_->setAttribute(Qt::WA_DeleteOnClose);
    // Made after the language was loaded: its texts come from this window's section now.
    translateLateControls(this);
    shopPdfForm_->setWarnings(shopWarnings(ShopJob(document_->front(), document_->printedBack()).cards()));
    shopPdfForm_->saveShopPdf = [this](const ShopPdfOptions &options) { return saveShopPdf(options); };
    shopPdfForm_->open();
}

bool TMainForm::saveShopPdf(ShopPdfOptions options)
{
    bool written = false;
    guarded(this, [&] {
        // A bad choice is said before the file is asked for.
        checkShopOptions(options);
        const QString file = saveFileFor(FolderKind::Exports, this, QString(), QString(),
                                         dialogFilter(QStringLiteral("PDF (*.pdf)|*.pdf")), QStringLiteral("pdf"));
        if (file.isEmpty())
            return;
        WaitCursor wait;
        // The slug names the template; a card that has none is named after the file.
        options.name = templateName_ ? templateName_() : QString();
        if (options.name.isEmpty())
            options.name = QFileInfo(file).completeBaseName();
        const Card &front = document_->front();
        const Card *back = document_->printedBack();
        std::unique_ptr<ShopJob> job;
        if (sheetSetup_ && sheetSetup_->mergeMode() != MergeMode::Off) {
            const MergeEntries entries = mergeEntries_ ? mergeEntries_(sheetSetup_->onlyMarked()) : MergeEntries{};
            if (entries.persons.empty())
                throw IoError(0, uiText(UiText::MergeNoEntries));
            job = std::make_unique<ShopJob>(front, back, entries);
        } else {
            job = std::make_unique<ShopJob>(front, back);
        }
        if (!confirmReport(job->report()))
            return;
        const int pages = writeShopPdf(job->cards(), options, file);
        reportWritten(UiText::StatusShopPdfSaved, {file}, pages);
        written = true;
    });
    return written;
}
}  // namespace tessaly
