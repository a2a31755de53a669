/*
 * Finds the characters of a text that no installed font can draw, keeping the answer per family
 * and character in a map shared by all calls under one mutex. A character counts as drawable when
 * the family's raw font covers it. Failing that, it counts only when shaping it alone in that
 * family yields glyphs, none of them glyph 0.
 */
#include "designer/render/GlyphCoverage.h"
#include "platform/metafile/GlyphRuns.h"

#include <QGlyphRun>
#include <QHash>
#include <QMutex>
#include <QRawFont>
#include <QTextLayout>

namespace tessaly {
namespace {
// A family's raw font and the verdict for each character already checked, so a character is tested
// once per family.
struct FamilyCoverage {
    QRawFont primary;
    QHash<char32_t, bool> drawable;
};

bool drawsNothing(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// Whether Qt draws the character with a real glyph, from the font or from the fallback fonts
// it finds for it: a character nobody has comes out as glyph 0, the font's empty box.
bool drawnByAnyFont(char32_t c, const QFont &font)
{
    // The character is shaped on its own; an empty result counts as not drawn.
    const QList<QGlyphRun> runs = lineGlyphRuns(QString::fromUcs4(&c, 1), font);
    if (runs.isEmpty())
        return false;
    for (const QGlyphRun &run : runs)
        for (quint32 g : run.glyphIndexes())
            if (g == 0)
                return false;
    return true;
}
}  // namespace

QList<char32_t> missingCharacters(const QString &text, const QFont &font)
{
    static QMutex mutex;
    // Keyed by family only, so the asked font's weight, size and style never change the answer.
    static QHash<QString, FamilyCoverage> families;
    QList<char32_t> missing;
    const QList<uint> codes = text.toUcs4();
    // The lock spans the whole loop, since lookups and insertions into the shared map happen
    // throughout.
    QMutexLocker lock(&mutex);
    auto family = families.find(font.family());
    if (family == families.end()) {
        QFont plain(font.family());
        family = families.insert(font.family(), FamilyCoverage{QRawFont::fromFont(plain), {}});
    }
    for (uint code : codes) {
        const char32_t c = code;
        // Searching the result keeps first-seen order and each character once; the search grows
        // with the number already missing.
        if (drawsNothing(c) || missing.contains(c))
            continue;
        auto known = family->drawable.constFind(c);
        if (known == family->drawable.constEnd()) {
            // The slower fallback check runs only when the family's own font lacks the character,
            // and either verdict is stored.
            const bool own = family->primary.isValid() && family->primary.supportsCharacter(uint(c));
            known = family->drawable.insert(c, own || drawnByAnyFont(c, QFont(font.family())));
        }
        if (!*known)
            missing.append(c);
    }
    return missing;
}
}  // namespace tessaly
