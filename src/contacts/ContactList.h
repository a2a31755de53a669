#pragma once
#include "contacts/ContactRecord.h"

#include <QString>
#include <list>

namespace tessaly {
// A list of contact entries in list order. Entries keep their address while they are in the
// list, so a caller may hold on to one (the entry being edited) until it is removed.
class ContactList {
public:
    using Records = std::list<ContactRecord>;

    bool isEmpty() const { return records_.empty(); }
    qsizetype size() const { return qsizetype(records_.size()); }
    const Records &records() const { return records_; }

    ContactRecord &append(const ContactRecord &record);
    // The entry at a place in list order (0 first), or nullptr outside the list.
    ContactRecord *at(qsizetype index);
    // The first entry whose key is exactly this text (composed, as stored), or nullptr.
    ContactRecord *find(const QString &key);
    const ContactRecord *find(const QString &key) const;
    // Walks past the entries whose keys sort before the new key, then past those equal to it,
    // and inserts there. A list not yet in key order (as loaded from a file, which keeps its
    // stored order) is first put in key order, equal keys keeping their places.
    ContactRecord &insertSorted(const ContactRecord &record);
    // Removes the first entry with the key; false when there is none.
    bool removeFirst(const QString &key);
    // Removes exactly this entry; false when it is not in the list.
    bool remove(const ContactRecord *record);
    void clear()
    {
        records_.clear();
        ordered_ = true;
    }

private:
    void putInKeyOrder();

    Records records_;
    // Known to be in key order: set by insertSorted, lost by appending after an entry.
    bool ordered_ = true;
};

// The order of keys in the lists, as Polish readers expect it: alphabetical with the Polish
// letters in their places (L, Ł, M ... O, Ó, P ... Z, Ź, Ż), case and accents deciding only
// between otherwise equal names, and the bytes last, so that only the same bytes are equal.
int compareContactKeys(QByteArrayView a, QByteArrayView b);
// The same order for texts, through the system's Polish collation when it knows Polish, and
// through the program's own Polish alphabet when it does not.
int comparePolishNames(QStringView a, QStringView b);
// The program's own Polish alphabetical comparison (letters of Windows-1250), without the
// final comparison of bytes.
int comparePolishAlphabet(QStringView a, QStringView b);

// The personal and the company list share the record type and every operation; they differ
// only in their file.
using PersonList = ContactList;
using CompanyList = ContactList;
inline constexpr const char *kPersonFileName = "baza.adb";
inline constexpr const char *kCompanyFileName = "bazaf.adb";

// The operations under the names the rest of the program uses. Keys given as text are composed
// (NFC) and compared in full with the stored key text: a text longer than a field keeps never
// equals a stored key.
ContactList CreateContactList();
void AppendContact(ContactList &list, const ContactRecord &record);
struct ExactTextNotes;
// Appends every whole record of the file; trailing bytes short of a record are ignored. The
// exact texts kept beside the file (contactTextsPathOf) are given back to the entries they still
// match; what no longer matches is dropped and named in `notes`. Throws IoError when the record
// file cannot be read; nothing is appended then. Damaged exact texts never fail the load.
void LoadContactList(ContactList &list, const QString &path, ExactTextNotes *notes = nullptr);
// Writes the list in list order, then the exact texts beside it. Throws IoError: when the
// record file fails, both files stay as they were; when only the exact texts fail, the record
// file is written and the error names that (saveContactFiles tells the two apart).
void SaveContactList(const ContactList &list, const QString &path);
ContactRecord *FindContact(ContactList &list, const QString &key);
void DeleteContact(ContactList &list, const QString &key);
ContactRecord *InsertContactSorted(ContactList &list, const ContactRecord &record);
void ReplaceContact(ContactRecord &inList, const ContactRecord &record);
bool ContactExists(const ContactList &list, const QString &key);

// The file's bytes for a list, and the list for a file's bytes (appending whole records).
QByteArray contactFileBytes(const ContactList &list);
void appendContactFileBytes(ContactList &list, QByteArrayView bytes);
}  // namespace tessaly
