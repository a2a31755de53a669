/*
 * Turns an XML label-stock database into business-card layouts and appends them to a layout file.
 * readStockTemplates streams the XML into StockTemplate records, noting only the first unreadable
 * value of each in problem. importStocks then follows equiv chains to the product that carries the
 * sheet, keeps rectangles of a card format on A4 or Letter with one grid that fits the paper,
 * builds a SheetLayout with Polish name and notes, and sorts the result. stockBlockLines renders
 * one stock as a 14-line block, and appendStocks inserts new blocks after the listed ones,
 * skipping stocks whose brand and part words an existing name already holds.
 */
#include "printing/layout/StockImport.h"
#include "platform/core/Cp1250.h"
#include "platform/core/LineFile.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace tessaly {
namespace {
// Products and sheets of the database never come near these; anything beyond is a broken value.
constexpr double kMaxLengthMm = 10000;
// A label count across or down above this is treated as unreadable.
constexpr int kMaxCount = 100;
// The database gives pitches in whole points at times, so neighbours may overlap by a rounding
// error; more than this and the cards really overlap.
constexpr int kOverlapTolerance = 10;
// How far, in 1/100 mm, a card may differ from a format's nominal size and still belong to it:
// 8893 x 5078 counts as 8890 x 5080.
constexpr int kSizeTolerance = 5;
// Bounds the equiv chain, so a cycle of equivalents ends in a skip instead of an endless loop.
constexpr int kMaxEquivSteps = 16;

QString attr(const QXmlStreamReader &r, const char *name)
{
    return r.attributes().value(QLatin1String(name)).toString();
}

// Rounds to the nearest 1/100 mm: 88.9 mm becomes 8890.
int hundredths(double mm) { return int(std::lround(mm * 100)); }

// A database text on one line of a layout file: line breaks and other control characters
// would split the block.
QString oneLine(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    // simplified() trims the text and collapses the runs of spaces left by the replaced
    // characters.
    return out.simplified();
}

// Polish plural of a count: one, two to four (not 12..14), many.
QString plural(int n, const char *one, const char *few, const char *many)
{
    if (n == 1)
        return QString::fromUtf8(one);
    const int tens = n % 100, units = n % 10;
    // Counts ending in 2..4 take the "few" form except 12..14: 22 gives few, while 12 and 5 give
    // many.
    if (units >= 2 && units <= 4 && (tens < 12 || tens > 14))
        return QString::fromUtf8(few);
    return QString::fromUtf8(many);
}

// 1/100 mm as millimetres with a decimal comma and no trailing zeros: 8890 -> "88,9".
QString mmText(int value)
{
    // The 'f' format always writes '.', so the replace below reliably yields a decimal comma: 8500
    // -> "85.00" -> "85." -> "85".
    QString t = QString::number(value / 100.0, 'f', 2);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString gapText(int columnGap, int rowGap)
{
    // Pitches in whole points leave gaps of a few hundredths that nobody would call a gap.
    const bool cols = columnGap >= kOverlapTolerance, rows = rowGap >= kOverlapTolerance;
    if (cols && rows && columnGap == rowGap)
        return QStringLiteral("odstępy %1 mm").arg(mmText(columnGap));
    if (cols && rows)
        return QStringLiteral("odstępy: między kolumnami %1 mm, między rzędami %2 mm").arg(mmText(columnGap), mmText(rowGap));
    if (cols)
        return QStringLiteral("odstęp między kolumnami %1 mm").arg(mmText(columnGap));
    if (rows)
        return QStringLiteral("odstęp między rzędami %1 mm").arg(mmText(rowGap));
    return QStringLiteral("bez odstępów");
}

// Case-insensitive order in which digit runs compare by their value: "8371" before "25371".
int naturalCompare(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Digit runs compare by value: leading zeros are dropped, a shorter run is smaller, and
        // runs of equal length compare digit by digit, so "8371" < "25371" and "007" ties with
        // "7".
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            QStringView da = QStringView(a).mid(i, ei - i), db = QStringView(b).mid(j, ej - j);
            while (da.size() > 1 && da.front() == QLatin1Char('0'))
                da = da.mid(1);
            while (db.size() > 1 && db.front() == QLatin1Char('0'))
                db = db.mid(1);
            if (da.size() != db.size())
                return da.size() < db.size() ? -1 : 1;
            if (const int c = da.compare(db); c != 0)
                return c;
            i = ei;
            j = ej;
            continue;
        }
        // Other characters compare after case folding.
        const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // When one name is a prefix of the other, the shorter sorts first.
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Names that tie under these rules, such as "Ab7" and "aB07", still get an order from a plain
    // comparison; only identical strings compare equal.
    return a.compare(b);
}

// The words of a name, lower case, split at everything that is not a letter or digit.
QSet<QString> words(const QString &text)
{
    QSet<QString> out;
    QString w;
    // The appended space flushes the last word into the set.
    for (const QChar c : text + QLatin1Char(' ')) {
        if (c.isLetterOrNumber()) {
            w += c.toLower();
        } else if (!w.isEmpty()) {
            out.insert(w);
            w.clear();
        }
    }
    return out;
}

bool namedBy(const QSet<QString> &listed, const ImportedStock &s)
{
    const QSet<QString> brand = words(s.brand), part = words(s.part);
    // A name covers a stock when every word of its brand and part is among the name's words; a
    // part without words never matches, while an empty brand adds no condition.
    return !part.isEmpty() && listed.contains(brand) && listed.contains(part);
}

void readLength(const QXmlStreamReader &r, const char *name, double *mm, StockTemplate &t)
{
    const QString text = attr(r, name);
    // A length that fails to parse keeps its previous value, and only the template's first bad
    // value is recorded.
    if (!parseStockLength(text, mm) && t.problem.isEmpty())
        t.problem = QStringLiteral("%1=\"%2\" is not a length").arg(QLatin1String(name), text);
}

void readCount(const QXmlStreamReader &r, const char *name, int *count, StockTemplate &t)
{
    const QString text = attr(r, name);
    bool ok = false;
    *count = text.trimmed().toInt(&ok);
    // An out-of-range count is still stored in the grid; only the note in problem keeps the
    // product out later.
    if ((!ok || *count < 1 || *count > kMaxCount) && t.problem.isEmpty())
        t.problem = QStringLiteral("%1=\"%2\" is not a count of labels").arg(QLatin1String(name), text);
}
}  // namespace

