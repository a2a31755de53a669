/*
 * Turns the contact fields of a card into vCard text. vCardEscape makes one value fit inside a
 * property, and vCardPayload trims each field, skips the empty ones and wraps the rest in BEGIN,
 * VERSION and END lines. Escaping is applied per value only, so the separators the payload writes
 * itself, such as the semicolons of N and ADR and the colon after each property name, stay as they
 * are.
 */
#include "designer/qrcode/VCard.h"

#include <QStringList>

namespace tessaly {

QString vCardEscape(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // Each of these three is prefixed with a backslash in one pass, so an input backslash is
        // doubled and never read as an escape: a;b\c becomes a\;b\\c.
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF, a lone CR and a lone LF are each one line break.
            if (c == QLatin1Char('\r') && i + 1 < value.size() && value[i + 1] == QLatin1Char('\n'))
                ++i;
            out += QLatin1String("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray vCardPayload(const std::array<QString, TKLabel::kContactFieldCount> &fields)
{
    // Fields are numbered from 1 as in field order, so field(1) reads index 0.
    auto field = [&](int number) { return fields[size_t(number - 1)].trimmed(); };
    QStringList lines;
    auto add = [&](const char *property, const QString &value) {
        if (!value.isEmpty())
            lines << QLatin1String(property) + QLatin1Char(':') + vCardEscape(value);
    };
    const QString name = field(1);
    if (!name.isEmpty()) {
        // Splits at the last space: "a b c" gives family "c" and given "a b"; a single word is all
        // family name with an empty given part.
        const qsizetype blank = name.lastIndexOf(QLatin1Char(' '));
        const QString family = blank < 0 ? name : name.mid(blank + 1);
        const QString given = blank < 0 ? QString() : name.left(blank).trimmed();
        lines << QStringLiteral("N:%1;%2;;;").arg(vCardEscape(family), vCardEscape(given));
        add("FN", name);
    }
    add("ORG", field(8));
    add("TITLE", field(2));
    add("TEL;TYPE=WORK,VOICE", field(3));
    add("TEL;TYPE=CELL", field(4));
    add("TEL;TYPE=WORK", field(11));
    add("EMAIL;TYPE=INTERNET", field(5));
    const QString street = field(9), locality = field(10);
    if (!street.isEmpty() || !locality.isEmpty())
        lines << QStringLiteral("ADR;TYPE=WORK:;;%1;%2;;;").arg(vCardEscape(street), vCardEscape(locality));
    // Field 6 is the one contact files fill from a web page and write back as URL.
    add("URL", field(6));
    add("NOTE", field(7));
    // The header is prepended only after the properties, so a contact with no filled field yields
    // an empty payload rather than a bare envelope.
    if (lines.isEmpty())
        return QByteArray();
    lines.prepend(QStringLiteral("VERSION:3.0"));
    lines.prepend(QStringLiteral("BEGIN:VCARD"));
    lines << QStringLiteral("END:VCARD");
    // One more CR LF ends the last line.
    return (lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8();
}

}  // namespace tessaly
