/*
 * Holds the table of program messages and the texts a loaded language has put in their place. Each
 * UiText value indexes one row of kRows. A row gives the message's language-string key, an
 * optional fixed built-in text and the Polish text. Two compile-time checks keep the table
 * complete and in enum order, so the enum value can serve directly as the index. uiText reads the
 * override array that setUiText fills, and falls back to the row's built-in text while an override
 * is empty. uiTextKey and uiTextLanguageDefault give each message's language-string name and its
 * Polish text.
 */
#include "platform/core/UiTexts.h"

#include <array>

namespace tessaly {
namespace {
// The number of messages. Count is the enum's last entry and not a message itself, so it equals
// both the number of rows and the number of override slots.
constexpr int kCount = int(UiText::Count);
// Rows without a name are keyed by number from this base: row 0 gives Label45, and
// LanguageNotWritten at row 12 gives Label57. The numbers line up only while those unnamed rows
// stay first in the enum.
constexpr int kFirstNumberedLabel = 45;  // FileNotFound is Label45

// One message: the enum value it belongs to, the key name, an optional fixed built-in text and the
// Polish text. Rows are found by their position, not by searching for which.
struct Row {
    // Read only by the compile-time order check; lookups never read it.
    UiText which;
    const char *name;     // the key after "txt"; null for the numbered language strings
    const char *builtIn;  // null: the Polish text
    // Always the language default, and also the built-in text wherever builtIn is null.
    const char *polish;   // UTF-8
};

// Texts with a fixed form of their own (the platform's file and conversion errors, the lines
// of the sheet setup's details box) keep it until a language file speaks; every other
// built-in text is Polish.
constexpr Row kRows[] = {
    {UiText::FileNotFound, nullptr, "File not found", "Nie znaleziono pliku"},
    {UiText::PathNotFound, nullptr, "Path not found", "Nie znaleziono ścieżki"},
    {UiText::TooManyOpenFiles, nullptr, "Too many open files", "Zbyt wiele otwartych plików"},
    {UiText::AccessDenied, nullptr, "File access denied", "Odmowa dostępu do pliku"},
    {UiText::ReadBeyondEnd, nullptr, "Read beyond end of file", "Odczyt poza końcem pliku"},
    {UiText::DiskFull, nullptr, "Disk full", "Dysk jest pełny"},
    {UiText::InvalidFilename, nullptr, "Invalid filename", "Nieprawidłowa nazwa pliku"},
    {UiText::IoErrorNumber, nullptr, "I/O error %1", "Błąd wejścia/wyjścia %1"},
    {UiText::SettingsIncomplete, nullptr, nullptr, "Plik ustawień ustawienia.opt jest niekompletny"},
    {UiText::SettingsEmpty, nullptr, nullptr, "Plik ustawień ustawienia.opt jest pusty"},
    {UiText::NotAPicture, nullptr, nullptr, "%1 nie jest plikiem obrazu, który ten program potrafi odczytać"},
    {UiText::HelpNotReadable, nullptr, nullptr, "Nie można wyświetlić pomocy z pliku %1"},
    {UiText::LanguageNotWritten, nullptr, nullptr, "Nie można uzupełnić pliku języka %1: %2"},
    {UiText::TemplateNotRead, "TemplateNotRead", nullptr, "Nie można odczytać szablonu %1; karta pozostaje bez zmian"},
    {UiText::TemplateNotWritten, "TemplateNotWritten", nullptr, "Nie można zapisać szablonu %1"},
    {UiText::ThumbnailNotWritten, "ThumbnailNotWritten", nullptr, "Nie można zapisać miniatury %1"},
    {UiText::ThumbnailNotRead, "ThumbnailNotRead", nullptr, "Nie można odczytać miniatury %1"},
    {UiText::JobTooLarge, "JobTooLarge", nullptr, "Plik wydruku jest za duży (ponad 2 GB)"},
    {UiText::JobHeaderCut, "JobHeaderCut", nullptr, "Plik wydruku kończy się w nagłówku"},
    {UiText::JobOrientation, "JobOrientation", nullptr, "Plik wydruku podaje nieznaną orientację papieru (%1)"},
    {UiText::JobPaperType, "JobPaperType", nullptr, "Plik wydruku podaje nieznany rodzaj papieru (%1)"},
    {UiText::JobPaperSize, "JobPaperSize", nullptr, "Plik wydruku podaje niemożliwy rozmiar papieru (%1 x %2 setnych mm)"},
    {UiText::JobPageCount, "JobPageCount", nullptr, "Plik wydruku zapowiada %1 stron, a nie mieści tylu"},
    {UiText::JobPageOrder, "JobPageOrder", nullptr, "Strona %1 pliku wydruku nie zaczyna się za poprzednią"},
    {UiText::JobPageOutside, "JobPageOutside", nullptr, "Strona %1 pliku wydruku leży poza danymi stron"},
    {UiText::JobPageNotEmf, "JobPageNotEmf", nullptr, "Strona %1 pliku wydruku nie jest obrazem EMF"},
    {UiText::JobPageTooLong, "JobPageTooLong", nullptr, "Strona %1 pliku wydruku jest dłuższa niż jej miejsce w pliku"},
    {UiText::PagesTooLarge, "PagesTooLarge", nullptr, "Strony zajmują ponad 2 GB: nie można zachować tej strony"},
    {UiText::ExportUnknownEnding, "ExportUnknownEnding", nullptr,
     "Nie wiadomo, w jakim formacie zapisać „%1”: nazwa musi kończyć się na .jpg, .jpeg, .bmp, .tif, .tiff lub .pdf"},
    {UiText::ExportNotWritten, "ExportNotWritten", nullptr, "Nie udało się zapisać obrazu „%1”"},
    {UiText::ExportTooLarge, "ExportTooLarge", nullptr, "Strona jest za duża, by zapisać ją jako obraz w %1 dpi"},
    {UiText::PdfNotWritten, "PdfNotWritten", nullptr, "Nie udało się zapisać pliku PDF „%1”"},
    {UiText::PrintNotStarted, "PrintNotStarted", nullptr, "Nie udało się rozpocząć wydruku na drukarce %1"},
    {UiText::PrintRefused, "PrintRefused", nullptr, "Drukarka %1 odrzuciła wydruk"},
    {UiText::LayoutNotOpened, "LayoutNotOpened", nullptr, "Nie można otworzyć pliku „%1”. %2"},
    {UiText::LayoutNotCreated, "LayoutNotCreated", nullptr, "Nie można utworzyć pliku „%1”. %2"},
    {UiText::LayoutIndex, "LayoutIndex", nullptr, "Indeks listy poza zakresem (%1)"},
    {UiText::MarginTooLarge, "MarginTooLarge", nullptr, "Margines %1 jest za duży, by go zapisać"},
    // The details box of the sheet setup: blanks at the ends of a value are lost in a
    // language file, so the texts hold the value's place.
    {UiText::LayoutPaper, "LayoutPaper", "Paper : %1", "Papier : %1"},
    {UiText::LayoutFormat, "LayoutFormat", "Format : %1 x %2", "Format : %1 x %2"},
    {UiText::ContactFileUnreadable, "ContactFileUnreadable", nullptr,
     "Nie udało się odczytać pliku %1 (%2). Dopóki nie da się go odczytać, wpisów tej listy nie można dodawać, "
     "zmieniać ani usuwać, aby nie zapisać niczego w jego miejsce."},
    {UiText::ContactCharacterRefused, "ContactCharacterRefused", nullptr,
     "Znaku „%1” nie można zapisać w pliku kontaktów. Popraw wpis i zatwierdź go ponownie."},
    {UiText::ContactTextsDamaged, "ContactTextsDamaged", nullptr, "plik jest uszkodzony"},
    {UiText::ContactTextsVersion, "ContactTextsVersion", nullptr, "plik pochodzi z nowszej wersji programu"},
    {UiText::ContactTextsNotWritten, "ContactTextsNotWritten", nullptr,
     "Dokładnych tekstów nie udało się zapisać w pliku %1 (%2); plik kontaktów zawiera w ich miejscu najbliższe litery"},
    {UiText::ContactTextsUnusable, "ContactTextsUnusable", nullptr,
     "Dokładnych tekstów z pliku %1 nie użyto (%2); wpisy pokazują litery z pliku kontaktów"},
    {UiText::ContactTextsDropped, "ContactTextsDropped", nullptr,
     "Plik kontaktów zmieniono poza programem: dokładne teksty z pliku %1, które nie pasują już do swoich wpisów, "
     "pominięto: %2"},
    {UiText::NotVcfOrCsv, "NotVcfOrCsv", nullptr, "To nie jest plik .vcf ani .csv: %1"},
    {UiText::CsvEmpty, "CsvEmpty", nullptr, "Plik CSV jest pusty"},
    {UiText::CsvNoField, "CsvNoField", nullptr, "Pierwszy wiersz pliku CSV nie nazywa żadnego pola kontaktu"},
    {UiText::NoVCard, "NoVCard", nullptr, "Plik nie zawiera żadnej wizytówki vCard"},
    {UiText::PictureTooLarge, "PictureTooLarge", nullptr, "%1 jest za duży: można wczytać obrazy do %2 megapikseli"},
    {UiText::EffectsRunning, "EffectsRunning", nullptr, "Przetwarzanie obrazu..."},
    {UiText::EffectsCancel, "EffectsCancel", nullptr, "Anuluj"},
    {UiText::EffectsRasterOnly, "EffectsRasterOnly", nullptr, "Efekty działają tylko na obrazach rastrowych (JPG, BMP, GIF)."},
    {UiText::NotTemplateOrJob, "NotTemplateOrJob", nullptr, "%1: to nie jest szablon (.wzz) ani plik wydruku (.ppv)"},
    {UiText::InvalidPrinterName, "InvalidPrinterName", nullptr, "Nieprawidłowa nazwa drukarki: %1"},
    {UiText::CalibrationPageTitle, "CalibrationPageTitle", nullptr, "Strona kalibracji drukarki"},
    {UiText::CalibrationPrinter, "CalibrationPrinter", nullptr, "Drukarka: %1"},
    {UiText::CalibrationPrintedWith, "CalibrationPrintedWith", nullptr,
     "Wydrukowano z przesunięciem %1 mm w prawo, %2 mm w dół, skalą %3 % w poziomie i %4 % w pionie."},
    {UiText::CalibrationDistance, "CalibrationDistance", nullptr,
     "Odległość między krzyżykami: %1 mm w poziomie, %2 mm w pionie."},
    {UiText::CalibrationMeasure, "CalibrationMeasure", nullptr,
     "Zmierz linijką położenie krzyżyków na wydrukowanym arkuszu, od lewej i od górnej krawędzi papieru."},
    {UiText::CalibrationScale, "CalibrationScale", nullptr,
     "1. Skala: zmierz odległość między środkami krzyżyków w poziomie i w pionie. Nowa skala = obecna skala × "
     "odległość podana na stronie / odległość zmierzona."},
    {UiText::CalibrationOffset, "CalibrationOffset", nullptr,
     "2. Przesunięcie: lewy górny krzyżyk powinien leżeć 20 mm od lewej i 20 mm od górnej krawędzi. Jeśli leży "
     "o X mm za bardzo w lewo, zwiększ przesunięcie w prawo o X mm (za bardzo w prawo: zmniejsz); jeśli leży o Y mm "
     "za wysoko, zwiększ przesunięcie w dół o Y mm (za nisko: zmniejsz)."},
    {UiText::CalibrationRulers, "CalibrationRulers", nullptr,
     "Linijki wzdłuż brzegów pokazują milimetry od krawędzi arkusza, tak jak powinny wypaść."},
    {UiText::CalibrationAgain, "CalibrationAgain", nullptr, "Wydrukuj stronę ponownie, aby sprawdzić nowe wartości."},
    {UiText::LayoutSearch, "LayoutSearch", nullptr, "Szukaj: marka, numer, arkusz"},
    {UiText::BannerSubtitle, "BannerSubtitle", nullptr, "projektowanie wizytówek"},
    {UiText::EmblemVersion, "EmblemVersion", nullptr, "wersja %1"},
    {UiText::NotAnInteger, "NotAnInteger", "'%1' is not a valid integer value", "„%1” nie jest prawidłową liczbą całkowitą"},
    {UiText::MergeNoEntries, "MergeNoEntries", nullptr,
     "Nie ma wpisów do scalenia: lista osób jest pusta albo żaden wpis nie jest zaznaczony"},
    {UiText::MergeJobTooLarge, "MergeJobTooLarge", nullptr,
     "Zadanie na %1 stron nie zmieści się w pamięci stron podglądu (2 GB); wybierz mniej wpisów"},
    {UiText::UnsavedChanges, "UnsavedChanges", nullptr, "Zapisać zmiany w szablonie?"},
    {UiText::ReplaceFile, "ReplaceFile", nullptr, "Plik %1 już istnieje. Czy zastąpić go?"},
    {UiText::ColorIntensity, "ColorIntensity", nullptr, "Jasność"},
    {UiText::NewText, "NewText", nullptr, "tekst"},
    {UiText::LayoutDetails, "LayoutDetails", nullptr, "Szczegóły"},
    {UiText::StatusTemplateSaved, "StatusTemplateSaved", nullptr, "Zapisano szablon %1 (%2)"},
    {UiText::StatusJobSaved, "StatusJobSaved", nullptr, "Zapisano plik wydruku %1 – stron: %2, %3"},
    {UiText::StatusExported, "StatusExported", nullptr, "Zapisano obraz %1 – stron: %2, %3"},
    {UiText::StatusPdfSaved, "StatusPdfSaved", nullptr, "Zapisano plik PDF %1 – stron: %2, %3"},
    {UiText::StatusPrinted, "StatusPrinted", nullptr, "Wysłano do drukarki %1 – stron: %2"},
    {UiText::ZoomWholePage, "ZoomWholePage", nullptr, "Cała strona"},
    {UiText::ZoomPageWidth, "ZoomPageWidth", nullptr, "Szerokość strony"},
    {UiText::ZoomPageHeight, "ZoomPageHeight", nullptr, "Wysokość strony"},
    {UiText::BackNotRead, "BackNotRead", nullptr,
     "Nie można odczytać tyłu szablonu %1 (%2); otwarto sam przód"},
    {UiText::DropUnreadBack, "DropUnreadBack", nullptr,
     "Tył tego szablonu nie został odczytany i zapis go pominie. Czy zapisać mimo to?"},
    {UiText::TwoSidedTemplate, "TwoSidedTemplate", nullptr, "Wizytówka dwustronna"},
    {UiText::PageFront, "PageFront", nullptr, "%1 przód"},
    {UiText::PageBack, "PageBack", nullptr, "%1 tył"},
    {UiText::TurnStack, "TurnStack", nullptr,
     "Przednie strony są wydrukowane (arkuszy: %1). Odwróć zadrukowany stos, włóż go z powrotem do podajnika "
     "i wybierz Tak, aby wydrukować tylne strony."},
    {UiText::CalibrationBackTitle, "CalibrationBackTitle", nullptr, "Strona kalibracji drukarki – tył"},
    {UiText::CalibrationBackHelp, "CalibrationBackHelp", nullptr,
     "Obejrzyj ten arkusz od tej strony pod światło. Krzyżyk z przodu prześwituje przez podziałki krzyżyka z tyłu: "
     "liczby pod nim (w mm, w prawo i w dół) dodaj do przesunięcia tyłu w oknie kalibracji. Ten arkusz wydrukowano "
     "z przesunięciem tyłu %1 mm w prawo i %2 mm w dół."},
    {UiText::VectorPassword, "VectorPassword", nullptr, "%1 jest chroniony hasłem; wstaw plik bez hasła"},
    {UiText::VectorTooLarge, "VectorTooLarge", nullptr,
     "Rysunek %1 jest za duży: plik i obraz z niego zrobiony mogą mieć najwyżej %2 MB"},
    {UiText::ShopSideFront, "ShopSideFront", nullptr, "przód"},
    {UiText::ShopSideBack, "ShopSideBack", nullptr, "tył"},
    {UiText::ShopBleedRange, "ShopBleedRange", nullptr, "Spad musi mieć od 0 do 5 mm, a nie %1 mm"},
    {UiText::ShopNotIccProfile, "ShopNotIccProfile", nullptr, "%1 nie jest profilem ICC drukarki CMYK: %2"},
    {UiText::ShopCmykFailed, "ShopCmykFailed", nullptr, "Nie udało się przekształcić PDF na CMYK: %1"},
    {UiText::ShopLowResolution, "ShopLowResolution", nullptr, "Obraz %1 (%2) wydrukuje się w %3 dpi, poniżej 250 dpi"},
    {UiText::ShopBackground, "ShopBackground", nullptr, "tło"},
    {UiText::StatusShopPdfSaved, "StatusShopPdfSaved", nullptr, "Zapisano PDF do drukarni %1 – stron: %2, %3"},
    {UiText::QrCodeTooLong, "QrCodeTooLong", nullptr,
     "Dane nie mieszczą się w kodzie tej wielkości na poziomie %1: powiększ kod albo wybierz niższy poziom. Kod pokazuje ostatnią poprawną zawartość."},
    {UiText::QrCodeEmpty, "QrCodeEmpty", nullptr, "Brak danych do zakodowania: kod pokazuje ostatnią poprawną zawartość."},
    {UiText::QrCodeDamaged, "QrCodeDamaged", nullptr,
     "Nie można odczytać ustawień kodu QR (%1); pokazano zapisany obraz kodu."},
    {UiText::QrVCardTooLong, "QrVCardTooLong", nullptr,
     "Wizytówka vCard tego kontaktu nie mieści się w kodzie tej wielkości na poziomie %1: powiększ kod albo wybierz niższy poziom. Do tego czasu kod jest pusty."},
    {UiText::FindingTextCut, "FindingTextCut", nullptr, "tekst ucięty na krawędzi karty: „%1”"},
    {UiText::FindingTextShrunkCut, "FindingTextShrunkCut", nullptr,
     "tekst zmniejszony do najmniejszej wielkości i nadal ucięty: „%1”"},
    {UiText::FindingMissingCharacters, "FindingMissingCharacters", nullptr,
     "znaki, których nie ma w żadnej zainstalowanej czcionce: %1"},
    {UiText::FindingCodeTooLong, "FindingCodeTooLong", nullptr,
     "wizytówka vCard (%1 B) nie mieści się w kodzie tej wielkości; kod jest pusty"},
    {UiText::FindingCodeEmpty, "FindingCodeEmpty", nullptr, "brak danych do wizytówki vCard; kod jest pusty"},
    {UiText::MergeReportTitle, "MergeReportTitle", nullptr, "Sprawdzenie kart"},
    {UiText::MergeReportIntro, "MergeReportIntro", nullptr, "Nie wszystko na kartach wyjdzie tak, jak w projekcie:"},
    {UiText::MergeReportPrintAnyway, "MergeReportPrintAnyway", nullptr, "Drukuj mimo to"},
    {UiText::MergeReportCancel, "MergeReportCancel", nullptr, "Anuluj"},
    {UiText::MergeReportSaveList, "MergeReportSaveList", nullptr, "Zapisz listę..."},
    {UiText::ZoomFit, "ZoomFit", nullptr, "Dopasuj"},
};
// A row added or left out without its enum entry stops the build here, instead of shifting every
// later message onto the wrong text.
static_assert(std::size(kRows) == kCount, "every message has a row");

// Evaluated at compile time through the static_assert below. It compares each row's which with its
// position, so two swapped rows (JobPaperType before JobOrientation, for example) fail the build
// rather than show each other's text.
constexpr bool rowsInOrder()
{
    for (int i = 0; i < kCount; ++i)
        if (int(kRows[i].which) != i)
            return false;
    return true;
}
static_assert(rowsInOrder(), "the rows follow the order of UiText");

// Indexes the table directly by the enum value, which the two checks above make correct. A value
// outside 0..kCount-1, such as Count itself or an int cast to UiText, gives null, and every caller
// turns that into an empty string.
const Row *row(UiText which)
{
    const int i = int(which);
    return i >= 0 && i < kCount ? &kRows[i] : nullptr;
}

// The override texts, one per message, built on first use and kept for the program's life. They
// all start empty, and an empty slot means the message shows its built-in text.
std::array<QString, kCount> &current()
{
    static std::array<QString, kCount> texts;
    return texts;
}
}  // namespace

// Gives the fixed text when the row has one, else the Polish text. FileNotFound gives "File not
// found", while SettingsEmpty, whose builtIn is null, gives its Polish sentence. Overrides are
// never consulted here.
QString builtInUiText(UiText which)
{
    const Row *r = row(which);
    if (!r)
        return QString();
    // fromUtf8 because the literals are UTF-8; the Polish texts hold letters outside ASCII and
    // typographic quotes.
    return QString::fromUtf8(r->builtIn ? r->builtIn : r->polish);
}

// Always gives the Polish text, even where a fixed built-in text exists, so for FileNotFound the
// result differs from builtInUiText.
QString uiTextLanguageDefault(UiText which)
{
    const Row *r = row(which);
    return r ? QString::fromUtf8(r->polish) : QString();
}

// A named row gives "txt" plus its name, so TemplateNotRead gives txtTemplateNotRead. An unnamed
// row gives "Label" plus 45 plus its position, so IoErrorNumber at position 7 gives Label52. An
// unknown value gives an empty key.
QString uiTextKey(UiText which)
{
    const Row *r = row(which);
    if (!r)
        return QString();
    // QLatin1String is enough here because every name in the table is plain ASCII.
    return r->name ? QStringLiteral("txt") + QLatin1String(r->name)
                   : QStringLiteral("Label%1").arg(kFirstNumberedLabel + int(which));
}

// The text to show now: the override when one is set, otherwise the built-in text. An out-of-range
// value gives an empty string.
QString uiText(UiText which)
{
    const int i = int(which);
    // Checked here as well as in row(), because current() is indexed directly and an out-of-range
    // index would read past the array.
    if (i < 0 || i >= kCount)
        return QString();
    const QString &t = current()[size_t(i)];
    // An empty override counts as unset, so a language that carries an empty string for a message
    // still shows the built-in text rather than nothing.
    return t.isEmpty() ? builtInUiText(which) : t;
}

// Stores the text as the message's override, and a later call replaces it. A value outside the
// table is ignored without notice.
void setUiText(UiText which, const QString &text)
{
    const int i = int(which);
    if (i >= 0 && i < kCount)
        current()[size_t(i)] = text;
}
}  // namespace tessaly
