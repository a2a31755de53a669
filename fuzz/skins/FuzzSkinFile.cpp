/*
 * Parses any bytes as a skin file and builds a palette only when parsing succeeds. It also checks
 * the same bytes, read as UTF-8, as an entry name.
 */
#include "platform/skins/SkinFile.h"

#include <QPalette>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    tessaly::SkinData skin;
    QString why;
    if (tessaly::parseSkinFile(bytes, &skin, &why))
        (void)skin.toPalette(QPalette());
    (void)tessaly::isPlainEntryName(QString::fromUtf8(bytes));
    return 0;
}
