// Reads arbitrary bytes as the file of the stocks' turns, looks a stock up, sets it and checks
// that the setting reads back and that writing and reading again is stable.
#include "printing/page/DuplexChoices.h"

#include <cstdint>
#include <cstdlib>

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    DuplexChoices c = DuplexChoices::fromBytes(bytes);
    // Any stock name, also one taken from the input.
    const QString name = QString::fromLatin1(bytes.left(40));
    (void)c.get(QStringLiteral("ust90x50.opt"), name);
    c.set(QStringLiteral("ust90x50.opt"), name, DuplexFlip::ShortEdge);
    if (c.get(QStringLiteral("ust90x50.opt"), name) != DuplexFlip::ShortEdge)
        abort();
    const QByteArray once = c.toBytes();
    if (DuplexChoices::fromBytes(once).toBytes() != once)
        abort();
    return 0;
}
