/*
 * Prints the sheet layouts for each card format as a text table. layouts() takes --format and
 * --dir, then calls listFormat for each matching entry of kFormats. listFormat loads the layout
 * file named for that format's canvas width from the chosen folder and turns each layout into a
 * row of name, card size, paper and grid. It then prints the rows with columns padded to their
 * widest cell. A file that cannot be loaded, or a layout that cannot be read, is reported, makes
 * the exit code 1, and does not stop the rest of the listing.
 */
#include "BatchCommand.h"

#include "designer/model/Card.h"
#include "platform/core/IoError.h"
#include "printing/layout/LayoutFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <cstdio>

using namespace tessaly;

namespace {
struct Format {
    const char *name;
    QSize canvas;
};
// The names are compared exactly with the --format value, spaces included.
const Format kFormats[] = {{"90 x 50", kCard90x50}, {"85 x 54", kCard85x54}};

// 1/100 mm as millimetres, with decimals only where there are some: 9000 "90", 5080 "50.8".
QString millimetres(int hundredths)
{
    // Formats with two decimals, then strips trailing zeros and any dot left bare. 5080 gives
    // "50.80" and then "50.8". 9000 gives "90.00" and then "90".
    return QString::number(hundredths / 100.0, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

QString paperText(const SheetLayout &raw)
{
    // Only the string "1" counts as landscape. Any other orientation value prints as portrait.
    return QStringLiteral("%1 %2").arg(raw.paper, raw.orientation == QLatin1String("1") ? QStringLiteral("landscape")
                                                                                         : QStringLiteral("portrait"));
}

void printRow(const QStringList &cells, const QList<int> &widths)
{
    QString line = QStringLiteral("  ");
    for (int i = 0; i < cells.size(); ++i)
        line += i + 1 < cells.size() ? cells[i].leftJustified(widths[i] + 2) : cells[i];
    std::printf("%s\n", line.toLocal8Bit().constData());
}

// Lists one format's layout file; false when it could not be read whole.
bool listFormat(const Format &format, const QString &dir)
{
    // The layout file is chosen by the canvas width alone, through layoutFileNameForCanvas.
    const QString file = QDir(dir).filePath(layoutFileNameForCanvas(format.canvas.width()));
    LayoutFile layouts;
    try {
        layouts = LayoutFile::load(file);
    } catch (const IoError &e) {
        batchError(QStringLiteral("%1: %2").arg(file, e.text()));
        return false;
    }
    bool whole = true;
    // The header is the first row, so column widths allow for it.
    QList<QStringList> rows{{QStringLiteral("NAME (--layout)"), QStringLiteral("CARD"), QStringLiteral("PAPER"),
                             QStringLiteral("COLUMNS x ROWS")}};
    const QStringList names = layouts.names();
    for (int i = 0; i < names.size(); ++i) {
        try {
            const SheetLayout raw = layouts.layout(i);
            rows.append({raw.name, QStringLiteral("%1 x %2 mm").arg(millimetres(raw.cardWidth), millimetres(raw.cardHeight)),
                         paperText(raw), QStringLiteral("%1 x %2").arg(raw.columns).arg(raw.rows)});
        } catch (const LayoutError &e) {
            batchError(QStringLiteral("%1: '%2': %3").arg(file, names[i], e.text()));
            whole = false;
        }
    }
    // Widths are the longest cell of each of the four columns across the header and all rows.
    QList<int> widths(4, 0);
    for (const QStringList &row : rows)
        for (int c = 0; c < 4; ++c)
            widths[c] = std::max(widths[c], int(row[c].size()));
    std::printf("%s (%s)\n", format.name, qPrintable(QDir::toNativeSeparators(file)));
    for (const QStringList &row : rows)
        printRow(row, widths);
    return whole;
}

int layouts(const QStringList &argsIn)
{
    QStringList args = argsIn;
    QString values[2];
    const char *options[2] = {"--format", "--dir"};
    // Each option is taken once, at its first occurrence. A repeated option stays in args and
    // triggers the "takes no file names" error.
    for (int n = 0; n < 2; ++n) {
        const int at = int(args.indexOf(QLatin1String(options[n])));
        if (at < 0)
            continue;
        if (at + 1 >= args.size()) {
            batchError(QStringLiteral("%1 needs a value").arg(QLatin1String(options[n])));
            return 2;
        }
        values[n] = args[at + 1];
        args.remove(at, 2);
    }
    const QString &format = values[0];
    // Without --dir, layout files are looked for next to the program.
    const QString dir = values[1].isNull() ? QCoreApplication::applicationDirPath() : values[1];
    if (!args.isEmpty()) {
        batchError(QStringLiteral("layouts takes no file names: %1").arg(args.join(QLatin1Char(' '))));
        return 2;
    }
    bool whole = true;
    int listed = 0;
    for (const Format &f : kFormats) {
        if (!format.isNull() && format != QLatin1String(f.name))
            continue;
        // A blank line separates the two formats when both are listed.
        if (listed++ > 0)
            std::printf("\n");
        // listFormat is called before whole is tested, so the second format is still listed after
        // the first one fails.
        whole = listFormat(f, dir) && whole;
    }
    // listed is 0 only when --format was given and matched neither name.
    const bool known = listed > 0;
    if (!known) {
        batchError(QStringLiteral("--format takes \"90 x 50\" or \"85 x 54\", not '%1'").arg(format));
        return 2;
    }
    return whole ? 0 : 1;
}
}  // namespace

// The sheet layouts the sheet and print commands take by --layout, with each stock's card,
// paper and grid, for one card format or both.
static BatchCommandRegistration reg(
    "layouts", {"layouts [--format \"90 x 50\"|\"85 x 54\"] [--dir PROGRAMDIR]   the layout names --layout takes, "
                "with each stock's card, paper and grid",
                layouts});
