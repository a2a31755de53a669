// Reads arbitrary bytes as a label-stock database file, imports its card stocks and appends
// them to a layout file: every stock taken must fit its paper and read back as written.
#include "printing/layout/StockImport.h"

#include <cstdint>
#include <cstdlib>

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QList<StockTemplate> templates;
    try {
        templates = readStockTemplates(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
                                       QStringLiteral("fuzz.xml"));
    } catch (const LayoutError &) {
        return 0;
    }
    const StockImport im = importStocks(templates);
    for (const ImportedStock &s : im.stocks)
        if (!cardsFitPaper(s.layout) || stockFormatOf(s.layout.cardWidth, s.layout.cardHeight) != s.format)
            abort();
    QList<ImportedStock> added;
    const LayoutFile file = LayoutFile::fromBytes(appendStocks(LayoutFile(), im.stocks, &added));
    if (file.layoutCount() != added.size())
        abort();
    for (int i = 0; i < file.layoutCount(); ++i) {
        const SheetLayout back = file.layout(i);
        const SheetLayout &want = added[i].layout;
        // Texts may lose characters Windows-1250 cannot hold, numbers never.
        if (back.cardWidth != want.cardWidth || back.cardHeight != want.cardHeight || back.rows != want.rows
            || back.columns != want.columns || back.topMargin != want.topMargin || back.leftMargin != want.leftMargin
            || back.columnGap != want.columnGap || back.rowGap != want.rowGap || back.paper != want.paper)
            abort();
    }
    return 0;
}
