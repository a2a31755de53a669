#pragma once
#include "designer/model/CardFont.h"
#include "designer/model/TextMetrics.h"

#include <QString>

// Two texts that measure exactly `a` and `b` pixels wide in the font at one size, found by
// trying runs of one character over a range of sizes (the widths depend on the fonts installed).
// On success the font holds that size.
inline bool textsOfWidths(int a, int b, tessaly::CardFont *font, QString *ta, QString *tb)
{
    for (int size = 6; size <= 40; ++size) {
        tessaly::CardFont f = *font;
        f.setSize(size);
        QString foundA, foundB;
        for (QChar c : QStringLiteral("iljtfrIJ.,:;!|1")) {
            for (int n = 1; n <= 12; ++n) {
                const QString t(n, c);
                const int w = tessaly::measureText(t, f, false, 0, false).width();
                if (w == a && foundA.isEmpty())
                    foundA = t;
                if (w == b && foundB.isEmpty())
                    foundB = t;
            }
        }
        if (!foundA.isEmpty() && !foundB.isEmpty()) {
            *font = f;
            *ta = foundA;
            *tb = foundB;
            return true;
        }
    }
    return false;
}
