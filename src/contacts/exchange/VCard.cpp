/*
 * Reads vCard bytes into contact entries and writes entries back as vCard 4.0. Reading runs bytes
 * through unfold into content lines that keep their first physical line number. parseProperty
 * splits each line into a name, types, charset, encoding and the raw value. readVCardEntries
 * follows BEGIN/END depth and collects the properties of each card, and entryOf maps them onto the
 * numbered fields of a ContactTexts by kind. A value is decoded only when a field takes it:
 * quoted-printable first, then the charset, then backslash escapes. Writing escapes each value and
 * folds each line through appendFolded.
 */
#include "contacts/exchange/VCard.h"
#include "platform/core/UiTexts.h"

#include "platform/core/Cp1250.h"
#include "platform/core/IoError.h"

#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace tessaly {
namespace {

// One content line after unfolding: NAME;params:value, the value still in its transfer form.
struct Property {
    QByteArray name;     // upper case, without group
    QStringList types;   // TYPE values and bare 2.1 parameters, lower case
    QByteArray charset;  // lower case, empty for UTF-8
    // Both flags are set either by ENCODING= or by a bare 2.1 parameter. entryOf skips every
    // binary property.
    bool quotedPrintable = false;
    bool binary = false;
    // The raw bytes after the value colon; nothing in them is decoded yet.
    QByteArray value;
};

// Index of the first ':' that is not inside a quoted parameter value, or -1.
qsizetype valueColon(QByteArrayView line)
{
    // A ':' inside a quoted parameter, such as TYPE="a:b", is not taken as the value separator.
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return -1;
}

bool isQuotedPrintableLine(QByteArrayView line)
{
    const qsizetype colon = valueColon(line);
    if (colon < 0)
        return false;
    // Only the part before the value colon is tested, upper-cased so case does not matter, so a
    // value that merely contains the word does not count.
    return line.first(colon).toByteArray().toUpper().contains("QUOTED-PRINTABLE");
}

// One content line and the physical line it begins on (counted from 1).
struct ContentLine {
    QByteArray text;
    int line;
};

// Physical lines joined into content lines: a line starting with a blank continues the one
// before it, and so does any line after a quoted-printable line that ends in a soft break.
QList<ContentLine> unfold(QByteArrayView bytes)
{
    QList<ContentLine> lines;
    bool softBreak = false;
    qsizetype start = 0;
    int number = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line = bytes.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        // A last line without '\n' is still read, and a trailing '\n' adds no empty content line
        // because the loop stops when start reaches the end.
        start = end + 1;
        ++number;

        // The previous content line ended in a quoted-printable soft break. Its '=' is removed and
        // this whole physical line is appended, leading blanks included.
        if (softBreak && !lines.isEmpty()) {
            lines.last().text.chop(1);  // the '=' of the soft break
            lines.last().text.append(line);
        } else if (!lines.isEmpty() && !line.isEmpty() && (line[0] == ' ' || line[0] == '\t')) {
            lines.last().text.append(line.sliced(1));
        } else {
            lines.append({line.toByteArray(), number});
        }
        const QByteArray &last = lines.last().text;
        // Rechecked after every append, so a quoted-printable value broken over several lines
        // keeps joining.
        softBreak = last.endsWith('=') && isQuotedPrintableLine(last);
    }
    return lines;
}

// Always returns at least one part, even for empty input, which parseProperty relies on when it
// calls head.first().
QList<QByteArray> splitUnquoted(QByteArrayView s, char separator)
{
    QList<QByteArray> parts;
    bool quoted = false;
    qsizetype from = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == '"')
            quoted = !quoted;
        else if (s[i] == separator && !quoted) {
            parts.append(s.sliced(from, i - from).toByteArray());
            from = i + 1;
        }
    }
    parts.append(s.sliced(from).toByteArray());
    return parts;
}

QByteArray unquote(QByteArray v)
{
    v = v.trimmed();
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
        v = v.mid(1, v.size() - 2);
    return v;
}

