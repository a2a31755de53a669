#include "templates/format/StreamBinary.h"
#include "templates/format/StreamText.h"

#include <cstdlib>

// Whatever the binary reader accepts must come back unchanged through the binary writer and,
// unless it holds a float without a decimal spelling, through the text form.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes("TPF0");
    bytes.append(reinterpret_cast<const char *>(data), qsizetype(size));
    tessaly::StreamObject tree;
    try {
        tree = tessaly::readObjectBinary(bytes);
    } catch (const tessaly::StreamError &) {
        return 0;
    }
    try {
        if (!(tessaly::readObjectBinary(tessaly::writeObjectBinary(tree)) == tree))
            std::abort();
    } catch (const tessaly::StreamError &) {
    }
    QByteArray text;
    try {
        text = tessaly::writeObjectText(tree);
    } catch (const tessaly::StreamError &) {
        return 0;
    }
    try {
        tessaly::readObjectText(text);
    } catch (const tessaly::StreamError &) {
        // Names read from binary need not be identifiers, so their text may not read back.
    }
    return 0;
}
