#pragma once
#include <QString>
#include <array>

namespace tessaly {
// Which of the two lists a file of another program is read for or written from: the same
// vCard or CSV column means a different field of a personal and of a company entry.
enum class ContactKind { Person, Company };

// One entry as another program holds it: seven texts in field order (field 1 the name), not yet
// cut to the stored length nor converted to Windows-1250.
using ContactTexts = std::array<QString, 7>;

// The captions of the seven fields on the contact panel, without the trailing colon: the header
// row of an exported CSV file.
const std::array<QString, 7> &polishFieldCaptions(ContactKind kind);
}  // namespace tessaly
