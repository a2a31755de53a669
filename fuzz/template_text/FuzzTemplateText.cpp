#include "templates/format/CompFileIo.h"
#include "templates/format/StreamBinary.h"
#include "templates/format/StreamText.h"

#include <QtGlobal>

#include <cstdlib>

// Picture decoders complain about every broken picture; that is expected here.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

// Whatever the text reader accepts must survive the writers: text and binary forms read back
// to the same tree. A tree that makes a card must give the same file after a second round.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    tessaly::StreamObject tree;
    try {
        tree = tessaly::readObjectText(bytes);
    } catch (const tessaly::StreamError &) {
        return 0;
    }
    QByteArray text;
    try {
        text = tessaly::writeObjectText(tree);
    } catch (const tessaly::StreamError &) {
        return 0;  // a float without a decimal spelling
    }
    if (!(tessaly::readObjectText(text) == tree))
        std::abort();
    try {
        if (!(tessaly::readObjectBinary(tessaly::writeObjectBinary(tree)) == tree))
            std::abort();
    } catch (const tessaly::StreamError &) {
        // Names over 255 bytes or a null inside a list have no binary form.
    }

    tessaly::Card card;
    tessaly::loadCardFromBytes(card, bytes);  // a partial card is saved all the same
    const QByteArray saved = tessaly::saveCardToBytes(card);
    tessaly::Card again;
    if (!tessaly::loadCardFromBytes(again, saved) || tessaly::saveCardToBytes(again) != saved)
        std::abort();
    return 0;
}
