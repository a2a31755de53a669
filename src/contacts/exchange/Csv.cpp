#include "contacts/exchange/Csv.h"
#include "platform/core/UiTexts.h"

#include "platform/core/Cp1250.h"
#include "platform/core/IoError.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <climits>

namespace tessaly {
namespace {

QString decodeCsvBytes(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromCp1250(bytes.data(), bytes.size()) : text;
}

// The separator of the header row: a semicolon when it has more of them than commas.
QChar detectSeparator(const QString &text)
{
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u';')
            ++semicolons;
    }
    return semicolons > commas ? QChar(u';') : QChar(u',');
}

QString normalisedHeading(QString h)
{
    h = h.trimmed();
    if (h.endsWith(u':'))
        h.chop(1);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return h.replace(blanks, QStringLiteral(" ")).trimmed().toLower();
}

// A field's text comes from the first of its sources, in order of tier and then of column, that
// gives some text in the row.
enum class PhoneKind { Any, Work, Mobile };
enum class Lines { All, First, Rest };

struct Source {
    int tier = 0;
    QList<qsizetype> columns;  // the parts of the text, joined by `separator` (empty ones left out)
    QString separator = QStringLiteral(" ");
    qsizetype typeColumn = -1;  // the column naming the kind of number; -1: any
    PhoneKind phone = PhoneKind::Any;
    Lines lines = Lines::All;  // a multi-line address: all of it, its first line, or the others
    bool firstOfList = false;  // an address book's "a ::: b" holds several values: the first counts
    QList<qsizetype> alongside;  // columns that say the same as this source, used when it is
};

struct Mapping {
    std::array<std::vector<Source>, 7> fields;
    QList<qsizetype> describing;  // "Phone 1 - Type" and the like: never reported on their own
    std::vector<std::pair<qsizetype, QString>> placeholders;  // what a column holds when it holds nothing
    bool empty() const
    {
        return std::all_of(fields.begin(), fields.end(), [](const std::vector<Source> &f) { return f.empty(); });
    }
};

struct Heading {
    const char *text;  // normalised, UTF-8
    int field;
    int tier;
};

// Headings in Polish, in English, and as the two common address books write them
// (Google Contacts, Outlook), by field. Field 6 and 7 take the web page and the notes, as
// URL and NOTE of a vCard do.
const std::vector<Heading> &headings(ContactKind kind)
{
    static const std::vector<Heading> person{
        {"nazwisko", 0, 0}, {"imię i nazwisko", 0, 0}, {"name", 0, 0}, {"full name", 0, 0}, {"display name", 0, 0},
        {"stanowisko", 1, 0}, {"title", 1, 0}, {"job title", 1, 0}, {"position", 1, 0}, {"organization title", 1, 0},
        {"telefon", 2, 0}, {"phone", 2, 0}, {"telephone", 2, 0}, {"work phone", 2, 0}, {"business phone", 2, 0},
        {"company main phone", 2, 0}, {"business phone 2", 2, 1}, {"primary phone", 2, 1},
        {"telefon kom.", 3, 0}, {"telefon komórkowy", 3, 0}, {"tel. kom.", 3, 0}, {"mobile", 3, 0},
        {"mobile phone", 3, 0}, {"cell", 3, 0}, {"cell phone", 3, 0}, {"mobile number", 3, 0},
        {"email", 4, 0}, {"e-mail", 4, 0}, {"email address", 4, 0}, {"e-mail address", 4, 0}, {"primary email", 4, 0},
        {"e-mail 2 address", 4, 1}, {"e-mail 3 address", 4, 1}, {"secondary email", 4, 1},
        {"dane dodatkowe", 5, 0}, {"dane dodatkowe 1", 5, 0}, {"extra", 5, 0}, {"extra 1", 5, 0}, {"extra data", 5, 0},
        {"additional data", 5, 0}, {"web page", 5, 0}, {"website", 5, 0}, {"web page 1", 5, 0},
        {"dane dodatkowe 2", 6, 0}, {"extra 2", 6, 0}, {"extra data 2", 6, 0}, {"additional data 2", 6, 0}, {"notes", 6, 0},
    };
    static const std::vector<Heading> company{
        {"nazwa", 0, 0}, {"company", 0, 0}, {"company name", 0, 0}, {"organization", 0, 0}, {"organization name", 0, 0},
        {"name", 0, 1}, {"display name", 0, 1},
        {"adres", 1, 0}, {"address", 1, 0}, {"address 1", 1, 0}, {"business street", 1, 0},
        {"adres 2", 2, 0}, {"address 2", 2, 0},
        {"telefon", 3, 0}, {"phone", 3, 0}, {"telephone", 3, 0}, {"work phone", 3, 0}, {"business phone", 3, 0},
        {"company main phone", 3, 0}, {"business phone 2", 3, 1}, {"primary phone", 3, 1},
        {"mobile phone", 3, 2}, {"mobile", 3, 2}, {"other phone", 3, 2}, {"home phone", 3, 2},
        {"email", 4, 0}, {"e-mail", 4, 0}, {"email address", 4, 0}, {"e-mail address", 4, 0}, {"primary email", 4, 0},
        {"dane", 4, 0}, {"dane 1", 4, 0}, {"data", 4, 0}, {"data 1", 4, 0},
        {"dane 2", 5, 0}, {"data 2", 5, 0}, {"web page", 5, 0}, {"website", 5, 0},
        {"dane 3", 6, 0}, {"data 3", 6, 0}, {"notes", 6, 0},
    };
    return kind == ContactKind::Company ? company : person;
}

