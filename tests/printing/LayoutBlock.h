#pragma once
// One block of a layout file for the printing tests (lengths in 1/100 mm).
#include <QByteArray>
#include <QString>

namespace printfixture {
inline QByteArray layoutBlock(const char *name, int cardW, int cardH, int rows, int columns, int top, int left,
                              const char *paper, const char *orientation)
{
    return QStringLiteral("[1]=test\r\nName=%1\r\nCardWidth=%2\r\nCardHeight=%3\r\nRows=%4\r\nColumns=%5\r\n"
                          "TopMargin=%6\r\nLeftMargin=%7\r\nColumnGap=0\r\nRowGap=0\r\nPaper=%8\r\nOrientation=%9\r\n"
                          "Note1=\r\nNote2=\r\n")
        .arg(QLatin1String(name)).arg(cardW).arg(cardH).arg(rows).arg(columns).arg(top).arg(left)
        .arg(QLatin1String(paper), QLatin1String(orientation))
        .toLatin1();
}
}  // namespace printfixture
