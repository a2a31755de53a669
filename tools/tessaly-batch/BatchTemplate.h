#pragma once
#include "BatchCommand.h"

#include "designer/model/Card.h"
#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "templates/format/CompFileIo.h"

// Reads a template file (text or binary form) into the card for a batch command; on failure
// the error, naming the file, is printed and false returned.
inline bool loadTemplateForBatch(const QString &path, tessaly::Card &card)
{
    QByteArray bytes;
    try {
        bytes = tessaly::readWholeFile(path);
    } catch (const tessaly::IoError &e) {
        batchError(QStringLiteral("%1: %2").arg(path, e.text()));
        return false;
    }
    QString error;
    if (!tessaly::loadCardFromBytes(card, bytes, &error)) {
        batchError(QStringLiteral("%1: %2").arg(path, error));
        return false;
    }
    return true;
}