bool phoneKindFits(const QString &type, PhoneKind kind)
{
    QString t = type.trimmed().toLower();
    if (t.startsWith(u'*'))  // Google marks the preferred number "* Mobile"
        t = t.mid(1).trimmed();
    static const QStringList mobile{"mobile", "cell", QString::fromUtf8("komórka"), QString::fromUtf8("komórkowy")};
    static const QStringList work{"", "work", "main", "praca", QString::fromUtf8("służbowy"), QString::fromUtf8("główny")};
    switch (kind) {
    case PhoneKind::Mobile:
        return mobile.contains(t);
    case PhoneKind::Work:
        return work.contains(t);
    case PhoneKind::Any:
        break;
    }
    return true;
}

Mapping mappingOf(const QStringList &header, ContactKind kind)
{
    QStringList h;
    for (const QString &text : header)
        h.append(normalisedHeading(text));
    auto columnsOf = [&h](std::initializer_list<const char *> names) {
        QList<qsizetype> out;
        for (qsizetype c = 0; c < h.size(); ++c)
            for (const char *n : names)
                if (h[c] == QString::fromUtf8(n))
                    out.append(c);
        return out;
    };
    Mapping m;
    const bool person = kind == ContactKind::Person;

    // Beside a first-name column "Nazwisko" is the surname; beside a job title "Title" is the
    // name's prefix (Outlook writes "Title" for "Mr." or "Dr").
    static const QRegularExpression group(QStringLiteral("^(phone|e-mail|website|address|organization) (\\d+) - (.+)$"));
    const QList<qsizetype> given = columnsOf({"first name", "given name", "imię"});
    bool jobTitle = !columnsOf({"job title", "organization title"}).isEmpty();
    for (const QString &t : h)
        jobTitle = jobTitle || (t.startsWith(QLatin1String("organization ")) && t.endsWith(QLatin1String(" - title")));
    QList<qsizetype> nameParts[5] = {columnsOf({"name prefix"}), given, columnsOf({"middle name", "additional name"}),
                                     columnsOf({"last name", "family name", "surname"}), columnsOf({"name suffix", "suffix"})};
    if (!given.isEmpty())
        nameParts[3] += columnsOf({"nazwisko"});
    if (jobTitle)
        nameParts[0] += columnsOf({"title"});
    QList<qsizetype> partColumns;
    for (QList<qsizetype> &p : nameParts) {
        std::sort(p.begin(), p.end());
        partColumns += p;
    }

    for (qsizetype c = 0; c < h.size(); ++c) {
        if (partColumns.contains(c))
            continue;
        for (const Heading &k : headings(kind)) {
            if (h[c] != QString::fromUtf8(k.text))
                continue;
            Source s;
            s.tier = k.tier;
            s.columns = {c};
            if (k.field == 0 && (person || k.tier > 0))
                s.alongside = partColumns;  // a person's whole name says what its parts say
            m.fields[size_t(k.field)].push_back(s);
        }
    }
    // The whole name from its parts, after any column of the whole name.
    if (!partColumns.isEmpty()) {
        Source s;
        s.tier = person ? 1 : 2;
        for (int i = 0; i < 5; ++i)
            if (!nameParts[i].isEmpty())
                s.columns.append(nameParts[i].first());
        m.fields[0].push_back(s);
    }

    // Numbered groups of Google Contacts: "Phone 1 - Type", "Phone 1 - Value", ...
    auto inGroup = [&](const QString &what, const QString &number, std::initializer_list<const char *> parts) {
        QList<qsizetype> out;
        for (const char *part : parts) {
            const QString name = what + u' ' + number + QStringLiteral(" - ") + QString::fromUtf8(part);
            if (const qsizetype c = h.indexOf(name); c >= 0)
                out.append(c);
        }
        return out;
    };
    for (qsizetype c = 0; c < h.size(); ++c) {
        const QRegularExpressionMatch g = group.match(h[c]);
        if (!g.hasMatch())
            continue;
        const QString what = g.captured(1), number = g.captured(2), part = g.captured(3);
        if (part == QLatin1String("type") || part == QLatin1String("label")) {
            m.describing.append(c);
            continue;
        }
        auto add = [&](int field, int tier, Source s) {
            s.tier = tier;
            if (s.columns.isEmpty())
                s.columns = {c};
            m.fields[size_t(field)].push_back(s);
        };
        Source s;
        s.firstOfList = true;
        if (what == QLatin1String("phone") && part == QLatin1String("value")) {
            const QList<qsizetype> type = inGroup(what, number, {"type", "label"});
            s.typeColumn = type.isEmpty() ? -1 : type.first();
            Source work = s, mobile = s;
            work.phone = PhoneKind::Work;
            mobile.phone = PhoneKind::Mobile;
            if (person) {
                add(2, 0, work);
                add(3, 0, mobile);
            } else {
                add(3, 0, work);
                add(3, 2, s);
            }
        } else if (what == QLatin1String("e-mail") && part == QLatin1String("value")) {
            add(4, 0, s);
        } else if (what == QLatin1String("website") && part == QLatin1String("value")) {
            add(5, 0, s);
        } else if (what == QLatin1String("organization") && part == QLatin1String("name") && !person) {
            add(0, 0, s);
        } else if (what == QLatin1String("organization") && part == QLatin1String("title") && person) {
            add(1, 0, s);
        } else if (what == QLatin1String("address") && !person) {
            // Street, then postal code and city, as a vCard's ADR gives them; the formatted
            // address (the same text in lines) when the parts are empty.
            const QList<qsizetype> formatted = inGroup(what, number, {"formatted"});
            s.alongside = formatted;
            if (part == QLatin1String("street")) {
                add(1, 0, s);
            } else if (part == QLatin1String("postal code")) {
                s.columns = inGroup(what, number, {"postal code", "city"});
                add(2, 0, s);
            } else if (part == QLatin1String("city") && inGroup(what, number, {"postal code"}).isEmpty()) {
                add(2, 0, s);
            } else if (part == QLatin1String("formatted")) {
                s.alongside.clear();
                Source first = s, rest = s;
                first.lines = Lines::First;
                rest.lines = Lines::Rest;
                rest.separator = QStringLiteral(", ");
                add(1, 1, first);
                add(2, 1, rest);
            }
        }
    }
    // Outlook describes each e-mail address in two more columns, and fills some columns it
    // has nothing for with a value of its own.
    static const QRegularExpression emailDetail(QStringLiteral("^e-mail( \\d+)? (type|display name)$"));
    for (qsizetype c = 0; c < h.size(); ++c)
        if (emailDetail.match(h[c]).hasMatch())
            m.describing.append(c);
    const std::pair<const char *, const char *> placeholders[] = {
        {"birthday", "0/0/00"}, {"anniversary", "0/0/00"}, {"gender", "unspecified"},
        {"priority", "normal"}, {"sensitivity", "normal"}, {"private", "false"},
    };
    for (const auto &[heading, value] : placeholders)
        for (qsizetype c : columnsOf({heading}))
            m.placeholders.emplace_back(c, QString::fromLatin1(value));
    // Outlook's business address: the street, then postal code and city.
    if (!person) {
        Source s;
        s.columns = columnsOf({"business postal code"}) + columnsOf({"business city"});
        if (!s.columns.isEmpty())
            m.fields[2].push_back(s);
    }
    for (std::vector<Source> &f : m.fields)
        std::stable_sort(f.begin(), f.end(), [](const Source &a, const Source &b) {
            return a.tier != b.tier ? a.tier < b.tier : a.columns.first() < b.columns.first();
        });
    return m;
}

