/*
 * Rewrites texts through a table of phrase patterns. setPhrases turns each "from" text, with
 * placeholders %1 to %9, into an anchored regular expression of lazy captures, and replaces the
 * whole table. phrase() takes the first pattern in table order that matches the whole text, and
 * fills its "to" text with the captured values. With no pattern matching, or no table set yet, the
 * text comes back unchanged. The table is a function-local static shared by both functions, with
 * no locking.
 */
#include "platform/core/Phrases.h"

#include <QRegularExpression>

namespace tessaly {
namespace {
struct Compiled {
    QRegularExpression pattern;
    // The index in this list plus one is the capture group number.
    QList<int> order;  // the placeholder number of each capture, left to right
    QString to;
};

QList<Compiled> &table()
{
    static QList<Compiled> compiled;
    return compiled;
}

Compiled compile(const Phrase &p)
{
    Compiled c;
    QString regex = QStringLiteral("^");
    int literalStart = 0;
    for (int i = 0; i < p.from.size(); ++i) {
        // Only one digit from 1 to 9 counts as a placeholder; "%0" and a lone "%" stay literal
        // text.
        if (p.from[i] == QLatin1Char('%') && i + 1 < p.from.size() && p.from[i + 1] >= QLatin1Char('1') &&
            p.from[i + 1] <= QLatin1Char('9')) {
            regex += QRegularExpression::escape(p.from.mid(literalStart, i - literalStart));
            // Lazy captures with the anchors make earlier placeholders as short as possible. With
            // "Plik %1 z %2" and the text "Plik a z b z c", %1 is "a" and %2 is "b z c". By
            // default "." does not match a line break, so a value spanning lines never matches.
            regex += QStringLiteral("(.*?)");
            c.order << (p.from[i + 1].unicode() - '0');
            ++i;
            literalStart = i + 1;
        }
    }
    regex += QRegularExpression::escape(p.from.mid(literalStart)) + QStringLiteral("$");
    c.pattern.setPattern(regex);
    c.to = p.to;
    return c;
}
}  // namespace

void setPhrases(const QList<Phrase> &phrases)
{
    QList<Compiled> compiled;
    // A phrase with an empty "from" is skipped.
    for (const Phrase &p : phrases)
        if (!p.from.isEmpty())
            compiled << compile(p);
    table() = compiled;
}

QString phrase(const QString &text)
{
    for (const Compiled &c : table()) {
        const QRegularExpressionMatch m = c.pattern.match(text);
        if (!m.hasMatch())
            continue;
        // Placeholders are put back in one pass, so a value that holds "%2" stays as it is.
        QString out;
        for (int i = 0; i < c.to.size(); ++i) {
            if (c.to[i] == QLatin1Char('%') && i + 1 < c.to.size() && c.to[i + 1] >= QLatin1Char('1') &&
                c.to[i + 1] <= QLatin1Char('9')) {
                const int n = c.to[i + 1].unicode() - '0';
                // A placeholder absent from "from" puts in nothing. When "from" repeats a number,
                // the first capture for it is used.
                const int capture = int(c.order.indexOf(n));
                // Group 0 is the whole match, so the capture index is shifted by one.
                out += capture >= 0 ? m.captured(capture + 1) : QString();
                ++i;
            } else {
                out += c.to[i];
            }
        }
        return out;
    }
    return text;
}
}  // namespace tessaly