bool parseProperty(const QByteArray &line, Property *p)
{
    const qsizetype colon = valueColon(line);
    // A line with no colon, or with nothing before it, has no name and is not a property; the
    // reader skips it.
    if (colon <= 0)
        return false;
    const QList<QByteArray> head = splitUnquoted(QByteArrayView(line).first(colon), ';');
    QByteArray name = head.first().trimmed().toUpper();
    // Only the last dotted segment is kept, so "item1.TEL" becomes "TEL".
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
        name = name.mid(dot + 1);
    p->name = name;
    p->value = line.mid(colon + 1);
    for (qsizetype i = 1; i < head.size(); ++i) {
        const QByteArray &param = head[i];
        const qsizetype eq = param.indexOf('=');
        const QByteArray key = (eq < 0 ? param : param.left(eq)).trimmed().toUpper();
        const QByteArray value = eq < 0 ? QByteArray() : unquote(param.mid(eq + 1));
        // A bare 2.1 parameter such as "TEL;CELL:" becomes a type, except the encoding words.
        if (eq < 0) {
            if (key == "QUOTED-PRINTABLE")
                p->quotedPrintable = true;
            else if (key == "BASE64" || key == "B")
                p->binary = true;
            else if (!key.isEmpty())
                p->types.append(QString::fromLatin1(key).toLower());
        } else if (key == "ENCODING") {
            const QByteArray enc = value.toUpper();
            if (enc == "QUOTED-PRINTABLE")
                p->quotedPrintable = true;
            else if (enc == "B" || enc == "BASE64")
                p->binary = true;
        } else if (key == "CHARSET") {
            p->charset = value.toLower();
        } else if (key == "TYPE") {
            // "TYPE=work,voice" adds "work" and "voice"; repeated TYPE parameters add to the same
            // list.
            for (const QByteArray &t : splitUnquoted(value, ','))
                if (!unquote(t).isEmpty())
                    p->types.append(QString::fromLatin1(unquote(t)).toLower());
        }
    }
    return true;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray decodeQuotedPrintable(QByteArrayView in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        // "=C5" becomes the byte 0xC5. An '=' without two hex digits after it is kept as it
        // stands, unless it is the very last byte.
        if (in[i] == '=' && i + 2 < in.size() && hexDigit(in[i + 1]) >= 0 && hexDigit(in[i + 2]) >= 0) {
            out.append(char(hexDigit(in[i + 1]) * 16 + hexDigit(in[i + 2])));
            i += 2;
        } else if (in[i] == '=' && i + 1 == in.size()) {
            // A soft break left at the very end.
        } else {
            out.append(in[i]);
        }
    }
    return out;
}

QString decodeText(const QByteArray &bytes, const QByteArray &charset)
{
    // Windows-1250 and the Latin-1 family are decoded directly. Any other named charset goes
    // through QStringDecoder and is used only if it decodes without error. Everything else is
    // tried as UTF-8 and falls back to Windows-1250.
    if (charset == "windows-1250" || charset == "cp1250" || charset == "x-cp1250")
        return fromCp1250(bytes);
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii")
        return QString::fromLatin1(bytes);
    if (!charset.isEmpty() && charset != "utf-8" && charset != "utf8") {
        QStringDecoder named(charset.constData());
        if (named.isValid()) {
            QString s = named.decode(bytes);
            if (!named.hasError())
                return s;
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString s = utf8.decode(bytes);
    // Old files without a charset are often in the Windows code page.
    return utf8.hasError() ? fromCp1250(bytes) : s;
}

QString valueText(const Property &p)
{
    // Quoted-printable is undone before the charset, because its escapes stand for bytes in that
    // charset.
    return decodeText(p.quotedPrintable ? decodeQuotedPrintable(p.value) : p.value, p.charset);
}

// Splits a structured value at the separators that are not escaped; the parts keep their escapes.
QStringList splitComponents(const QString &v)
{
    QStringList parts;
    QString cur;
    for (qsizetype i = 0; i < v.size(); ++i) {
        // An escaped pair is copied whole, so "a\;b" stays one part; unescape runs on each part
        // afterwards.
        if (v[i] == u'\\' && i + 1 < v.size()) {
            cur += v[i];
            cur += v[i + 1];
            ++i;
        } else if (v[i] == u';') {
            parts.append(cur);
            cur.clear();
        } else {
            cur += v[i];
        }
    }
    parts.append(cur);
    return parts;
}

QString unescape(const QString &v)
{
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == u'\\' && i + 1 < v.size()) {
            const QChar n = v[i + 1];
            // \n or \N becomes a line break, and \\, \, \; and \: become the bare character. Any
            // other pair, and a lone trailing backslash, are kept as they are.
            if (n == u'n' || n == u'N')
                out += u'\n';
            else if (n == u'\\' || n == u',' || n == u';' || n == u':')
                out += n;
            else {
                out += v[i];
                out += n;
            }
            ++i;
        } else {
            out += v[i];
        }
    }
    return out;
}

// Each part is trimmed and blank parts are dropped, so empty components never leave doubled
// separators.
QString joinNonEmpty(const QStringList &parts, const QString &separator)
{
    QStringList kept;
    for (const QString &p : parts)
        if (!p.trimmed().isEmpty())
            kept.append(p.trimmed());
    return kept.join(separator);
}