// The text a source gives in a row; empty when it gives none there.
QString sourceText(const Source &s, const QStringList &row)
{
    auto cell = [&row](qsizetype c) { return c < row.size() ? row[c] : QString(); };
    if (s.typeColumn >= 0 && !phoneKindFits(cell(s.typeColumn), s.phone))
        return QString();
    QStringList parts;
    for (qsizetype c : s.columns) {
        QString v = cell(c);
        if (s.firstOfList)
            v = v.section(QStringLiteral(" ::: "), 0, 0);
        if (s.lines != Lines::All) {
            static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
            const QStringList lines = v.split(lineBreak, Qt::SkipEmptyParts);
            v = s.lines == Lines::First ? lines.value(0) : lines.mid(1).join(s.separator);
        }
        if (!v.trimmed().isEmpty())
            parts.append(s.columns.size() > 1 ? v.trimmed() : v);
    }
    return parts.join(s.separator);
}

QString quoted(const QString &v)
{
    if (!v.contains(u',') && !v.contains(u'"') && !v.contains(u'\n') && !v.contains(u'\r'))
        return v;
    QString out = v;
    out.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + out + u'"';
}
}  // namespace

QList<QStringList> parseCsv(const QString &text, QChar separator)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool inQuotes = false, rowStarted = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"') {
            inQuotes = true;
            rowStarted = true;
        } else if (c == separator) {
            row.append(field);
            field.clear();
            rowStarted = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            row.append(field);
            rows.append(row);
            row.clear();
            field.clear();
            rowStarted = false;
        } else {
            field += c;
            rowStarted = true;
        }
    }
    if (rowStarted || inQuotes) {
        row.append(field);
        rows.append(row);
    }
    return rows;
}

