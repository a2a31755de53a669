/*
 * Splits 8-bit text into lines at CR, LF or CR LF, and joins lines back together with CR LF. It
 * also reports whether the bytes ended in a line break.
 */
#include "platform/core/LineFile.h"

namespace tessaly {
QList<QByteArray> splitLines(const QByteArray &bytes, bool *endsWithBreak)
{
    QList<QByteArray> lines;
    const char *p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    bool brk = false;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == '\r' || p[i] == '\n') {
            lines.append(QByteArray(p + start, i - start));
            // CR followed by LF is one break, so "a\r\n" gives ["a"], while "a\r\r" gives ["a",
            // ""].
            if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')
                ++i;
            start = i + 1;
            brk = true;
        } else {
            brk = false;
        }
    }
    // Text after the last break becomes a final line. Empty input gives no lines, and
    // endsWithBreak is false.
    if (start < n)
        lines.append(QByteArray(p + start, n - start));
    if (endsWithBreak)
        *endsWithBreak = brk;
    return lines;
}

QByteArray joinLinesCrLf(const QList<QByteArray> &lines, bool finalBreak)
{
    QByteArray out;
    qsizetype total = 0;
    for (const QByteArray &l : lines)
        total += l.size() + 2;
    out.reserve(total);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (finalBreak || i + 1 < lines.size())
            out += "\r\n";
    }
    return out;
}
}  // namespace tessaly
