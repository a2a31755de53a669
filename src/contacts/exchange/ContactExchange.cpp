#include "contacts/exchange/ContactExchange.h"
#include "platform/core/UiTexts.h"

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
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QString out;
    out.reserve(composed.size());
    bool afterDropped = false;
    for (qsizetype i = 0; i < composed.size(); ++i) {
        const QChar c = composed[i];
        unsigned char b = 0;
        if (!c.isSurrogate() && cp1250Byte(c, &b)) {
            // A blank beside a character that was left out is not doubled nor kept at the start.
            if (!(afterDropped && c == u' ' && (out.isEmpty() || out.endsWith(u' '))))
                out += c;
            afterDropped = false;
            continue;
        }
        char32_t point = 0xFFFD;  // a lone surrogate
        qsizetype length = 1;
        if (c.isHighSurrogate() && i + 1 < composed.size() && composed[i + 1].isLowSurrogate()) {
            point = QChar::surrogateToUcs4(c, composed[i + 1]);
            length = 2;
        } else if (!c.isSurrogate()) {
            point = c.unicode();
        }
        const QString nearest = c.isSurrogate() && length == 1 ? QString() : cp1250Nearest(point);
        const LetterChange change{composed.mid(i, length), nearest};
        if (letters && std::find(letters->begin(), letters->end(), change) == letters->end())
            letters->push_back(change);
        out += nearest;
        afterDropped = nearest.isEmpty();
        if (afterDropped && out.endsWith(u' ') && (i + length == composed.size() || composed[i + length] == u' '))
            out.chop(1);
        i += length - 1;
    }
    if (afterDropped)
        while (out.endsWith(u' '))
            out.chop(1);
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
            texts.append(storableContactText(t, &letters, &cut));
            cutTexts += cut;
        }
        if (texts[0].trimmed().isEmpty()) {
            report.unstorableName.push_back({name, lineOf(i), {}});
            continue;
        }
        const ContactRecord record = ContactRecord::fromTexts(texts);
        if (list.find(record.key())) {
            report.existing.push_back({name, lineOf(i), {}});
            continue;
        }
        const ContactRecord *stored = InsertContactSorted(list, record);
        if (added)
            added->push_back(stored);
        ++report.added;
        if (!letters.empty())
            report.changed.push_back({stored->keyText(), lineOf(i), letters});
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
    const ImportReport report = addContacts(list, read, &added);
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

ImportReport importContacts(ContactList &list, const std::vector<ContactTexts> &entries, const QString &contactFile)
{
    return importContacts(list, entriesWithoutLines(entries), contactFile);
}
}  // namespace tessaly
