#pragma once
#include "BatchCommand.h"

#include "designer/model/Card.h"
#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "templates/format/CompFileIo.h"

#include <memory>

// Reads a template file (text or binary form) into the card for a batch command; on failure
// the error, naming the file, is printed and false returned. With `back`, a two-sided
// template's back is read too: *back is the back, or null for a one-sided template; a back
// that cannot be read is a failure like the front's, so no command drops it unnoticed.
inline bool loadTemplateForBatch(const QString &path, tessaly::Card &card,
                                 std::unique_ptr<tessaly::Card> *back = nullptr)
{
    QByteArray bytes;
    try {
        bytes = tessaly::readWholeFile(path);
    } catch (const tessaly::IoError &e) {
        batchError(QStringLiteral("%1: %2").arg(path, e.text()));
        return false;
    }
    QString error;
    if (!back) {
        if (!tessaly::loadCardFromBytes(card, bytes, &error)) {
            batchError(QStringLiteral("%1: %2").arg(path, error));
            return false;
        }
        return true;
    }
    tessaly::TemplateBack read;
    if (!tessaly::loadTwoSidedFromBytes(card, read, bytes, &error)) {
        batchError(QStringLiteral("%1: %2").arg(path, error));
        return false;
    }
    if (read.unreadable()) {
        batchError(QStringLiteral("%1: the back cannot be read: %2").arg(path, read.error));
        return false;
    }
    *back = std::move(read.card);
    return true;
}