bool parseStockLength(const QString &text, double *mm)
{
    const QString t = text.trimmed();
    qsizetype unitAt = t.size();
    // Trailing letters form the unit: "0.75in" splits into "0.75" and "in"; no letters means
    // points, so "36" is 36 * 25.4 / 72 = 12.7 mm.
    while (unitAt > 0 && t[unitAt - 1].isLetter())
        --unitAt;
    const QString unit = t.mid(unitAt);
    double factor;
    if (unit.isEmpty() || unit == QLatin1String("pt"))
        factor = 25.4 / 72;
    else if (unit == QLatin1String("mm"))
        factor = 1;
    else if (unit == QLatin1String("cm"))
        factor = 10;
    else if (unit == QLatin1String("in"))
        factor = 25.4;
    else if (unit == QLatin1String("pc"))
        factor = 25.4 / 6;
    else
        return false;
    bool ok = false;
    const double v = t.left(unitAt).trimmed().toDouble(&ok) * factor;
    // NaN, infinities and lengths beyond kMaxLengthMm are refused, and mm stays untouched on every
    // failure.
    if (!ok || !std::isfinite(v) || std::fabs(v) > kMaxLengthMm)
        return false;
    *mm = v;
    return true;
}

QList<StockTemplate> readStockTemplates(const QByteArray &xml, const QString &source)
{
    QList<StockTemplate> out;
    QXmlStreamReader r(xml);
    int depth = 0;
    int templateDepth = -1;  // depth of the open <Template>, -1 outside one
    int labelDepth = -1;     // depth of its first label element while that is open
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // Depth is compared before it is decremented, so the closing tag of the template or
            // label element itself ends its scope.
            if (depth == templateDepth)
                templateDepth = -1;
            if (depth == labelDepth)
                labelDepth = -1;
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QStringView name = r.name();
        if (name == QLatin1String("Template")) {
            StockTemplate t;
            t.brand = attr(r, "brand");
            t.part = attr(r, "part");
            t.equiv = attr(r, "equiv");
            t.paper = attr(r, "size");
            t.source = QStringLiteral("%1:%2").arg(source).arg(r.lineNumber());
            // The template is appended before its children are read; the branches below update it
            // through out.last().
            out.append(t);
            templateDepth = depth;
            labelDepth = -1;
        } else if (templateDepth >= 0 && depth == templateDepth + 1 && name.startsWith(QLatin1String("Label-"))) {
            StockTemplate &t = out.last();
            // Every label element is counted, but geometry is read only when the first one is a
            // rectangle; a template whose first label has another shape keeps rectangle false.
            if (++t.labelShapes == 1 && name == QLatin1String("Label-rectangle")) {
                t.rectangle = true;
                labelDepth = depth;
                readLength(r, "width", &t.width, t);
                readLength(r, "height", &t.height, t);
            }
        } else if (labelDepth >= 0 && depth == labelDepth + 1 && name == QLatin1String("Layout")) {
            StockTemplate &t = out.last();
            StockGrid g;
            readCount(r, "nx", &g.nx, t);
            readCount(r, "ny", &g.ny, t);
            readLength(r, "x0", &g.x0, t);
            readLength(r, "y0", &g.y0, t);
            // A single column or row needs no pitch.
            if (g.nx > 1)
                readLength(r, "dx", &g.dx, t);
            if (g.ny > 1)
                readLength(r, "dy", &g.dy, t);
            t.grids.append(g);
        }
    }
    // An XML error ends the loop, and the whole read then fails instead of returning the templates
    // read so far.
    if (r.hasError())
        throw LayoutError(QStringLiteral("%1:%2: %3").arg(source).arg(r.lineNumber()).arg(r.errorString()));
    return out;
}

