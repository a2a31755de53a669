/*
 * Converts a card element's font between its stored 96-dpi pixel height, a size in points and a
 * QFont, and maps the template spellings of character sets to their numbers and back. The Tahoma
 * face is registered at most once per process. toQFont() calls ensureCardFonts() before building
 * the QFont, so the first conversion after the application object exists registers the font files.
 */
#include "designer/model/CardFont.h"

#include "platform/core/MulDiv.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>

#include <cmath>
#include <cstdlib>

namespace tessaly {

int CardFont::size() const
{
    // Pixels at 96 per inch become points at 72 per inch: a height of -11 gives 8.
    return mulDiv(std::abs(height), 72, 96);
}

void CardFont::setSize(int points)
{
    // Stored negative, as a character height: 8 pt gives -11.
    height = -mulDiv(points, 96, 72);
}

QString ensureCardFonts()
{
    static bool done = false;
    static QString family;
    if (done)
        return family;
    // Fonts cannot be registered without a QGuiApplication; done stays false here, so a call made
    // once the application exists tries again.
    if (!QGuiApplication::instance())
        return QStringLiteral("Tahoma");
    done = true;
    family = QStringLiteral("Tahoma");
    // Tahoma ships with several desktop packages; the first one found is the card's default.
    const QStringList folders = {QStringLiteral("/usr/share/wine/fonts"),
                                 QStringLiteral("/usr/share/fonts/truetype/msttcorefonts"),
                                 QStringLiteral("/usr/share/fonts/truetype/tahoma")};
    bool found = QFontDatabase::hasFamily(family);
    for (const QString &dir : folders) {
        if (found)
            break;
        const int regular = QFontDatabase::addApplicationFont(dir + QStringLiteral("/tahoma.ttf"));
        if (regular >= 0) {
            // The emulator's bold face registers as a regular weight, so bold would come out
            // plain; there a synthesised bold is used instead.
            if (!dir.contains(QLatin1String("wine")))
                QFontDatabase::addApplicationFont(dir + QStringLiteral("/tahomabd.ttf"));
            found = true;
        }
    }
    // With Tahoma found nowhere, requests for it are substituted by DejaVu Sans, and that family
    // is returned.
    if (!found)
        QFont::insertSubstitution(family, QStringLiteral("DejaVu Sans"));
    return found ? family : QStringLiteral("DejaVu Sans");
}

QFont CardFont::toQFont() const
{
    ensureCardFonts();
    QFont f(name.isEmpty() ? QStringLiteral("Tahoma") : name);
    int px = height < 0 ? -height : height;
    if (height > 0) {
        // A positive height is the cell height (ascent + descent), not the em size.
        QFont probe(f);
        // A probe at 100 px measures the face's cell-to-em ratio: with ascent plus descent of 120
        // px there, a cell height of 24 gives 24 * 100 / 120 = 20 px.
        probe.setPixelSize(100);
        const QFontMetricsF fm(probe);
        const qreal cell = fm.ascent() + fm.descent();
        if (cell > 0)
            px = int(std::lround(height * 100.0 / cell));
    }
    // A zero height, or a measured size that rounds to zero, falls back to 11 px.
    f.setPixelSize(px > 0 ? px : 11);
    f.setBold(hasStyle(fsBold));
    f.setItalic(hasStyle(fsItalic));
    f.setUnderline(hasStyle(fsUnderline));
    f.setStrikeOut(hasStyle(fsStrikeOut));
    if (pitch == fpFixed)
        f.setFixedPitch(true);
    return f;
}

namespace {
struct Charset {
    const char *name;
    int value;
};
constexpr Charset kCharsets[] = {
    {"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}, {"SYMBOL_CHARSET", 2}, {"MAC_CHARSET", 77},
    {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129}, {"JOHAB_CHARSET", 130},
    {"GB2312_CHARSET", 134}, {"CHINESEBIG5_CHARSET", 136}, {"GREEK_CHARSET", 161},
    {"TURKISH_CHARSET", 162}, {"HEBREW_CHARSET", 177}, {"ARABIC_CHARSET", 178},
    {"BALTIC_CHARSET", 186}, {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222},
    {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255}};
}  // namespace

QString charsetName(int charset)
{
    for (const Charset &c : kCharsets)
        if (c.value == charset)
            return QString::fromLatin1(c.name);
    return QString();
}

std::optional<int> charsetFromName(const QString &name)
{
    for (const Charset &c : kCharsets)
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    return std::nullopt;
}

}  // namespace tessaly
