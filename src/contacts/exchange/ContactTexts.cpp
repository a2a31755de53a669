#include "contacts/exchange/ContactTexts.h"

namespace tessaly {
const std::array<QString, 7> &polishFieldCaptions(ContactKind kind)
{
    static const std::array<QString, 7> person{
        QStringLiteral("Nazwisko"),       QStringLiteral("Stanowisko"), QStringLiteral("Telefon"),
        QStringLiteral("Telefon kom."),   QStringLiteral("Email"),      QStringLiteral("Dane dodatkowe"),
        QStringLiteral("Dane dodatkowe 2"),
    };
    static const std::array<QString, 7> company{
        QStringLiteral("Nazwa"), QStringLiteral("Adres"),  QStringLiteral("Adres 2"), QStringLiteral("Telefon"),
        QStringLiteral("Dane"),  QStringLiteral("Dane 2"), QStringLiteral("Dane 3"),
    };
    return kind == ContactKind::Company ? company : person;
}
}  // namespace tessaly
