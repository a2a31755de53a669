#pragma once
#include "printing/layout/SheetLayout.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tessaly {
// The lines of a layout file exactly as read: blocks of 14 "key=value" lines, one block per
// layout. Only the values are ever interpreted or rewritten, so keys, the first line of each
// block and anything after the last block survive a save byte for byte.
class LayoutFile {
public:
    static constexpr int kBlockLines = 14;

    LayoutFile() = default;
    // Any bytes are accepted: CR, LF and CR LF end lines, text is Windows-1250.
    static LayoutFile fromBytes(const QByteArray &bytes);
    // Every line ends in CR LF; the file ends in a line break exactly when the one read did.
    QByteArray toBytes() const;

    // Throw IoError carrying the "Cannot open/create file" message with the path.
    static LayoutFile load(const QString &path);
    void save(const QString &path) const;

    int lineCount() const { return int(lines_.size()); }
    const QList<QByteArray> &lines() const { return lines_; }
    bool endsWithBreak() const { return finalBreak_; }
    // Block k is listed only while 14k < lines - 14: at least one line must follow a block.
    int layoutCount() const;
    QStringList names() const;

    // Everything after the first "=" of a line (the whole line when it has none).
    QString value(int line) const;
    // Rewrites the value of a line, keeping its key.
    void setValue(int line, const QString &value);

    // The layout at a list index in file units (1/100 mm). Nothing is half-read: a malformed
    // number or an index without a block throws LayoutError.
    SheetLayout layout(int index) const;
    // Stores margins given in screen pixels into a block, in 1/100 mm; a margin not given keeps
    // its line as it is.
    void setMargins(int index, std::optional<int> topPixels, std::optional<int> leftPixels);

private:
    void checkIndex(int index) const;

    QList<QByteArray> lines_;
    bool finalBreak_ = false;
};
}  // namespace tessaly