QString stockFormatOf(int cardWidth, int cardHeight, QSize *nominal)
{
    struct Size {
        int width, height;
        const char *format;
    };
    // 3.5 x 2 in is the US card of the 90 x 50 format; 85 x 55 mm cards take 85 x 54 designs.
    static constexpr Size kSizes[] = {
        {8890, 5080, "90 x 50"}, {9000, 5000, "90 x 50"}, {8500, 5400, "85 x 54"}, {8500, 5500, "85 x 54"}};
    for (const Size &s : kSizes)
        if (std::abs(cardWidth - s.width) <= kSizeTolerance && std::abs(cardHeight - s.height) <= kSizeTolerance) {
            if (nominal)
                *nominal = QSize(s.width, s.height);
            return QLatin1String(s.format);
        }
    return {};
}

StockImport importStocks(const QList<StockTemplate> &templates, const QString &format)
{
    StockImport result;
    QHash<QString, const StockTemplate *> byPart;
    // Brand and part are joined with a control character, so the key keeps the two fields apart.
    auto key = [](const QString &brand, const QString &part) { return brand + QChar(0x1f) + part; };
    for (const StockTemplate &t : templates)
        if (!byPart.contains(key(t.brand, t.part)))
            byPart.insert(key(t.brand, t.part), &t);  // the first of a part listed twice
    // Keys of products already imported, so later duplicates are dropped.
    QSet<QString> taken;

    for (const StockTemplate &t : templates) {
        const QString label = oneLine(t.brand + QLatin1Char(' ') + t.part) + QStringLiteral(" (") + t.source + QLatin1Char(')');
        auto skip = [&](const QString &why) { result.skipped << label + QStringLiteral(": ") + why; };

        // The product whose sheet this is, following equivalents.
        const StockTemplate *base = &t;
        int steps = 0;
        // Equivalents are looked up within the same brand only. At most kMaxEquivSteps links are
        // followed; a cycle or an over-long chain leaves base with a non-empty equiv, which is
        // caught below.
        while (base && !base->equiv.isEmpty() && steps++ < kMaxEquivSteps) {
            const auto it = byPart.constFind(key(t.brand, base->equiv));
            base = it == byPart.constEnd() ? nullptr : *it;
        }
        if (!base) {
            skip(QStringLiteral("copies a product the database does not hold"));
            continue;
        }
        if (!base->equiv.isEmpty()) {
            skip(QStringLiteral("its equivalents never reach a product with a sheet"));
            continue;
        }
        if (!base->rectangle)
            continue;  // round, elliptic or CD labels are no card stock
        // Sizes given in whole points miss the card by a hair (240.9 pt for 85 mm): the card is
        // the nominal one, while the grid keeps the database's positions.
        QSize card;
        // card receives the nominal size, which becomes the layout's card size, while the grid
        // keeps the database's positions.
        const QString fmt = stockFormatOf(hundredths(base->width), hundredths(base->height), &card);
        const int width = card.width(), height = card.height();
        if (fmt.isEmpty()) {
            // A size that matches a format only when turned is reported, for the requested format;
            // any other size is not card stock and is passed over silently.
            const QString upright = stockFormatOf(hundredths(base->height), hundredths(base->width));
            if (!upright.isEmpty() && (format.isEmpty() || upright == format))
                skip(QStringLiteral("the cards stand upright on the sheet"));
            continue;
        }
        // Products of the other format are passed over without a message.
        if (!format.isEmpty() && fmt != format)
            continue;
        // Problems are reported only for products already known to be card-sized; a template whose
        // size could not be read fails the format test above and is never reported.
        if (!base->problem.isEmpty()) {
            skip(base->problem);
            continue;
        }
        // Brand and part are those of the product itself, which may differ from the one whose
        // sheet it copies.
        if (t.brand.trimmed().isEmpty() || t.part.trimmed().isEmpty()) {
            skip(QStringLiteral("no brand or part number"));
            continue;
        }
        // Duplicates are judged on the product itself; the later copy is reported.
        if (taken.contains(key(t.brand, t.part))) {
            skip(QStringLiteral("listed twice; the first is kept"));
            continue;
        }
        // The database's "US-Letter" becomes the layout file's "Letter".
        QString paper;
        if (base->paper == QLatin1String("A4"))
            paper = QStringLiteral("A4");
        else if (base->paper == QLatin1String("US-Letter"))
            paper = QStringLiteral("Letter");
        else {
            skip(QStringLiteral("paper \"%1\" is not an A4 or Letter sheet").arg(oneLine(base->paper)));
            continue;
        }
        // Both no grid and several grids are refused, since a layout holds exactly one grid.
        if (base->grids.size() != 1) {
            skip(QStringLiteral("%1 grids of cards on one sheet").arg(base->grids.size()));
            continue;
        }
        const StockGrid &g = base->grids.front();

        ImportedStock s;
        s.brand = oneLine(t.brand);
        s.part = oneLine(t.part);
        if (base != &t)
            s.sheetOf = oneLine(base->part);
        s.format = fmt;
        SheetLayout &l = s.layout;
        l.cardWidth = width;
        l.cardHeight = height;
        l.columns = g.nx;
        l.rows = g.ny;
        l.leftMargin = hundredths(g.x0);
        l.topMargin = hundredths(g.y0);
        // The gap is pitch minus card: dx 95 mm with a 90 mm card gives 9500 - 9000 = 500. The
        // card is nominal but the pitch comes from the database, so a slightly negative gap can
        // occur and is allowed down to -kOverlapTolerance. A single column needs no pitch and gets
        // gap 0.
        l.columnGap = g.nx > 1 ? hundredths(g.dx) - width : 0;
        l.rowGap = g.ny > 1 ? hundredths(g.dy) - height : 0;
        l.paper = paper;
        // Imported layouts are always portrait.
        l.orientation = QStringLiteral("0");
        if (l.columnGap < -kOverlapTolerance || l.rowGap < -kOverlapTolerance) {
            skip(QStringLiteral("the cards overlap"));
            continue;
        }
        // The fit test uses the database's x0 and y0 as margins together with the nominal card
        // size.
        if (!cardsFitPaper(l)) {
            skip(QStringLiteral("cards lie off the paper"));
            continue;
        }
        const int count = l.columns * l.rows;
        // A 2 x 5 sheet gives a name like "Avery 5371 (10 kart, Letter)", since 10 takes the
        // "many" form.
        l.name = QStringLiteral("%1 %2 (%3 %4, %5)").arg(s.brand, s.part).arg(count).arg(plural(count, "karta", "karty", "kart"), paper);
        l.note2 = QStringLiteral("%1 %2 %3 x %4 mm, %5 x %6, %7")
                      .arg(count)
                      .arg(plural(count, "wizytówka", "wizytówki", "wizytówek"), mmText(width), mmText(height))
                      .arg(l.columns)
                      .arg(l.rows)
                      .arg(gapText(l.columnGap, l.rowGap));
        l.note1 = QStringLiteral("Marka: %1, numer: %2").arg(s.brand, s.part);
        if (!s.sheetOf.isEmpty())
            l.note1 += QStringLiteral(", ten sam arkusz co %1 %2").arg(s.brand, s.sheetOf);
        l.note1 += QStringLiteral(". Wymiary z bazy etykiet gLabels.");
        // A product is marked taken only once it is imported, so a skipped first copy lets a later
        // copy through.
        taken.insert(key(t.brand, t.part));
        result.stocks.append(s);
    }
    // Sorted by brand, then by part, each in natural order.
    std::stable_sort(result.stocks.begin(), result.stocks.end(), [](const ImportedStock &a, const ImportedStock &b) {
        if (const int c = naturalCompare(a.brand, b.brand); c != 0)
            return c < 0;
        return naturalCompare(a.part, b.part) < 0;
    });
    return result;
}

