#pragma once
#include <QByteArray>
#include <QString>
#include <span>
#include <vector>

namespace tessaly {
// Reads a whole file; throws IoError.
QByteArray readWholeFile(const QString &path);
// Writes a file the user owns so that a failure never leaves it half-written: the bytes go to
// a temporary file beside it, are flushed to disk and renamed over the old file. Throws IoError;
// on failure the old file is untouched and the temporary file is removed.
void writeFileAtomic(const QString &path, const QByteArray &bytes);
// The same for a file made of several pieces of memory one after the other, written without
// first copying them together (a large picture's rows, say).
void writeFileAtomic(const QString &path, const std::vector<std::span<const char>> &pieces);
}
