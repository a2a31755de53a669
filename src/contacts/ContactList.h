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
    // The first entry whose key has exactly these bytes, or nullptr.
    ContactRecord *find(QByteArrayView key);
    const ContactRecord *find(QByteArrayView key) const;
    // Walks past the entries whose keys sort before the new key, then past those equal to it,
    // and inserts there. A list not yet in key order (as loaded from a file, which keeps its
    // stored order) is first put in key order, equal keys keeping their places.
    ContactRecord &insertSorted(const ContactRecord &record);
    // Removes the first entry with the key; false when there is none.
    bool removeFirst(QByteArrayView key);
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

// The operations under the names the rest of the program uses. Keys given as text are turned
// into Windows-1250 bytes in full: a text longer than 50 bytes never equals a stored key.
ContactList CreateContactList();
void AppendContact(ContactList &list, const ContactRecord &record);
// Appends every whole record of the file; trailing bytes short of a record are ignored.
// Throws IoError; nothing is appended then.
void LoadContactList(ContactList &list, const QString &path);
// Writes the list in list order. Throws IoError; the old file then stays as it was.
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
