/*
 * Converts sheet layouts between file units (1/100 mm) and screen pixels, and answers questions
 * about one layout: which sheet picture shows it, its details text, its paper size and whether its
 * cards fit on that paper. Both conversions go through mulDiv with kScreenDpi * 10 against 25400
 * hundredths of a millimetre per inch. parseLayoutInt reads the file's numbers strictly.
 * sheetPictureFor expects the output of toPixels, while layoutDetails, paperSize and cardsFitPaper
 * take raw file units.
 */
#include "printing/layout/SheetLayout.h"

#include "platform/core/Phrases.h"
#include "platform/core/UiTexts.h"
#include "platform/core/MulDiv.h"

#include <limits>

namespace tessaly {
int hundredthsMmToPixels(int value)
{
    // |value| * 960 / 25400 always fits, so mulDiv cannot fail here.
    return mulDiv(value, kScreenDpi * 10, 25400);
}

int pixelsToHundredthsMm(int pixels)
{
    // The exact quotient is formed in 64 bits, where pixels * 25400 cannot overflow, and is
    // checked one unit inside the int range before mulDiv yields the stored value.
    const qint64 exact = qint64(pixels) * 25400 / (kScreenDpi * 10);
    if (exact > std::numeric_limits<int>::max() - 1 || exact < std::numeric_limits<int>::min() + 1)
        throw LayoutError(uiText(UiText::MarginTooLarge).arg(pixels));
    return mulDiv(pixels, 25400, kScreenDpi * 10);
}

SheetLayout toPixels(const SheetLayout &raw)
{
    // Name, rows, columns, paper, orientation and notes are copied unchanged; only the six lengths
    // are converted.
    SheetLayout px = raw;
    px.cardWidth = hundredthsMmToPixels(raw.cardWidth);
    px.cardHeight = hundredthsMmToPixels(raw.cardHeight);
    px.topMargin = hundredthsMmToPixels(raw.topMargin);
    px.leftMargin = hundredthsMmToPixels(raw.leftMargin);
    px.columnGap = hundredthsMmToPixels(raw.columnGap);
    px.rowGap = hundredthsMmToPixels(raw.rowGap);
    return px;
}

int parseLayoutInt(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        negative = t[i++] == QLatin1Char('-');
    qint64 v = 0;
    const qsizetype digitsFrom = i;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            break;
        v = v * 10 + (c - u'0');
        // Accumulation stops once v passes INT_MAX + 1, so v cannot overflow however many digits
        // follow; the break leaves i short of the end, and the text is rejected.
        if (v > qint64(std::numeric_limits<int>::max()) + 1)
            break;
    }
    // Only a negative number may reach one beyond INT_MAX: "-2147483648" is accepted, "2147483648"
    // throws.
    const qint64 limit = negative ? qint64(std::numeric_limits<int>::max()) + 1 : std::numeric_limits<int>::max();
    // Rejects an empty text or a lone sign (no digits), any trailing character as in "12mm", and
    // magnitudes beyond the limit.
    if (i == digitsFrom || i != t.size() || v > limit)
        throw LayoutError(uiText(UiText::NotAnInteger).arg(text));
    return int(negative ? -v : v);
}

int sheetPictureFor(const SheetLayout &px)
{
    struct Row {
        const char *paper;
        int columns, rows, cardWidth;
    };
    static constexpr Row kRows[] = {
        {"A4", 2, 4, 321},     {"A4", 2, 5, 321},     {"Letter", 2, 4, 340}, {"A4", 2, 5, 340},
        {"Letter", 2, 5, 340}, {"A4", 3, 4, 340},     {"Letter", 3, 4, 340},
    };
    // US stock holds 3.5-inch cards (88.9 mm, 336 px): the 90 x 50 format's cards, so they show
    // the same pictures as 90 mm cards.
    const int width = px.cardWidth == 336 ? 340 : px.cardWidth;
    // The picture number is the row's index plus one, so the rows must stay in the order of the
    // pictures.
    for (int i = 0; i < int(std::size(kRows)); ++i) {
        const Row &r = kRows[i];
        // Paper, columns, rows and width must all match; orientation, height, margins and gaps
        // play no part.
        if (px.paper == QLatin1String(r.paper) && px.columns == r.columns && px.rows == r.rows
            && width == r.cardWidth)
            return i + 1;
    }
    return 0;
}

QStringList layoutDetails(const SheetLayout &raw)
{
    const QString d(23, QLatin1Char('-'));
    return {d,
            uiText(UiText::LayoutPaper).arg(raw.paper),
            d,
            uiText(UiText::LayoutFormat).arg(raw.cardWidth / 100).arg(raw.cardHeight / 100),
            d,
            phrase(raw.note2),
            d,
            phrase(raw.note1)};
}

QSize paperSize(const SheetLayout &raw)
{
    QSize portrait;
    if (raw.paper == QLatin1String("A4"))
        portrait = QSize(21000, 29700);
    else if (raw.paper == QLatin1String("Letter"))
        portrait = QSize(21590, 27940);
    else
        return {};
    // Orientation "1" swaps the portrait sides; any other value keeps portrait.
    return raw.orientation == QLatin1String("1") ? portrait.transposed() : portrait;
}

bool cardsFitPaper(const SheetLayout &raw)
{
    const QSize paper = paperSize(raw);
    // An unknown paper, a non-positive count or card size, or a negative margin all count as not
    // fitting.
    if (paper.isEmpty() || raw.columns < 1 || raw.rows < 1 || raw.cardWidth <= 0 || raw.cardHeight <= 0
        || raw.leftMargin < 0 || raw.topMargin < 0)
        return false;
    // A pitch that does not move forward would stack the cards on one another.
    const qint64 pitchX = qint64(raw.cardWidth) + raw.columnGap, pitchY = qint64(raw.cardHeight) + raw.rowGap;
    if (pitchX <= 0 || pitchY <= 0)
        return false;
    // For 2 columns of 8500 with a gap of 1000 and a left margin of 1500: 1500 + 1 * 9500 + 8500 =
    // 19500 <= 21000 on portrait A4. No right or bottom margin is required, and gaps may be
    // negative as long as the pitch moves forward.
    const qint64 right = raw.leftMargin + (raw.columns - 1) * pitchX + raw.cardWidth;
    const qint64 bottom = raw.topMargin + (raw.rows - 1) * pitchY + raw.cardHeight;
    return right <= paper.width() && bottom <= paper.height();
}

bool layoutNameMatches(const QString &name, const QString &search)
{
    // An empty or all-blank search splits into no words, so the loop never rejects and every name
    // matches.
    const QStringList words = search.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &w : words)
        if (!name.contains(w, Qt::CaseInsensitive))
            return false;
    return true;
}

QString layoutFileNameForCanvas(int canvasWidth)
{
    // Only width 321 picks the 85 x 54 file; every other width, known or not, falls back to the 90
    // x 50 file.
    return canvasWidth == 321 ? QStringLiteral("ust85x54.opt") : QStringLiteral("ust90x50.opt");
}

QString layoutSaveFileNameForCanvas(int canvasWidth)
{
    // Unlike layoutFileNameForCanvas, only widths 321 and 340 get a file name; any other width
    // yields an empty string.
    if (canvasWidth == 321)
        return QStringLiteral("ust85x54.opt");
    if (canvasWidth == 340)
        return QStringLiteral("ust90x50.opt");
    return {};
}
}  // namespace tessaly
