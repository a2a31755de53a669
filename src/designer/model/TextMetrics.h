#pragma once
#include "designer/model/CardFont.h"

#include <QFont>
#include <QList>
#include <QSize>
#include <QString>

namespace tessaly {

// The layout of a caption, shared by measuring and drawing so the two always agree. Logical
// pixels at 96 dpi; the line height is the font's cell height (Windows ascent + descent),
// which is what a text box of one line measures (13 px for 8-point Tahoma). Tabs are expanded
// to stops eight average character widths apart; lines break at line breaks in the text and,
// with word wrap, at spaces before the wrap width. An empty caption lays out as one space.
struct TextLayout {
    struct Run {
        int x;  // from the start of the line
        QString text;
    };
    struct Line {
        int width = 0;
        QList<Run> runs;
    };

    QFont font;
    int ascent = 0;
    int lineHeight = 0;
    QList<Line> lines;

    QSize size() const;

    // showAccelChar: a single '&' is hidden (it marks an accelerator) and '&&' shows one.
    static TextLayout make(const QString &text, const CardFont &font, bool wordWrap, int wrapWidth,
                           bool showAccelChar);
};

QSize measureText(const QString &text, const CardFont &font, bool wordWrap, int wrapWidth, bool showAccelChar);

}  // namespace tessaly
