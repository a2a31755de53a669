#pragma once
#include "contacts/ContactList.h"
#include "contacts/exchange/ContactTexts.h"

#include <QString>
#include <vector>

namespace tessaly {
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
    // Added with letters the record form holds only as the nearest ones, each with those
    // letters. Named in `changed` only when the exact texts could not be written beside it.
    std::vector<ReportedEntry> recordLetters;
    std::vector<ReportedEntry> changed;         // stored with letters replaced by the nearest ones
    QString exactNotWritten;                    // why the exact texts could not be written; empty when they were
    std::vector<ReportedEntry> cut;             // added with texts cut to the longest a field keeps
    int cutTexts = 0;
    QStringList unusedColumns;                  // CSV columns whose text went into no field
    QStringList fileNotes;                      // what reading the contact file noticed (exactTextNoteLines)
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

// A text as the record form alone can hold it: letters Windows-1250 lacks become the nearest
// ones it holds (nearestCp1250Text), then the first 50 characters. Each change is noted once in
// `letters`.
QString storableContactText(const QString &text, std::vector<LetterChange> *letters, bool *cut);

// Adds the entries to the list in key order, each kept exactly as the contact editing would keep
// it (composed, at most ContactRecord::kMaxTextChars), and names what could not be kept as given.
// An entry whose name is empty or blank, or whose name is in the list already, is skipped.
// Returns the added records through `added`.
ImportReport addContacts(ContactList &list, const ReadEntries &read, std::vector<const ContactRecord *> *added = nullptr);
ImportReport addContacts(ContactList &list, const std::vector<ContactTexts> &entries,
                         std::vector<const ContactRecord *> *added = nullptr);

// addContacts, then the whole list saved once to the contact file. When saving the record file
// fails the added entries are taken out again and the IoError passes on: list and file stay as
// they were. When only the exact texts beside it cannot be written the entries stay, the report
// says why and names the letters the record form holds as the nearest ones.
ImportReport importContacts(ContactList &list, const ReadEntries &read, const QString &contactFile);
ImportReport importContacts(ContactList &list, const std::vector<ContactTexts> &entries, const QString &contactFile);
}  // namespace tessaly
