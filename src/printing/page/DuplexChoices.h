#pragma once
#include "printing/page/Duplex.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tessaly {
// obracanie.opt: how the sheets of each stock are turned for two-sided cards, one line per
// stock, "<layout file>|<layout name>=long" or "=short" (Windows-1250, CR LF). The layout
// files keep their fixed blocks untouched; a stock without a line turns about the long edge.
// Any bytes are read: lines that are not understood are kept as they are.
class DuplexChoices {
public:
    static QString fileName() { return QStringLiteral("obracanie.opt"); }
    static QString pathIn(const QString &programDir);

    static DuplexChoices fromBytes(const QByteArray &bytes);
    QByteArray toBytes() const;
    // A missing or unreadable file reads as an empty one.
    static DuplexChoices load(const QString &path);
    // Through a temporary file and a rename. Throws IoError.
    void save(const QString &path) const;

    DuplexFlip get(const QString &layoutFile, const QString &layoutName) const;
    void set(const QString &layoutFile, const QString &layoutName, DuplexFlip flip);

private:
    static QByteArray keyOf(const QString &layoutFile, const QString &layoutName);
    QList<QByteArray> lines_;
};
}  // namespace tessaly
