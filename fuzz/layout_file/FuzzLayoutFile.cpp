// Reads arbitrary bytes as a layout file, selects every listed layout, rewrites margins and
// checks that writing and reading again keeps every line.
#include "printing/layout/LayoutFile.h"

#include <cstdint>
#include <cstdlib>

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    LayoutFile f = LayoutFile::fromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QStringList names = f.names();
    if (names.size() != f.layoutCount())
        abort();
    for (int i = 0; i < f.layoutCount(); ++i) {
        try {
            const SheetLayout px = toPixels(f.layout(i));
            (void)sheetPictureFor(px);
            (void)layoutDetails(f.layout(i));
            f.setMargins(i, px.topMargin, px.leftMargin);
        } catch (const LayoutError &) {
        }
    }
    try {
        f.layout(f.layoutCount());
        abort();  // an index past the list must be refused
    } catch (const LayoutError &) {
    }
    const LayoutFile again = LayoutFile::fromBytes(f.toBytes());
    if (again.lines() != f.lines() || again.toBytes() != f.toBytes())
        abort();
    return 0;
}
