#pragma once
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMap>
#include <QPalette>
#include <QString>

namespace tessaly {
// A skin as read from skins/<name>/Options.dat. The file is UTF-8 text in three sections:
//
//   ; comment
//   [Palette]        RoleName = #rrggbb     (Window, WindowText, Base, Text, Button, ...)
//   [Colours]        name = #rrggbb         (named colours the style sheet refers to as @name)
//   [StyleSheet]     Qt style sheet text to the end of the file
//
// Unknown sections, roles and malformed lines are passed over, so a skin written for a later
// version still loads.
struct SkinData {
    QList<QPair<QPalette::ColorRole, QColor>> palette;
    QMap<QString, QColor> colours;
    QString styleSheet;  // with @name already replaced

    QPalette toPalette(const QPalette &base) const;
};

// Options.dat larger than this is refused: a skin is a few kilobytes.
inline constexpr qsizetype kMaxSkinFileSize = 1 << 20;

// Parses the bytes of an Options.dat. Returns false (with a reason) only for input that is
// not a skin at all: too large, or holding no palette entry and no style sheet.
bool parseSkinFile(const QByteArray &bytes, SkinData *out, QString *error = nullptr);

// Whether a name can only mean a directory directly inside the skin (or language) directory:
// not empty, no path separator, no "..", no drive or device prefix.
bool isPlainEntryName(const QString &name);
}  // namespace tessaly