QList<QByteArray> stockBlockLines(const ImportedStock &stock, int number)
{
    const SheetLayout &l = stock.layout;
    auto line = [](const char *key, const QString &value) { return QByteArray(key) + '=' + toCp1250(value); };
    auto num = [](const char *key, int value) { return QByteArray(key) + '=' + QByteArray::number(value); };
    // The header line "[n]=..." sits at offset 0, which LayoutFile never reads; the other 13 keys
    // follow the offsets LayoutFile reads: Name at 1, the eight numbers at 2..9, then Paper,
    // Orientation, Note1 and Note2 at 10..13.
    return {
        QByteArray("[") + QByteArray::number(number) + "]=" + toCp1250(QStringLiteral("Wizytówki %1 mm").arg(stock.format)),
        line("Name", l.name),
        num("CardWidth", l.cardWidth),
        num("CardHeight", l.cardHeight),
        num("Rows", l.rows),
        num("Columns", l.columns),
        num("TopMargin", l.topMargin),
        num("LeftMargin", l.leftMargin),
        num("ColumnGap", l.columnGap),
        num("RowGap", l.rowGap),
        line("Paper", l.paper),
        line("Orientation", l.orientation),
        line("Note1", l.note1),
        line("Note2", l.note2),
    };
}

QByteArray appendStocks(const LayoutFile &existing, const QList<ImportedStock> &stocks, QList<ImportedStock> *added)
{
    const int listed = existing.layoutCount();
    const QList<QByteArray> &lines = existing.lines();
    // Only the listed blocks are copied here; the lines after the last of them are held back as
    // the tail, so new blocks go before them.
    QList<QByteArray> out = lines.mid(0, qsizetype(listed) * LayoutFile::kBlockLines);
    QList<QSet<QString>> names;
    for (int k = 0; k < listed; ++k)
        names << words(existing.value(k * LayoutFile::kBlockLines + 1));

    int number = listed;
    for (const ImportedStock &s : stocks) {
        if (std::any_of(names.cbegin(), names.cend(), [&](const QSet<QString> &n) { return namedBy(n, s); }))
            continue;
        // Numbering continues after the listed blocks: with 3 listed, the first new block is [4].
        out += stockBlockLines(s, ++number);
        // The new name joins the list, so a later stock whose words it already holds is not
        // appended.
        names << words(s.layout.name);
        if (added)
            added->append(s);
    }
    QList<QByteArray> tail = lines.mid(qsizetype(listed) * LayoutFile::kBlockLines);
    // A block is listed only when a line follows it.
    if (tail.isEmpty())
        tail << QByteArray("[koniec]=");
    out += tail;
    // An empty file gets a final break; any other file keeps the ending it had.
    return joinLinesCrLf(out, lines.isEmpty() || existing.endsWithBreak());
}
}  // namespace tessaly