ReadEntries readCsvEntries(QByteArrayView bytes, ContactKind kind)
{
    const QString text = decodeCsvBytes(bytes);
    const QList<QStringList> rows = parseCsv(text, detectSeparator(text));
    if (rows.isEmpty())
        throw IoError(0, uiText(UiText::CsvEmpty));
    const QStringList &header = rows[0];
    const Mapping mapping = mappingOf(header, kind);
    if (mapping.empty())
        throw IoError(0, uiText(UiText::CsvNoField));

    ReadEntries read;
    std::vector<bool> used(size_t(header.size()), false), filled(size_t(header.size()), false);
    auto mark = [&used](qsizetype c) {
        if (c >= 0 && c < qsizetype(used.size()))
            used[size_t(c)] = true;
    };
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList &row = rows[r];
        ContactTexts e;
        bool blank = true;
        for (size_t f = 0; f < e.size(); ++f) {
            for (const Source &s : mapping.fields[f]) {
                e[f] = sourceText(s, row);
                if (e[f].isEmpty())
                    continue;
                for (qsizetype c : s.columns + s.alongside)
                    mark(c);
                mark(s.typeColumn);
                break;
            }
            blank = blank && e[f].trimmed().isEmpty();
        }
        for (qsizetype c = 0; c < row.size() && c < header.size(); ++c) {
            const QString v = row[c].trimmed();
            const bool placeholder = std::any_of(mapping.placeholders.begin(), mapping.placeholders.end(), [&](const auto &p) {
                return p.first == c && v.compare(p.second, Qt::CaseInsensitive) == 0;
            });
            if (!v.isEmpty() && !placeholder)
                filled[size_t(c)] = true;
        }
        if (!blank)
            read.add(e, int(std::min<qsizetype>(r + 1, INT_MAX)));
    }
    for (qsizetype c = 0; c < header.size(); ++c)
        if (filled[size_t(c)] && !used[size_t(c)] && !mapping.describing.contains(c))
            read.unusedColumns.append(header[c].trimmed().isEmpty() ? QString::number(c + 1) : header[c].trimmed());
    return read;
}

std::vector<ContactTexts> readCsv(QByteArrayView bytes, ContactKind kind)
{
    return readCsvEntries(bytes, kind).entries;
}

QByteArray writeCsv(const std::vector<ContactTexts> &entries, ContactKind kind)
{
    QByteArray out("\xEF\xBB\xBF");
    auto appendRow = [&out](const std::array<QString, 7> &fields) {
        QStringList cells;
        for (const QString &f : fields)
            cells.append(quoted(f));
        out.append(cells.join(u',').toUtf8());
        out.append("\r\n");
    };
    appendRow(polishFieldCaptions(kind));
    for (const ContactTexts &e : entries)
        appendRow(e);
    return out;
}
}  // namespace tessaly
