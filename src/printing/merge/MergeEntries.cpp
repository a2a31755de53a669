/*
 * Gathers the texts a merge fills fields from. Records of a list or contact file become
 * ContactTexts, and fieldsFor lays one person's texts and the shared company texts side by side.
 */
#include "printing/merge/MergeEntries.h"

#include "contacts/ContactList.h"
#include "contacts/exchange/ContactExchange.h"
#include "platform/core/IoError.h"

#include <QFileInfo>

namespace tessaly {
ContactFieldTexts MergeEntries::fieldsFor(size_t index) const
{
    ContactFieldTexts fields;
    // at() throws std::out_of_range for an index past the persons.
    const ContactTexts &person = persons.at(index);
    for (size_t i = 0; i < person.size(); ++i) {
        fields[i] = person[i];
        // Company field i goes right after the personal part, at i plus the person's size.
        fields[i + person.size()] = company[i];
    }
    return fields;
}

ContactTexts textsOf(const ContactRecord &record)
{
    ContactTexts texts;
    for (int i = 0; i < ContactRecord::kFieldCount; ++i)
        texts[size_t(i)] = record.fieldText(i);
    return texts;
}

std::vector<ContactTexts> personTexts(const ContactList &list)
{
    std::vector<ContactTexts> out;
    out.reserve(size_t(list.size()));
    for (const ContactRecord &r : list.records())
        out.push_back(textsOf(r));
    return out;
}

ContactTexts companyPart(const ContactFieldTexts &fields)
{
    ContactTexts texts;
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = fields[i + texts.size()];
    return texts;
}

std::vector<ContactTexts> readMergeFile(const QString &path, ContactKind kind)
{
    ExchangeFormat format;
    // Recognised exchange formats are tried first, and only then is the extension checked,
    // case-insensitively. So "list.ADB" loads as the program's own file and any other extension
    // throws.
    if (exchangeFormatOf(path, &format))
        return readExchangeFile(path, kind);
    if (QFileInfo(path).suffix().compare(QLatin1String("adb"), Qt::CaseInsensitive) != 0)
        throw IoError(kInvalidFilename, QStringLiteral("%1: a contact file must end in .adb, .vcf or .csv").arg(path));
    ContactList list;
    LoadContactList(list, path);
    return personTexts(list);
}
}  // namespace tessaly
