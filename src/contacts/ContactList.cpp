#include "contacts/ContactList.h"
#include "platform/core/Cp1250.h"
#include "platform/core/FileIo.h"

#include <algorithm>

namespace tessaly {

ContactRecord &ContactList::append(const ContactRecord &record) { return records_.emplace_back(record); }

ContactRecord *ContactList::find(QByteArrayView key)
{
    auto it = std::find_if(records_.begin(), records_.end(), [&](const ContactRecord &r) { return r.key() == key; });
    return it == records_.end() ? nullptr : &*it;
}

const ContactRecord *ContactList::find(QByteArrayView key) const
{
    return const_cast<ContactList *>(this)->find(key);
}

ContactRecord &ContactList::insertSorted(const ContactRecord &record)
{
    // The walk skips the keys that sort before, then the equal ones. On a list out of key
    // order (a file from elsewhere) this is not the same as "before the first larger key".
    const QByteArrayView key = record.key();
    auto it = records_.begin();
    while (it != records_.end() && compareContactKeys(it->key(), key) < 0)
        ++it;
    while (it != records_.end() && compareContactKeys(it->key(), key) == 0)
        ++it;
    return *records_.insert(it, record);
}

bool ContactList::removeFirst(QByteArrayView key)
{
    auto it = std::find_if(records_.begin(), records_.end(), [&](const ContactRecord &r) { return r.key() == key; });
    if (it == records_.end())
        return false;
    records_.erase(it);
    return true;
}

bool ContactList::remove(const ContactRecord *record)
{
    auto it = std::find_if(records_.begin(), records_.end(), [&](const ContactRecord &r) { return &r == record; });
    if (it == records_.end())
        return false;
    records_.erase(it);
    return true;
}

ContactList CreateContactList() { return ContactList(); }

void AppendContact(ContactList &list, const ContactRecord &record) { list.append(record); }

void appendContactFileBytes(ContactList &list, QByteArrayView bytes)
{
    const qsizetype whole = bytes.size() / ContactRecord::kSize;
    for (qsizetype i = 0; i < whole; ++i)
        list.append(ContactRecord::fromBytes(bytes.data() + i * ContactRecord::kSize));
}

QByteArray contactFileBytes(const ContactList &list)
{
    QByteArray out;
    out.reserve(list.size() * ContactRecord::kSize);
    for (const ContactRecord &r : list.records())
        out.append(reinterpret_cast<const char *>(r.bytes.data()), ContactRecord::kSize);
    return out;
}

void LoadContactList(ContactList &list, const QString &path)
{
    appendContactFileBytes(list, readWholeFile(path));
}

void SaveContactList(const ContactList &list, const QString &path)
{
    writeFileAtomic(path, contactFileBytes(list));
}

ContactRecord *FindContact(ContactList &list, const QString &key) { return list.find(toCp1250(key)); }

void DeleteContact(ContactList &list, const QString &key) { list.removeFirst(toCp1250(key)); }

ContactRecord *InsertContactSorted(ContactList &list, const ContactRecord &record)
{
    return &list.insertSorted(record);
}

void ReplaceContact(ContactRecord &inList, const ContactRecord &record) { inList.bytes = record.bytes; }

bool ContactExists(const ContactList &list, const QString &key) { return list.find(toCp1250(key)) != nullptr; }
}  // namespace tessaly
