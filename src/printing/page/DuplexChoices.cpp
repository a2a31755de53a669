/*
 * Keeps per-stock duplex choices as raw byte lines, read and written whole through the line-file
 * helpers. get scans every line and lets the last matching key win; set drops every line with that
 * key and appends one fresh line, so unrelated or unparsed lines survive a save unchanged.
 */
#include "printing/page/DuplexChoices.h"

#include "platform/core/Cp1250.h"
#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "platform/core/LineFile.h"

#include <QDir>
#include <QFile>

namespace tessaly {
namespace {
constexpr char kLong[] = "long", kShort[] = "short";

// The key of a line: everything before its last "=" (a stock's name may hold one).
QByteArray lineKey(const QByteArray &line)
{
    // Splitting at the last '=' lets a key contain '=', but a value cannot.
    const qsizetype eq = line.lastIndexOf('=');
    return eq < 0 ? QByteArray() : line.left(eq);
}
}  // namespace

QString DuplexChoices::pathIn(const QString &programDir) { return QDir(programDir).filePath(fileName()); }

DuplexChoices DuplexChoices::fromBytes(const QByteArray &bytes)
{
    DuplexChoices c;
    c.lines_ = splitLines(bytes);
    return c;
}

QByteArray DuplexChoices::toBytes() const { return joinLinesCrLf(lines_); }

DuplexChoices DuplexChoices::load(const QString &path)
{
    try {
        // Any IoError while reading yields empty choices, so every stock falls back to the long
        // edge.
        return QFile::exists(path) ? fromBytes(readWholeFile(path)) : DuplexChoices();
    } catch (const IoError &) {
        return {};
    }
}

void DuplexChoices::save(const QString &path) const { writeFileAtomic(path, toBytes()); }

QByteArray DuplexChoices::keyOf(const QString &layoutFile, const QString &layoutName)
{
    // Line breaks would split the line; the rest of a name is kept as it is.
    QString name = layoutName;
    name.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return toCp1250(layoutFile + QLatin1Char('|') + name);
}

DuplexFlip DuplexChoices::get(const QString &layoutFile, const QString &layoutName) const
{
    const QByteArray key = keyOf(layoutFile, layoutName);
    DuplexFlip flip = DuplexFlip::LongEdge;
    for (const QByteArray &line : lines_)
        if (lineKey(line) == key)
            flip = line.mid(key.size() + 1).trimmed() == kShort ? DuplexFlip::ShortEdge : DuplexFlip::LongEdge;
    return flip;
}

void DuplexChoices::set(const QString &layoutFile, const QString &layoutName, DuplexFlip flip)
{
    const QByteArray key = keyOf(layoutFile, layoutName);
    const QByteArray line = key + '=' + (flip == DuplexFlip::ShortEdge ? kShort : kLong);
    // This also removes duplicates, so after set the key has exactly one line, at the end.
    lines_.removeIf([&key](const QByteArray &l) { return lineKey(l) == key; });
    lines_.append(line);
}
}  // namespace tessaly
