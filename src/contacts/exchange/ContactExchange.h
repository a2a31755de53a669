#pragma once
#include "contacts/ContactList.h"
#include "contacts/exchange/ContactTexts.h"

#include <QString>
#include <vector>

namespace tessaly {
// What an import did; every entry or text it could not store as given is counted here.
struct ImportReport {
    int added = 0;
    int withoutName = 0;    // skipped: no name
    int existing = 0;       // skipped: the name is in the list already (or earlier in the file)
    int cutTexts = 0;       // texts cut to 50 characters
    int replacedTexts = 0;  // texts whose characters outside Windows-1250 became '?'
};

enum class ExchangeFormat { VCard, Csv };
// By the file's extension (.vcf, .vcard, .csv; any case); false for any other.
bool exchangeFormatOf(const QString &path, ExchangeFormat *format);

// The contact file's list: company for bazaf.adb (any case) or when asked, else personal.
ContactKind contactKindOf(const QString &contactFile, bool company);

// The entries of a vCard or CSV file, by its extension. Throws IoError.
std::vector<ContactTexts> readExchangeFile(const QString &path, ContactKind kind);
// Writes the list's entries as vCard or CSV, by the file's extension, through a temporary file.
// Throws IoError.
void writeExchangeFile(const ContactList &list, ContactKind kind, const QString &path);
std::vector<ContactTexts> contactTextsOf(const ContactList &list);

// Adds the entries to the list in key order, each as the contact editing would store it, and
// counts what could not be stored as given. An entry whose name is empty (or blank) or whose
// stored key is in the list already is skipped. Returns the added records through `added`.
ImportReport addContacts(ContactList &list, const std::vector<ContactTexts> &entries,
                         std::vector<const ContactRecord *> *added = nullptr);

// addContacts, then the whole list saved once to the contact file. When saving fails the
// added entries are taken out again and the IoError passes on: list and file stay as they were.
ImportReport importContacts(ContactList &list, const std::vector<ContactTexts> &entries, const QString &contactFile);
}  // namespace tessaly
