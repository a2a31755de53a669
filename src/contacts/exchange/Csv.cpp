#include "contacts/exchange/Csv.h"
#include "platform/core/UiTexts.h"

#include "platform/core/Cp1250.h"
#include "platform/core/IoError.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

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

// Headings in Polish and English, by field.
const QHash<QString, int> &headings(ContactKind kind)
{
    static const QHash<QString, int> person{
        {"nazwisko", 0}, {"imię i nazwisko", 0}, {"name", 0}, {"full name", 0},
        {"stanowisko", 1}, {"title", 1}, {"job title", 1}, {"position", 1},
        {"telefon", 2}, {"phone", 2}, {"telephone", 2}, {"work phone", 2},
        {"telefon kom.", 3}, {"telefon komórkowy", 3}, {"tel. kom.", 3}, {"mobile", 3},
        {"mobile phone", 3}, {"cell", 3}, {"cell phone", 3},
        {"email", 4}, {"e-mail", 4}, {"email address", 4}, {"e-mail address", 4},
        {"dane dodatkowe", 5}, {"dane dodatkowe 1", 5}, {"extra", 5}, {"extra 1", 5},
        {"extra data", 5}, {"additional data", 5},
        {"dane dodatkowe 2", 6}, {"extra 2", 6}, {"extra data 2", 6}, {"additional data 2", 6},
    };
    static const QHash<QString, int> company{
        {"nazwa", 0}, {"name", 0}, {"company", 0}, {"company name", 0},
        {"adres", 1}, {"address", 1}, {"address 1", 1},
        {"adres 2", 2}, {"address 2", 2},
        {"telefon", 3}, {"phone", 3}, {"telephone", 3},
        {"email", 4}, {"e-mail", 4}, {"dane", 4}, {"dane 1", 4}, {"data", 4}, {"data 1", 4},
        {"dane 2", 5}, {"data 2", 5},
        {"dane 3", 6}, {"data 3", 6},
    };
    return kind == ContactKind::Company ? company : person;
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

std::vector<ContactTexts> readCsv(QByteArrayView bytes, ContactKind kind)
{
    const QString text = decodeCsvBytes(bytes);
    const QList<QStringList> rows = parseCsv(text, detectSeparator(text));
    if (rows.isEmpty())
        throw IoError(0, uiText(UiText::CsvEmpty));

    // Column of each field, -1 when the file has none; the first column naming a field counts.
    std::array<qsizetype, 7> column;
    column.fill(-1);
    bool any = false;
    const QHash<QString, int> &known = headings(kind);
    for (qsizetype c = 0; c < rows[0].size(); ++c) {
        const auto it = known.constFind(normalisedHeading(rows[0][c]));
        if (it != known.cend() && column[size_t(*it)] < 0) {
            column[size_t(*it)] = c;
            any = true;
        }
    }
    // Address books export the name in two columns; without a column for the whole name (or
    // with only a surname column beside a first name) the name is both, joined by a space.
    qsizetype first = -1, last = -1;
    if (kind == ContactKind::Person) {
        static const QStringList firstNames{"first name", "given name", QString::fromUtf8("imię")};
        static const QStringList lastNames{"last name", "family name", "surname", "nazwisko"};
        for (qsizetype c = 0; c < rows[0].size(); ++c) {
            const QString h = normalisedHeading(rows[0][c]);
            if (first < 0 && firstNames.contains(h))
                first = c;
            else if (last < 0 && lastNames.contains(h))
                last = c;
        }
        const bool nameIsSurname = column[0] >= 0 && column[0] == last;
        if (first < 0 || (column[0] >= 0 && !nameIsSurname))
            first = last = -1;
        else
            any = true;
    }
    if (!any)
        throw IoError(0, uiText(UiText::CsvNoField));

    std::vector<ContactTexts> entries;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList &row = rows[r];
        ContactTexts e;
        bool blank = true;
        for (size_t f = 0; f < e.size(); ++f) {
            if (column[f] >= 0 && column[f] < row.size())
                e[f] = row[column[f]];
            if (f == 0 && first >= 0) {
                const QString given = first < row.size() ? row[first].trimmed() : QString();
                const QString family = last >= 0 && last < row.size() ? row[last].trimmed() : QString();
                e[f] = given.isEmpty() || family.isEmpty() ? given + family : given + u' ' + family;
            }
            blank = blank && e[f].trimmed().isEmpty();
        }
        if (!blank)
            entries.push_back(e);
    }
    return entries;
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
