#include "contacts/exchange/ContactExchange.h"
#include "platform/core/UiTexts.h"

#include "contacts/exchange/Csv.h"
#include "contacts/exchange/VCard.h"
#include "platform/core/Cp1250.h"
#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"

#include <QFileInfo>

namespace tessaly {
namespace {

// The text as a field stores it: characters Windows-1250 lacks become '?' (a surrogate pair
// is one character), then the first 50 characters.
QString storableText(const QString &text, bool *cut, bool *replaced)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        unsigned char b = 0;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += u'?';
            *replaced = true;
            ++i;
        } else if (c.isSurrogate() || !cp1250Byte(c, &b)) {
            out += u'?';
            *replaced = true;
        } else {
            out += c;
        }
    }
    if (out.size() > ContactRecord::kMaxTextBytes) {
        out.truncate(ContactRecord::kMaxTextBytes);
        *cut = true;
    }
    return out;
}
}  // namespace

bool exchangeFormatOf(const QString &path, ExchangeFormat *format)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("vcf") || suffix == QLatin1String("vcard"))
        *format = ExchangeFormat::VCard;
    else if (suffix == QLatin1String("csv"))
        *format = ExchangeFormat::Csv;
    else
        return false;
    return true;
}

ContactKind contactKindOf(const QString &contactFile, bool company)
{
    if (company || QFileInfo(contactFile).fileName().compare(QLatin1String(kCompanyFileName), Qt::CaseInsensitive) == 0)
        return ContactKind::Company;
    return ContactKind::Person;
}

static ExchangeFormat formatOrThrow(const QString &path)
{
    ExchangeFormat format;
    if (!exchangeFormatOf(path, &format))
        throw IoError(kInvalidFilename, uiText(UiText::NotVcfOrCsv).arg(QFileInfo(path).fileName()));
    return format;
}

std::vector<ContactTexts> readExchangeFile(const QString &path, ContactKind kind)
{
    const ExchangeFormat format = formatOrThrow(path);
    const QByteArray bytes = readWholeFile(path);
    return format == ExchangeFormat::VCard ? readVCards(bytes, kind) : readCsv(bytes, kind);
}

std::vector<ContactTexts> contactTextsOf(const ContactList &list)
{
    std::vector<ContactTexts> out;
    out.reserve(size_t(list.size()));
    for (const ContactRecord &r : list.records()) {
        ContactTexts t;
        for (int f = 0; f < ContactRecord::kFieldCount; ++f)
            t[size_t(f)] = r.fieldText(f);
        out.push_back(t);
    }
    return out;
}

void writeExchangeFile(const ContactList &list, ContactKind kind, const QString &path)
{
    const ExchangeFormat format = formatOrThrow(path);
    const std::vector<ContactTexts> entries = contactTextsOf(list);
    writeFileAtomic(path, format == ExchangeFormat::VCard ? writeVCards(entries, kind) : writeCsv(entries, kind));
}

ImportReport addContacts(ContactList &list, const std::vector<ContactTexts> &entries,
                         std::vector<const ContactRecord *> *added)
{
    ImportReport report;
    for (const ContactTexts &e : entries) {
        if (e[0].trimmed().isEmpty()) {
            ++report.withoutName;
            continue;
        }
        bool cut = false, replaced = false;
        int cutTexts = 0, replacedTexts = 0;
        QStringList texts;
        for (const QString &t : e) {
            texts.append(storableText(t, &cut, &replaced));
            cutTexts += cut;
            replacedTexts += replaced;
            cut = replaced = false;
        }
        const ContactRecord record = ContactRecord::fromTexts(texts);
        if (list.find(record.key())) {
            ++report.existing;
            continue;
        }
        const ContactRecord *stored = InsertContactSorted(list, record);
        if (added)
            added->push_back(stored);
        ++report.added;
        report.cutTexts += cutTexts;
        report.replacedTexts += replacedTexts;
    }
    return report;
}

ImportReport importContacts(ContactList &list, const std::vector<ContactTexts> &entries, const QString &contactFile)
{
    std::vector<const ContactRecord *> added;
    const ImportReport report = addContacts(list, entries, &added);
    if (added.empty())
        return report;
    try {
        SaveContactList(list, contactFile);
    } catch (...) {
        for (const ContactRecord *r : added)
            list.remove(r);
        throw;
    }
    return report;
}
}  // namespace tessaly
