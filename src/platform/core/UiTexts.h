#pragma once
#include <QString>

namespace tessaly {
// Message texts of the program's own, outside the windows: the texts of file errors and the
// reports the program adds. They follow the interface language: after a language file is
// loaded the application copies the matching language strings here. Until then they are the
// built-in texts below.
// A new message takes an entry before Count and a row in the table of UiTexts.cpp (its key
// and its Polish text); the designer makes the hidden label, and each language file needs a
// line for the key.
enum class UiText : int {
    // Language strings Label45..Label57.
    FileNotFound,
    PathNotFound,
    TooManyOpenFiles,
    AccessDenied,
    ReadBeyondEnd,
    DiskFull,
    InvalidFilename,
    IoErrorNumber,       // "%1" is the error number
    SettingsIncomplete,
    SettingsEmpty,
    NotAPicture,         // "%1" is the file name
    HelpNotReadable,     // "%1" is the file name
    LanguageNotWritten,  // "%1" is the file name, "%2" the reason
    // Named language strings ("txt" and the name below). "%1" is a file name unless noted.
    TemplateNotRead,
    TemplateNotWritten,
    ThumbnailNotWritten,
    ThumbnailNotRead,
    JobTooLarge,
    JobHeaderCut,
    JobOrientation,  // "%1" the value read
    JobPaperType,    // "%1" the value read
    JobPaperSize,    // "%1" x "%2" in 1/100 mm
    JobPageCount,    // "%1" the count
    JobPageOrder,    // "%1" the page number, here and below
    JobPageOutside,
    JobPageNotEmf,
    JobPageTooLong,
    PagesTooLarge,
    ExportUnknownEnding,
    ExportNotWritten,
    ExportTooLarge,  // "%1" the resolution
    PdfNotWritten,
    PrintNotStarted,  // "%1" the printer
    PrintRefused,     // "%1" the printer
    LayoutNotOpened,  // "%1" the path, "%2" the reason
    LayoutNotCreated, // "%1" the path, "%2" the reason
    LayoutIndex,      // "%1" the index
    MarginTooLarge,   // "%1" the margin in pixels
    LayoutPaper,      // "%1" the paper
    LayoutFormat,     // "%1" x "%2" in mm
    ContactFileUnreadable,    // "%1" the file, "%2" the reason
    ContactCharacterRefused,  // "%1" the character
    ContactTextsDamaged,
    ContactTextsVersion,
    ContactTextsNotWritten,   // "%1" the file, "%2" the reason
    ContactTextsUnusable,     // "%1" the file, "%2" the reason
    ContactTextsDropped,      // "%1" the file, "%2" the texts
    NotVcfOrCsv,
    CsvEmpty,
    CsvNoField,
    NoVCard,
    PictureTooLarge,  // "%1" the file, "%2" the megapixels
    EffectsRunning,
    EffectsCancel,
    EffectsRasterOnly,
    NotTemplateOrJob,
    InvalidPrinterName,    // "%1" the name
    CalibrationPageTitle,
    CalibrationPrinter,    // "%1" the printer
    CalibrationPrintedWith,  // "%1".."%4": offsets right and down in mm, scales across and down in %
    CalibrationDistance,   // "%1" across, "%2" down, in mm
    CalibrationMeasure,
    CalibrationScale,
    CalibrationOffset,
    CalibrationRulers,
    CalibrationAgain,
    LayoutSearch,     // the hint in the search field of the sheet setup
    BannerSubtitle,   // drawn on the designer's banner
    EmblemVersion,    // "%1" the version, drawn on the settings panel's emblem
    NotAnInteger,     // "%1" the text read
    MergeNoEntries,   // nothing to merge
    MergeJobTooLarge, // "%1" the number of pages
    UnsavedChanges,   // asked before the card is closed or replaced
    ReplaceFile,      // "%1" the file
    ColorIntensity,   // the label on a colour picker's intensity bar
    NewText,          // the text of a new text element
    LayoutDetails,    // the sheet setup's details box before a stock is chosen
    // The status lines of the designer and the preview, shown for a few seconds.
    StatusTemplateSaved,  // "%1" the file, "%2" its size
    StatusJobSaved,       // "%1" the file, "%2" the pages, "%3" the size; the same for the next two
    StatusExported,
    StatusPdfSaved,
    StatusPrinted,        // "%1" the printer (or the file printed to), "%2" the pages
    // The zoom box's modes beside its percentages.
    ZoomWholePage,
    ZoomPageWidth,
    ZoomPageHeight,
    // Two-sided cards.
    BackNotRead,      // "%1" the template, "%2" the reason
    DropUnreadBack,   // asked before a template whose back was not read is saved
    TwoSidedTemplate, // the browser's mark on the tile of a two-sided template
    // Two-sided sheets: the preview's tab names, the question between the sides on a printer
    // that prints one side, and the back of the calibration page.
    PageFront,            // "%1" the sheet number
    PageBack,             // "%1" the sheet number
    TurnStack,            // "%1" the number of sheets
    CalibrationBackTitle,
    CalibrationBackHelp,  // "%1", "%2" the back offset the page was printed with, in mm
    // Vector drawings (SVG, PDF) turned into metafile pictures on insertion.
    VectorPassword,  // "%1" the file
    VectorTooLarge,  // "%1" the file, "%2" the megabytes
    // The print-shop PDF: its options, its warnings and its failures.
    ShopSideFront,        // the side named in the slug line
    ShopSideBack,
    ShopBleedRange,       // "%1" the bleed asked for
    ShopNotIccProfile,    // "%1" the file, "%2" what it is instead
    ShopCmykFailed,       // "%1" Ghostscript's reason
    ShopLowResolution,    // "%1" the picture, "%2" the side, "%3" its dots per inch
    ShopBackground,       // the background named as "%1" there
    StatusShopPdfSaved,   // "%1" the file, "%2" the pages, "%3" the size
    // QR codes on the card: the code panel's status and the note on a template's damaged code.
    QrCodeTooLong,    // "%1" the error-correction level
    QrCodeEmpty,
    QrCodeDamaged,    // "%1" the names of the elements
    QrVCardTooLong,   // "%1" the error-correction level
    // The merge report: what a job's cards cannot show right, and its window.
    FindingTextCut,            // "%1" the text
    FindingTextShrunkCut,      // "%1" the text
    FindingMissingCharacters,  // "%1" the characters with their code points
    FindingCodeTooLong,        // "%1" the bytes of the vCard
    FindingCodeEmpty,
    MergeReportTitle,
    MergeReportIntro,
    MergeReportPrintAnyway,
    MergeReportCancel,
    MergeReportSaveList,
    // The designer's zoom box: the card as large as its area allows.
    ZoomFit,
    Count
};

QString uiText(UiText which);
// An empty text restores the built-in one.
void setUiText(UiText which, const QString &text);
// The text before any language file is loaded: the Polish text, or for the file errors the
// texts the platform gives them.
QString builtInUiText(UiText which);
// The name of the language string that carries the text ("Label45", "txtTemplateNotRead").
QString uiTextKey(UiText which);
// The built-in text of that language string, in Polish like every built-in interface text.
QString uiTextLanguageDefault(UiText which);
}  // namespace tessaly
