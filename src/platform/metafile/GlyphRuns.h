#pragma once
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>
#include <QTextLayout>

namespace tessaly {
// The glyph runs Qt shapes a text into on one unbounded line: each run in the font that holds
// its glyphs (fallback fonts included), glyph 0 where no font has the character.
inline QList<QGlyphRun> lineGlyphRuns(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e6);
    layout.endLayout();
    return layout.glyphRuns();
}
}  // namespace tessaly
