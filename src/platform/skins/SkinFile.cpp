/*
 * Parses a skin's Options.dat line by line into palette role colours, named colours and
 * style-sheet text, and turns the result into a QPalette laid over a given base. Section headers
 * switch a small state machine; once the style-sheet section starts, every later line belongs to
 * the sheet. Named colours are then written into the sheet in place of @name. isPlainEntryName
 * guards the directory names used to locate skin files.
 */
#include "platform/skins/SkinFile.h"

#include "platform/core/LineFile.h"

#include <QRegularExpression>

namespace tessaly {
namespace {
// Maps a role name as written in the [Palette] section to its palette role; keys are matched
// against this table case-insensitively, first match wins.
struct RoleName {
    const char *name;
    QPalette::ColorRole role;
};
const RoleName kRoles[] = {
    {"Window", QPalette::Window},           {"WindowText", QPalette::WindowText},
    {"Base", QPalette::Base},               {"AlternateBase", QPalette::AlternateBase},
    {"Text", QPalette::Text},               {"Button", QPalette::Button},
    {"ButtonText", QPalette::ButtonText},   {"BrightText", QPalette::BrightText},
    {"Highlight", QPalette::Highlight},     {"HighlightedText", QPalette::HighlightedText},
    {"Light", QPalette::Light},             {"Midlight", QPalette::Midlight},
    {"Mid", QPalette::Mid},                 {"Dark", QPalette::Dark},
    {"Shadow", QPalette::Shadow},           {"ToolTipBase", QPalette::ToolTipBase},
    {"ToolTipText", QPalette::ToolTipText}, {"PlaceholderText", QPalette::PlaceholderText},
    {"Link", QPalette::Link},
};

// Only "#" followed by exactly six hex digits is accepted, so "#fff", colour names and "#aarrggbb"
// give an invalid colour and their line is skipped.
QColor parseColour(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!hex.match(text).hasMatch())
        return QColor();
    return QColor::fromString(text);
}
}  // namespace

QPalette SkinData::toPalette(const QPalette &base) const
{
    QPalette p = base;
    // Entries are applied in file order, so a role listed twice ends with its last colour.
    for (const auto &[role, colour] : palette)
        p.setColor(role, colour);
    // Disabled texts follow the skin too, a little faded towards the window colour.
    const QColor window = p.color(QPalette::Window);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        const QColor c = p.color(QPalette::Active, role);
        // Each channel is one third text and two thirds window: black text on a window channel of
        // 240 gives (0 + 480) / 3 = 160.
        p.setColor(QPalette::Disabled, role,
                   QColor((c.red() + 2 * window.red()) / 3, (c.green() + 2 * window.green()) / 3,
                          (c.blue() + 2 * window.blue()) / 3));
    }
    return p;
}

bool parseSkinFile(const QByteArray &bytes, SkinData *out, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (bytes.size() > kMaxSkinFileSize)
        return fail(QStringLiteral("Skin file too large"));

    SkinData skin;
    enum Section { None, Palette, Colours, StyleSheet } section = None;
    QStringList sheet;
    const QList<QByteArray> lines = splitLines(bytes);
    for (const QByteArray &raw : lines) {
        const QString line = QString::fromUtf8(raw);
        // The style-sheet section has no end: its lines are kept untrimmed and with "#" and ";"
        // intact, since "#" starts id selectors in a style sheet.
        if (section == StyleSheet) {
            sheet << line;
            continue;
        }
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
            continue;
        // Headers match case-insensitively; an unknown header selects None, so key lines are
        // ignored until the next known header.
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            const QString name = t.mid(1, t.size() - 2).trimmed().toLower();
            section = name == QLatin1String("palette")      ? Palette
                      : name == QLatin1String("colours")    ? Colours
                      : name == QLatin1String("stylesheet") ? StyleSheet
                                                            : None;
            continue;
        }
        // A line with no "=" or one starting with "=" gives eq <= 0 and is skipped; in either
        // section a value that is not a colour skips the line too.
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = t.left(eq).trimmed();
        const QColor colour = parseColour(t.mid(eq + 1).trimmed());
        if (!colour.isValid())
            continue;
        if (section == Palette) {
            for (const RoleName &r : kRoles) {
                if (key.compare(QLatin1String(r.name), Qt::CaseInsensitive) == 0) {
                    skin.palette.append({r.role, colour});
                    break;
                }
            }
        } else if (section == Colours) {
            // Colour names must look like identifiers, so each one can be found in the sheet by
            // plain text replacement of "@" plus the name.
            static const QRegularExpression word(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
            if (word.match(key).hasMatch())
                skin.colours.insert(key, colour);
        }
    }

    QString css = sheet.join(QLatin1Char('\n'));
    // Longest names first, so @panelText is not taken for @panel followed by "Text".
    QStringList names = skin.colours.keys();
    // Two different names of equal length can never be prefixes of each other, so their relative
    // order does not matter.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &name : names)
        css.replace(QLatin1Char('@') + name, skin.colours.value(name).name());
    skin.styleSheet = css.trimmed();

    // A file holding only named colours is refused as well, since without a sheet to use them they
    // change nothing.
    if (skin.palette.isEmpty() && skin.styleSheet.isEmpty())
        return fail(QStringLiteral("Not a skin file"));
    *out = skin;
    return true;
}

bool isPlainEntryName(const QString &name)
{
    // Any name containing "..", even one like "a..b", is refused.
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        // Both path separators, ":" for drive or device prefixes, and control characters below
        // 0x20 are refused; every other character, spaces included, passes.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    }
    return true;
}
}  // namespace tessaly
