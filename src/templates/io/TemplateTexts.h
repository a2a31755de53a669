#pragma once
#include <QString>

namespace tessaly::templateTexts {
// The template workflow's own messages, in one place until they become language strings.
inline QString cannotRead(const QString &file)
{
    return QStringLiteral("Nie można odczytać szablonu %1; karta pozostaje bez zmian").arg(file);
}
inline QString cannotWrite(const QString &file)
{
    return QStringLiteral("Nie można zapisać szablonu %1").arg(file);
}
inline QString cannotWriteThumbnail(const QString &file)
{
    return QStringLiteral("Nie można zapisać miniatury %1").arg(file);
}
inline QString badThumbnail(const QString &file)
{
    return QStringLiteral("Nie można odczytać miniatury %1").arg(file);
}
}  // namespace tessaly::templateTexts
