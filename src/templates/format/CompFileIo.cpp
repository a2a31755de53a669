#include "templates/format/CompFileIo.h"

#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "templates/format/CardStreaming.h"
#include "templates/format/StreamBinary.h"
#include "templates/format/StreamText.h"

namespace tessaly {

QByteArray saveCardToBytes(const Card &card, bool binary, bool withName)
{
    const StreamObject tree = cardToTree(card, withName);
    return binary ? writeObjectBinary(tree) : writeObjectText(tree);
}

bool loadCardFromBytes(Card &card, const QByteArray &bytes, QString *error)
{
    StreamObject tree;
    try {
        // The whole file is parsed before the card is touched, so a syntax error changes nothing.
        tree = hasBinarySignature(bytes) ? readObjectBinary(bytes) : readObjectText(bytes);
    } catch (const StreamError &e) {
        if (error)
            *error = e.message();
        return false;
    }
    return treeToCard(tree, card, error);
}

bool SaveContainerToFile(const Card &card, const QString &fileName, bool binary, bool withName)
{
    try {
        writeFileAtomic(fileName, saveCardToBytes(card, binary, withName));
        return true;
    } catch (const IoError &) {
        return false;
    } catch (const StreamError &) {
        return false;
    }
}

bool LoadContainerFromFile(Card &card, const QString &fileName)
{
    QByteArray bytes;
    try {
        bytes = readWholeFile(fileName);
    } catch (const IoError &) {
        return false;
    }
    return loadCardFromBytes(card, bytes);
}

}  // namespace tessaly
