/*
 * Turns the card stocks described by a directory of XML files into layout blocks. Every *.xml file
 * is parsed in name order, and importStocks keeps the stocks of the chosen format while listing
 * the skipped ones on standard error. Without --into the blocks go to standard output as a new
 * layout file. With --into they are appended to that file, which must not hold cards of another
 * format.
 */
#include "BatchCommand.h"

#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "printing/layout/StockImport.h"

#include <QDir>
#include <QFile>
#include <cstdio>

using namespace tessaly;

namespace {
// Returns true when the option is absent (value untouched) or has been taken along with its value.
// It returns false, with the error printed, when the option is the last argument.
bool takeTextOption(QStringList &args, const QString &name, QString *value)
{
    const int i = args.indexOf(name);
    if (i < 0)
        return true;
    if (i + 1 >= args.size()) {
        batchError(QStringLiteral("%1 needs a value").arg(name));
        return false;
    }
    *value = args[i + 1];
    args.remove(i, 2);
    return true;
}

int run(const QStringList &argsIn)
{
    QStringList args = argsIn;
    QString format, into;
    if (!takeTextOption(args, QStringLiteral("--format"), &format) || !takeTextOption(args, QStringLiteral("--into"), &into))
        return 2;
    // --format accepts only "90 x 50" or "85 x 54". --into is refused without --format, because
    // the format check below compares against it.
    if (args.size() != 1 || (!format.isEmpty() && format != QLatin1String("90 x 50") && format != QLatin1String("85 x 54"))
        || (!into.isEmpty() && format.isEmpty())) {
        batchError(QStringLiteral("usage: stocks-import DIR [--format \"90 x 50\"|\"85 x 54\"] [--into LAYOUTFILE] "
                                  "(--into needs --format)"));
        return 2;
    }
    const QDir dir(args[0]);
    // Sorting by name fixes the order in which templates are read, and so the order of the stocks.
    const QStringList files = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    if (!dir.exists() || files.isEmpty()) {
        batchError(QStringLiteral("no XML files in %1").arg(args[0]));
        return 1;
    }
    try {
        QList<StockTemplate> templates;
        for (const QString &name : files)
            templates += readStockTemplates(readWholeFile(dir.filePath(name)), name);
        const StockImport imported = importStocks(templates, format);
        for (const QString &s : imported.skipped)
            std::fprintf(stderr, "skipped %s\n", s.toLocal8Bit().constData());

        if (into.isEmpty()) {
            // With no target file the stocks are appended to an empty LayoutFile. The stock count
            // goes to standard error so that standard output holds only the file's bytes.
            const QByteArray bytes = appendStocks(LayoutFile(), imported.stocks);
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
            std::fprintf(stderr, "%d stocks\n", int(imported.stocks.size()));
            return 0;
        }
        // The layout file is the user's: its blocks stay as they are, and it is replaced whole.
        const LayoutFile existing = QFile::exists(into) ? LayoutFile::load(into) : LayoutFile();
        // Cards of the other format would print at the wrong size.
        for (int i = 0; i < existing.layoutCount(); ++i) {
            // A block whose size stockFormatOf does not recognise gives an empty string and does
            // not stop the import.
            const SheetLayout l = existing.layout(i);
            const QString other = stockFormatOf(l.cardWidth, l.cardHeight);
            if (!other.isEmpty() && other != format) {
                batchError(QStringLiteral("%1 holds %2 cards (\"%3\"), not %4").arg(into, other, l.name, format));
                return 1;
            }
        }
        QList<ImportedStock> added;
        // The count of added stocks is taken from what appendStocks reports, which may be smaller
        // than the number found.
        const QByteArray bytes = appendStocks(existing, imported.stocks, &added);
        writeFileAtomic(into, bytes);
        std::fprintf(stderr, "%d stocks found, %d added to %s\n", int(imported.stocks.size()), int(added.size()),
                     into.toLocal8Bit().constData());
        return 0;
    } catch (const LayoutError &e) {
        batchError(e.text());
    } catch (const IoError &e) {
        batchError(e.text());
    }
    // Reached only after a LayoutError or IoError has been printed.
    return 1;
}
}  // namespace

static BatchCommandRegistration reg(
    QStringLiteral("stocks-import"),
    {QStringLiteral("stocks-import DIR [--format F] [--into FILE]   card stocks of a label database as layout blocks"),
     run});