QStringList components(const Property &p, int count)
{
    QStringList parts = splitComponents(valueText(p));
    for (QString &s : parts)
        s = unescape(s);
    // Padded so callers can index up to count - 1 even when the value has fewer parts; extra parts
    // are kept.
    while (parts.size() < count)
        parts.append(QString());
    return parts;
}

QString telText(const Property &p)
{
    QString v = unescape(valueText(p));
    // A vCard 4.0 number may be a tel: URI; the prefix is removed whatever its case.
    if (v.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
        v = v.mid(4);
    return v;
}

// A TEL is the work number when it says work or voice, or nothing but "pref".
bool isWorkPhone(const QStringList &types)
{
    // Worked through: {} gives true, {pref} true, {work,home} true, {home} false, and {cell,work}
    // false, because cell is checked first.
    if (types.contains(QLatin1String("cell")))
        return false;
    if (types.contains(QLatin1String("work")) || types.contains(QLatin1String("voice")))
        return true;
    for (const QString &t : types)
        if (t != QLatin1String("pref"))
            return false;
    return true;
}

void setOnce(QString &field, const QString &value)
{
    // Only an empty field is filled, so the first property of a kind that gives text wins; an
    // empty one leaves room for a later one.
    if (field.isEmpty())
        field = value;
}

ContactTexts entryOf(const QList<Property> &props, ContactKind kind)
{
    ContactTexts e;
    QString fn, nName, org, anyTel;
    for (const Property &p : props) {
        if (p.binary)
            continue;
        if (p.name == "FN")
            setOnce(fn, unescape(valueText(p)));
        else if (p.name == "N" && nName.isEmpty()) {
            const QStringList n = components(p, 5);
            nName = joinNonEmpty({n[3], n[1], n[2], n[0], n[4]}, QStringLiteral(" "));
        } else if (p.name == "ORG")
            setOnce(org, joinNonEmpty(components(p, 1), QStringLiteral(", ")));
        else if (p.name == "EMAIL")
            setOnce(e[4], unescape(valueText(p)));
        else if (p.name == "URL")
            setOnce(e[5], unescape(valueText(p)));
        else if (p.name == "NOTE")
            setOnce(e[6], unescape(valueText(p)));
        else if (kind == ContactKind::Person && p.name == "TITLE")
            setOnce(e[1], unescape(valueText(p)));
        else if (p.name == "TEL") {
            // For a person, a cell number goes to field 3 and a work, voice or untyped number to
            // field 2; other types such as home are ignored. For a company, work-like numbers go
            // to field 3, and the first TEL of any type is kept as the fallback.
            if (kind == ContactKind::Person) {
                if (p.types.contains(QLatin1String("cell")))
                    setOnce(e[3], telText(p));
                else if (isWorkPhone(p.types))
                    setOnce(e[2], telText(p));
            } else {
                if (isWorkPhone(p.types))
                    setOnce(e[3], telText(p));
                setOnce(anyTel, telText(p));
            }
        } else if (kind == ContactKind::Company && p.name == "ADR" && e[1].isEmpty() && e[2].isEmpty()) {
            // post office box; extended; street; locality; region; postal code; country
            const QStringList a = components(p, 7);
            e[1] = a[2];
            e[2] = joinNonEmpty({a[5], a[3]}, QStringLiteral(" "));
        }
    }
    if (kind == ContactKind::Person) {
        // A blank FN falls back to the name built from N.
        e[0] = fn.trimmed().isEmpty() ? nName : fn;
    } else {
        e[0] = org.isEmpty() ? fn : org;
        // Used only when no work-like TEL filled field 3.
        setOnce(e[3], anyTel);
    }
    return e;
}

QString escape(const QString &v)
{
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        // The colon is not escaped. CR LF, a lone CR and a lone LF each become one "\n".
        if (c == u'\\' || c == u',' || c == u';') {
            out += u'\\';
            out += c;
        } else if (c == u'\r') {
            // The CR of a CR LF pair is skipped so that the LF alone writes the "\n".
            if (i + 1 < v.size() && v[i + 1] == u'\n')
                continue;
            out += QLatin1String("\\n");
        } else if (c == u'\n') {
            out += QLatin1String("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

// One content line folded at 75 octets, never inside a UTF-8 sequence.
void appendFolded(QByteArray &out, const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    qsizetype from = 0;
    int limit = 75;
    // The first line carries up to 75 bytes. Continuation lines carry 74, because their leading
    // blank counts toward the 75.
    while (bytes.size() - from > limit) {
        qsizetype cut = from + limit;
        // Backs off while the cut byte is a UTF-8 continuation byte (10xxxxxx), so every piece
        // starts on a character. Stopping at from + 1 keeps each piece at least one byte long.
        while (cut > from + 1 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(bytes.mid(from, cut - from));
        out.append("\r\n ");
        from = cut;
        limit = 74;
    }
    out.append(bytes.mid(from));
    out.append("\r\n");
}
}  // namespace

ReadEntries readVCardEntries(QByteArrayView bytes, ContactKind kind)
{
    // A UTF-8 byte-order mark is dropped before unfolding.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    ReadEntries read;
    QList<Property> props;
    int depth = 0;      // 1 inside a card, more inside a card a 2.1 AGENT holds
    int cardLine = 0;
    bool afterAgent = false;  // the line before was "AGENT:" whose card follows
    bool sawCard = false;
    auto finish = [&](bool terminated) {
        // Records the index the entry is about to get, so the report can name it as unterminated.
        if (!terminated)
            read.unterminated.push_back(read.entries.size());
        read.add(entryOf(props, kind), cardLine);
    };
    for (const ContentLine &line : unfold(bytes)) {
        Property p;
        if (!parseProperty(line.text, &p))
            continue;
        const QByteArray value = p.value.trimmed().toUpper();
        // Returns whether the previous parsed line was an empty AGENT and sets the flag for the
        // next one. Lines that fail parseProperty do not reset it.
        const bool agentBefore = std::exchange(afterAgent, p.name == "AGENT" && value.isEmpty());
        if (p.name == "BEGIN" && value == "VCARD") {
            // The agent's card only deepens the nesting; its properties are never collected, since
            // only depth 1 collects.
            if (depth > 0 && agentBefore) {
                ++depth;
                continue;
            }
            // A BEGIN inside a card that no AGENT asked for means that card lost its END line:
            // it ends here, and the cards after it are read as usual.
            if (depth > 0)
                finish(false);
            props.clear();
            depth = 1;
            cardLine = line.line;
            sawCard = true;
        } else if (p.name == "END" && value == "VCARD" && depth > 0) {
            if (--depth == 0)
                finish(true);
        } else if (depth == 1) {
            props.append(p);
        }
    }
    // A last card without its END line still counts.
    if (depth > 0)
        finish(false);
    // Only a file with no BEGIN:VCARD at all fails. Cards without properties still yield entries.
    if (!sawCard)
        throw IoError(0, uiText(UiText::NoVCard));
    return read;
}

std::vector<ContactTexts> readVCards(QByteArrayView bytes, ContactKind kind)
{
    return readVCardEntries(bytes, kind).entries;
}

QByteArray writeVCards(const std::vector<ContactTexts> &entries, ContactKind kind)
{
    QByteArray out;
    for (const ContactTexts &e : entries) {
        auto prop = [&](const char *head, const QString &value) {
            // Empty fields are left out, but FN below is written even when the name is empty.
            if (!value.isEmpty())
                appendFolded(out, QLatin1String(head) + QLatin1Char(':') + escape(value));
        };
        out.append("BEGIN:VCARD\r\nVERSION:4.0\r\n");
        // FN is required in every card; the company's name is also its ORG.
        appendFolded(out, QStringLiteral("FN:") + escape(e[0]));
        if (kind == ContactKind::Person) {
            prop("TITLE", e[1]);
            // For a person, field 1 is TITLE, field 2 the work number and field 3 the cell number.
            prop("TEL;VALUE=text;TYPE=work,voice", e[2]);
            prop("TEL;VALUE=text;TYPE=cell", e[3]);
        } else {
            out.append("KIND:org\r\n");
            prop("ORG", e[0]);
            // An address is written only when the street or the locality has text.
            if (!e[1].isEmpty() || !e[2].isEmpty()) {
                // "00-950 Warszawa": a first word with a digit is the postal code.
                QString code, locality = e[2];
                const qsizetype space = e[2].indexOf(u' ');
                const QString first = space < 0 ? e[2] : e[2].left(space);
                // "Kraków" alone gives only a locality; "31-000" alone gives only a code, with the
                // locality empty.
                if (std::any_of(first.begin(), first.end(), [](QChar c) { return c.isDigit(); })) {
                    code = first;
                    locality = space < 0 ? QString() : e[2].mid(space + 1);
                }
                // The components are PO box and extended (both empty), street, locality, region
                // (empty), postal code and country (empty). Each text is escaped so a ';' in it
                // cannot shift the components.
                appendFolded(out, QStringLiteral("ADR;TYPE=work:;;%1;%2;;%3;").arg(escape(e[1]), escape(locality), escape(code)));
            }
            prop("TEL;VALUE=text;TYPE=work,voice", e[3]);
        }
        prop("EMAIL", e[4]);
        prop("URL", e[5]);
        prop("NOTE", e[6]);
        out.append("END:VCARD\r\n");
    }
    return out;
}
}  // namespace tessaly
