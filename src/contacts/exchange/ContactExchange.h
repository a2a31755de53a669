#pragma once
#include "contacts/ContactList.h"
#include "contacts/exchange/ContactTexts.h"

#include <QString>
#include <vector>

namespace tessaly {
// A letter the contact file cannot hold and what took its place (nothing when no letter is
// near it).
struct LetterChange {
    QString from, to;
    bool operator==(const LetterChange &) const = default;
};

// An entry an import names in its report: its name as the file gives it (for an added entry
// whose letters changed, as it is stored) and where it stood in the file (0 when not known).
struct ReportedEntry {
    QString name;
    int line = 0;
    std::vector<LetterChange> letters;  // in `changed`: each replaced letter once
};

// What an import did; every entry or text it could not store as given is named here.
struct ImportReport {
    int added = 0;
    std::vector<ReportedEntry> withoutName;     // skipped: no name
    std::vector<ReportedEntry> existing;        // skipped: the name is in the list already (or earlier in the file)
    std::vector<ReportedEntry> unstorableName;  // skipped: no letter of the name can be stored
    std::vector<ReportedEntry> unterminated;    // cards without an END line, read up to the next card
    std::vector<ReportedEntry> changed;         // added with letters replaced by the nearest ones
    std::vector<ReportedEntry> cut;             // added with texts cut to 50 characters
    int cutTexts = 0;
    QStringList unusedColumns;                  // CSV columns whose text went into no field
};

enum class ExchangeFormat { VCard, Csv };
// By the file's extension (.vcf, .vcard, .csv; any case); false for any other.
bool exchangeFormatOf(const QString &path, ExchangeFormat *format);

// The contact file's list: company for bazaf.adb (any case) or when asked, else personal.
ContactKind contactKindOf(const QString &contactFile, bool company);

// The entries of a vCard or CSV file, by its extension, as the file gives them: letters the
// contact file cannot hold stay as read. Throws IoError.
ReadEntries readExchangeEntries(const QString &path, ContactKind kind);
std::vector<ContactTexts> readExchangeFile(const QString &path, ContactKind kind);
// Writes the list's entries as vCard or CSV, by the file's extension, through a temporary file.
// Throws IoError.
void writeExchangeFile(const ContactList &list, ContactKind kind, const QString &path);
std::vector<ContactTexts> contactTextsOf(const ContactList &list);

// A text as a field stores it: letters Windows-1250 lacks become the nearest ones it holds
// (cp1250Nearest), a character with none near it is left out (and blanks it leaves doubled or at
// an end with it), then the first 50 characters. Each change is noted once in `letters`.
QString storableContactText(const QString &text, std::vector<LetterChange> *letters, bool *cut);

// Adds the entries to the list in key order, each as the contact editing would store it
// (storableContactText), and names what could not be stored as given. An entry whose name is
// empty (or blank, or has nothing left once stored) or whose stored key is in the list already
// is skipped. Returns the added records through `added`.
ImportReport addContacts(ContactList &list, const ReadEntries &read, std::vector<const ContactRecord *> *added = nullptr);
ImportReport addContacts(ContactList &list, const std::vector<ContactTexts> &entries,
                         std::vector<const ContactRecord *> *added = nullptr);

// addContacts, then the whole list saved once to the contact file. When saving fails the
// added entries are taken out again and the IoError passes on: list and file stay as they were.
ImportReport importContacts(ContactList &list, const ReadEntries &read, const QString &contactFile);
ImportReport importContacts(ContactList &list, const std::vector<ContactTexts> &entries, const QString &contactFile);
}  // namespace tessaly
