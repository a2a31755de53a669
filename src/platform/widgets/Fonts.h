#pragma once
#include <QFont>
#include <QString>

namespace tessaly {
// Where Debian's fonts-wine package puts its Tahoma look-alike.
inline constexpr const char *kTahomaPath = "/usr/share/wine/fonts/tahoma.ttf";

// Registers the Tahoma face with the application when the file is there (once per process)
// and returns the family the windows should use: "Tahoma", or a sans font when it is missing.
QString interfaceFontFamily(const QString &tahomaPath = QString::fromLatin1(kTahomaPath));

// The windows' font: Tahoma 8 pt, which is 11 pixels at 96 dpi.
QFont interfaceFont();
}  // namespace tessaly
