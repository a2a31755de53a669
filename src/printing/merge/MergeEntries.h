#pragma once
#include "contacts/binding/FieldBinding.h"
#include "contacts/exchange/ContactTexts.h"

#include <QString>
#include <vector>

namespace tessaly {
class ContactList;
struct ContactRecord;

// What a merge fills the bound fields from: the personal entries in the order they are used
// (fields 1..7 of each) and one company entry for fields 8..14, the same for every card.
struct MergeEntries {
    std::vector<ContactTexts> persons;
    ContactTexts company;

    // The fourteen field texts of personal entry `index` with the company.
    ContactFieldTexts fieldsFor(size_t index) const;
};

ContactTexts textsOf(const ContactRecord &record);
// The entries of a list in list order.
std::vector<ContactTexts> personTexts(const ContactList &list);
// The company part of fourteen field texts (fields 8..14, as the contact panel shows them).
ContactTexts companyPart(const ContactFieldTexts &fields);

// The entries of a contact file for a merge: the program's own contact file (.adb) or a vCard
// or CSV file, by the extension. Throws IoError.
std::vector<ContactTexts> readMergeFile(const QString &path, ContactKind kind);
}  // namespace tessaly
