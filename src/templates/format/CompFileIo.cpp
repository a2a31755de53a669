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

namespace {

// The first root object of a template's bytes; *end gets the offset past it.
StreamObject readRoot(const QByteArray &bytes, qsizetype *end)
{
    return hasBinarySignature(bytes) ? readObjectBinary(bytes, end) : readObjectText(bytes, end);
}

// The bytes after the front's root object with the blanks before them dropped; empty when
// only blanks follow.
QByteArray backPartFrom(const QByteArray &bytes, qsizetype end)
{
    while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) <= 32)
        ++end;
    return bytes.mid(end);
}

}  // namespace

bool loadCardFromBytes(Card &card, const QByteArray &bytes, QString *error)
{
    StreamObject tree;
    try {
        // The whole file is parsed before the card is touched, so a syntax error changes nothing.
        tree = readRoot(bytes, nullptr);
    } catch (const StreamError &e) {
        if (error)
            *error = e.message();
        return false;
    }
    return treeToCard(tree, card, error);
}

QByteArray saveTwoSidedToBytes(const Card &front, const Card *back, bool binary)
{
    QByteArray bytes = saveCardToBytes(front, binary);
    if (back && back->count() > 0)
        bytes += saveCardToBytes(*back, binary);
    return bytes;
}

bool loadTwoSidedFromBytes(Card &front, TemplateBack &back, const QByteArray &bytes, QString *error)
{
    back = TemplateBack();
    StreamObject tree;
    qsizetype end = 0;
    try {
        tree = readRoot(bytes, &end);
    } catch (const StreamError &e) {
        if (error)
            *error = e.message();
        return false;
    }
    if (!treeToCard(tree, front, error))
        return false;
    const QByteArray rest = backPartFrom(bytes, end);
    if (rest.isEmpty())
        return true;
    auto card = std::make_unique<Card>(front.size());
    QString backError;
    if (loadCardFromBytes(*card, rest, &backError))
        back.card = std::move(card);
    else
        back.error = backError.isEmpty() ? QStringLiteral("?") : backError;
    return true;
}

bool hasBackPart(const QByteArray &bytes)
{
    if (!hasBinarySignature(bytes)) {
        // The writer indents every nested block, so only a second root starts a line with
        // "object" (or "TPF0"): without such a line the full parse is not needed.
        bool candidate = false;
        for (qsizetype i = bytes.indexOf('\n'); i >= 0 && !candidate; i = bytes.indexOf('\n', i + 1))
            candidate = bytes.mid(i + 1, 6).compare("object", Qt::CaseInsensitive) == 0
                        || bytes.mid(i + 1, 4) == "TPF0";
        if (!candidate)
            return false;
    }
    try {
        qsizetype end = 0;
        readRoot(bytes, &end);
        return !backPartFrom(bytes, end).isEmpty();
    } catch (const StreamError &) {
        return false;
    }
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
