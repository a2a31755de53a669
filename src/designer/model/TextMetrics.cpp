/*
 * Lays a caption out into lines of positioned runs and measures it. make() takes the cell ascent
 * and descent from the font's OS/2 table, falling back to Qt's metrics, hides accelerator
 * ampersands when asked, and splits the text at each line break. Each paragraph then becomes one
 * line, or is broken greedily at spaces when wrapping, and every line's pieces are placed with
 * tabs expanded to stops. size() and measureText() read the box off that finished layout, so
 * measuring and drawing share the same steps.
 */
#include "designer/model/TextMetrics.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <QRegularExpression>

#include <cmath>

namespace tessaly {
namespace {

quint16 be16(const QByteArray &t, int at)
{
    // Big-endian 16-bit read; a pair running past the table's end reads as 0 instead of out of
    // bounds.
    return at + 1 < t.size() ? quint16((uchar(t[at]) << 8) | uchar(t[at + 1])) : 0;
}

// Ascent and descent as Windows sizes a text cell: from the OS/2 table's winAscent and
// winDescent, rounded, so text boxes match what cards were designed with.
void cellMetrics(const QFont &font, int *ascent, int *descent)
{
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    const qreal upm = raw.unitsPerEm();
    // 78 bytes reach winAscent at offset 74 and winDescent at 76. Example: pixel size 11, 2048
    // units per em, winAscent 2049 gives 11 * 2049 / 2048 ≈ 11.005, rounded to 11.
    if (os2.size() >= 78 && upm > 0) {
        const qreal px = font.pixelSize();
        *ascent = int(std::lround(px * be16(os2, 74) / upm));
        *descent = int(std::lround(px * be16(os2, 76) / upm));
        // A table giving zero for both falls through to Qt's metrics rather than a line of no
        // height.
        if (*ascent + *descent > 0)
            return;
    }
    // Fallback when the OS/2 table is short or empty: Qt's ascent and descent, each rounded up.
    const QFontMetricsF fm(font);
    *ascent = int(std::ceil(fm.ascent()));
    *descent = int(std::ceil(fm.descent()));
}

// "&&" becomes one '&', a lone '&' is dropped, including a trailing one; e.g. "Save && E&xit"
// becomes "Save & Exit".
QString stripAccelerators(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&')) {
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&'))
                out += QLatin1Char('&'), ++i;
            continue;
        }
        out += s[i];
    }
    return out;
}

}  // namespace

QSize TextLayout::size() const
{
    int w = 0;
    for (const Line &l : lines)
        w = qMax(w, l.width);
    // Both sides are at least 1, so even a layout with no width still has a box.
    return QSize(qMax(1, w), qMax(1, lineHeight * int(lines.size())));
}

TextLayout TextLayout::make(const QString &text, const CardFont &cardFont, bool wordWrap, int wrapWidth,
                            bool showAccelChar)
{
    TextLayout layout;
    layout.font = cardFont.toQFont();
    int descent = 0;
    cellMetrics(layout.font, &layout.ascent, &descent);
    layout.lineHeight = layout.ascent + descent;
    const QFontMetricsF fm(layout.font);
    // At least 1 px, so the division in place() never divides by zero.
    const qreal tabStop = qMax<qreal>(1, 8 * fm.averageCharWidth());
    auto advance = [&](const QString &s) { return fm.horizontalAdvance(s); };

    // An empty caption becomes one space, so it yields one line of full height.
    QString source = text.isEmpty() ? QStringLiteral(" ") : text;
    if (showAccelChar)
        source = stripAccelerators(source);
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    // "\r\n" is tried first, so a CRLF is one break and not two with an empty line between.
    const QStringList paragraphs = source.split(breaks);

    // Lays one piece of a line out with its tabs expanded; returns the x after it.
    auto place = [&](Line &line, qreal x, const QString &piece) {
        const QStringList parts = piece.split(QLatin1Char('\t'));
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0)
                x = (std::floor(x / tabStop + 1e-9) + 1) * tabStop;
            if (!parts[i].isEmpty()) {
                // The run's x is rounded, but x itself keeps its fraction, so rounding does not
                // add up along the line.
                line.runs.append(Run{int(std::lround(x)), parts[i]});
                x += advance(parts[i]);
            }
        }
        return x;
    };
    auto widthOf = [&](const QString &s) {
        Line scratch;
        return place(scratch, 0, s);
    };
    auto finish = [&](const QString &s) {
        Line line;
        // Rounded up, but a width a hair over a whole number (float error under 1e-6) does not
        // gain a pixel.
        line.width = int(std::ceil(place(line, 0, s) - 1e-6));
        layout.lines.append(line);
    };

    // A wrap width of zero or less means no wrapping at all.
    const bool wrap = wordWrap && wrapWidth > 0;
    for (const QString &para : paragraphs) {
        if (!wrap) {
            finish(para);
            continue;
        }
        // Greedy breaking at spaces; a word longer than the width stays whole on its line.
        QString current;
        int i = 0;
        while (i < para.size()) {
            int j = i;
            while (j < para.size() && para[j] != QLatin1Char(' '))
                ++j;
            int k = j;
            while (k < para.size() && para[k] == QLatin1Char(' '))
                ++k;
            const QString word = para.mid(i, j - i);
            const QString candidate = current + word;
            // The word's following spaces are added only after this check, so they never push a
            // word onto the next line; with an empty line the word is taken whatever its width.
            if (!current.isEmpty() && widthOf(candidate) > wrapWidth) {
                // The finished line loses its trailing spaces, unless it is only spaces, which are
                // kept as they are.
                finish(current.trimmed().isEmpty() ? current : QString(current).remove(QRegularExpression(QStringLiteral(" +$"))));
                current = word + para.mid(j, k - j);
            } else {
                current = candidate + para.mid(j, k - j);
            }
            i = k;
        }
        // The last piece is always finished, even when empty, so an empty paragraph still gives
        // one line.
        finish(QString(current).remove(QRegularExpression(QStringLiteral(" +$"))));
    }
    return layout;
}

QSize measureText(const QString &text, const CardFont &font, bool wordWrap, int wrapWidth, bool showAccelChar)
{
    return TextLayout::make(text, font, wordWrap, wrapWidth, showAccelChar).size();
}

}  // namespace tessaly
