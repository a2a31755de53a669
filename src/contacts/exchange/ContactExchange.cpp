#include "contacts/exchange/ContactExchange.h"
#include "platform/core/UiTexts.h"

#include "contacts/ExactTexts.h"
#include "contacts/exchange/Csv.h"
#include "contacts/exchange/VCard.h"
#include "platform/core/Cp1250.h"
#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"

#include <QFileInfo>
#include <algorithm>

namespace tessaly {
namespace {

ReadEntries entriesWithoutLines(const std::vector<ContactTexts> &entries)
{
    ReadEntries read;
    read.entries = entries;
    read.lines.assign(entries.size(), 0);
    return read;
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

ReadEntries readExchangeEntries(const QString &path, ContactKind kind)
{
    const ExchangeFormat format = formatOrThrow(path);
    const QByteArray bytes = readWholeFile(path);
    return format == ExchangeFormat::VCard ? readVCardEntries(bytes, kind) : readCsvEntries(bytes, kind);
}

std::vector<ContactTexts> readExchangeFile(const QString &path, ContactKind kind)
{
    return readExchangeEntries(path, kind).entries;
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

QString storableContactText(const QString &text, std::vector<LetterChange> *letters, bool *cut)
{
    // Composed first, so that a letter written as a base and a combining accent is one letter.
    QString out = nearestCp1250Text(text.normalized(QString::NormalizationForm_C), letters);
    if (out.size() > ContactRecord::kMaxTextBytes) {
        out.truncate(ContactRecord::kMaxTextBytes);
        if (cut)
            *cut = true;
    }
    return out;
}

ImportReport addContacts(ContactList &list, const ReadEntries &read, std::vector<const ContactRecord *> *added)
{
    ImportReport report;
    report.unusedColumns = read.unusedColumns;
    auto lineOf = [&read](size_t i) { return i < read.lines.size() ? read.lines[i] : 0; };
    for (size_t i : read.unterminated)
        if (i < read.entries.size())
            report.unterminated.push_back({read.entries[i][0].trimmed(), lineOf(i), {}});
    for (size_t i = 0; i < read.entries.size(); ++i) {
        const ContactTexts &e = read.entries[i];
        const QString name = e[0].trimmed();
        if (name.isEmpty()) {
            report.withoutName.push_back({QString(), lineOf(i), {}});
            continue;
        }
        std::vector<LetterChange> letters;
        int cutTexts = 0;
        QStringList texts;
        for (const QString &t : e) {
            bool cut = false;
            texts.append(exactContactText(t, &cut));
            QByteArray form;
            recordFormOf(texts.last(), &form, &letters);
            cutTexts += cut;
        }
        const ContactRecord record = ContactRecord::fromTexts(texts);
        if (list.find(texts[0])) {
            report.existing.push_back({name, lineOf(i), {}});
            continue;
        }
        const ContactRecord *stored = InsertContactSorted(list, record);
        if (added)
            added->push_back(stored);
        ++report.added;
        if (!letters.empty())
            report.recordLetters.push_back({stored->keyText(), lineOf(i), letters});
        if (cutTexts > 0)
            report.cut.push_back({stored->keyText(), lineOf(i), {}});
        report.cutTexts += cutTexts;
    }
    return report;
}

ImportReport addContacts(ContactList &list, const std::vector<ContactTexts> &entries,
                         std::vector<const ContactRecord *> *added)
{
    return addContacts(list, entriesWithoutLines(entries), added);
}

ImportReport importContacts(ContactList &list, const ReadEntries &read, const QString &contactFile)
{
    std::vector<const ContactRecord *> added;
    ImportReport report = addContacts(list, read, &added);
    if (added.empty())
        return report;
    std::optional<IoError> textsFailed;
    try {
        textsFailed = saveContactFiles(list, contactFile);
    } catch (...) {
        for (const ContactRecord *r : added)
            list.remove(r);
        throw;
    }
    if (textsFailed) {
        report.exactNotWritten = textsFailed->text();
        report.changed = report.recordLetters;
    }
    return report;
}

ImportReport importContacts(ContactList &list, const std::vector<ContactTexts> &entries, const QString &contactFile)
{
    return importContacts(list, entriesWithoutLines(entries), contactFile);
}
}  // namespace tessaly
