#pragma once
#include "designer/model/Elements.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace tessaly {

// A vCard 3.0 of the contact a card shows, from the fourteen bindable fields in field order
// (index 0: the personal name, index 7: the company name): the person's name (FN, and N split
// at the last blank into given and family name), position, phone, mobile, e-mail, web page (field 6,
// as URL) and extra data (field 7, as a note), the company's name, address lines and phone. A property is left out when its
// field is empty or blank; values are escaped as vCard text (backslash, comma, semicolon, line
// breaks). UTF-8, lines ended by CR LF. Empty when every field used is empty.
QByteArray vCardPayload(const std::array<QString, TKLabel::kContactFieldCount> &fields);

// Escapes one vCard text value.
QString vCardEscape(const QString &value);

}  // namespace tessaly
