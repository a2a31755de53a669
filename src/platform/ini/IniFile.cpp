/*
 * Parses INI bytes into a list of lines, each kept with its exact text and line break. Each line
 * is tagged as a header, a key or other, with its name decoded from Windows-1250. toBytes joins
 * the lines back together, so bytes that were never edited come out unchanged. Lookups walk the
 * list: findSection finds the first matching header, sectionEnd finds the next header after it,
 * and findKey searches between the two. setValue either rewrites one line or inserts new lines,
 * and marks the file as modified.
 */
#include "platform/ini/IniFile.h"

#include "platform/core/Cp1250.h"

namespace tessaly {
namespace {
// Only space and tab count as blanks; CR and LF were already split off into the line break.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray trimmed(const QByteArray &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

std::optional<QString> headerOf(const QByteArray &line)
{
    const QByteArray t = trimmed(line);
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype close = t.indexOf(']');
    // The name ends at the first ']', and anything after it is ignored: "[A] x" gives "A". A
    // header without ']' takes the rest of the line: "[Main" gives "Main".
    return fromCp1250(trimmed(t.mid(1, close < 0 ? -1 : close - 1)));
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString valueOf(const QByteArray &line)
{
    // The value starts after the first '='; "Key = 'abc' " gives abc after trimming and removing
    // one pair of quotes.
    QByteArray v = trimmed(line.mid(line.indexOf('=') + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    // Windows-1250 uses one byte per character, so cutting at 2,047 bytes before decoding cuts at
    // 2,047 characters.
    if (v.size() > IniFile::kMaxValueLength)
        v.truncate(IniFile::kMaxValueLength);
    return fromCp1250(v);
}

QByteArray encodeValue(const QString &value)
{
    QString v = value;
    // CRLF is replaced first, so it becomes one blank and not two.
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QByteArray bytes = toCp1250(v);
    const bool edgeBlank = !bytes.isEmpty() && (isBlank(bytes.front()) || isBlank(bytes.back()));
    const bool quoted = bytes.size() >= 2 && (bytes.front() == '"' || bytes.front() == '\'') &&
                        bytes.back() == bytes.front();
    if (edgeBlank || quoted)
        bytes = '"' + bytes + '"';
    return bytes;
}
}  // namespace

std::optional<QString> iniKeyOf(const QByteArray &line)
{
    const QByteArray t = trimmed(line);
    // Blank lines, comments and headers are never keys.
    if (t.isEmpty() || t.front() == ';' || t.front() == '[')
        return std::nullopt;
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return fromCp1250(trimmed(line.left(eq)));
}

IniFile::Line IniFile::makeLine(const QByteArray &text, const QByteArray &eol)
{
    // Blank lines, comments and lines without '=' stay Other and are only written back out.
    Line line{text, eol, Kind::Other, QString()};
    // The header test comes first, so "[a=b]" is a header, not a key.
    if (auto h = headerOf(text)) {
        line.kind = Kind::Header;
        line.name = *h;
    } else if (auto k = iniKeyOf(text)) {
        line.kind = Kind::Key;
        line.name = *k;
    }
    return line;
}

IniFile IniFile::fromBytes(const QByteArray &bytes)
{
    IniFile ini;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype i = start;
        // A line ends at CR or LF, and CRLF counts as one break: "a\r\n\nb" gives "a" with "\r\n",
        // "" with "\n", and "b" with no break. Empty input gives no lines.
        while (i < n && bytes[i] != '\r' && bytes[i] != '\n')
            ++i;
        const QByteArray text = bytes.mid(start, i - start);
        QByteArray eol;
        if (i < n) {
            const qsizetype eolLen = (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n') ? 2 : 1;
            eol = bytes.mid(i, eolLen);
            i += eolLen;
        }
        ini.lines_.append(makeLine(text, eol));
        start = i;
    }
    return ini;
}

QByteArray IniFile::toBytes() const
{
    QByteArray out;
    for (const Line &l : lines_)
        out += l.text + l.eol;
    return out;
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    for (const Line &l : lines_)
        if (l.kind == Kind::Header)
            names << l.name;
    return names;
}

int IniFile::findSection(const QString &section) const
{
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Header && sameName(lines_[i].name, section))
            return i;
    return -1;
}

int IniFile::sectionEnd(int header) const
{
    // The section runs up to the next header or to the end of the file.
    int i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Header)
        ++i;
    return i;
}

int IniFile::findKey(int header, const QString &key) const
{
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Key && sameName(lines_[i].name, key))
            return i;
    return -1;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    const int header = findSection(section);
    if (header < 0)
        return out;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Key)
            out << lines_[i].name;
    return out;
}

bool IniFile::hasSection(const QString &section) const { return findSection(section) >= 0; }

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    const int header = findSection(section);
    return header >= 0 && findKey(header, key) >= 0;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const int header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const int at = findKey(header, key);
    if (at < 0)
        return std::nullopt;
    return valueOf(lines_[at].text);
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    // The key is written with the spelling the caller gave; a new section takes the same line.
    const QByteArray text = toCp1250(key) + '=' + encodeValue(value);
    modified_ = true;
    const int header = findSection(section);
    if (header < 0) {
        // A last line without a break gets one, so the header starts a line of its own.
        if (!lines_.isEmpty() && lines_.back().eol.isEmpty())
            lines_.back().eol = "\r\n";
        lines_.append(makeLine('[' + toCp1250(section) + ']', "\r\n"));
        lines_.append(makeLine(text, "\r\n"));
        return;
    }
    if (const int at = findKey(header, key); at >= 0) {
        // The key keeps its spelling and the blanks before '='.
        QByteArray &line = lines_[at].text;
        // Everything up to and including '=' is kept, and the old value with its blanks is
        // dropped: "Name = old" becomes "Name =new".
        line = line.left(line.indexOf('=') + 1) + encodeValue(value);
        return;
    }
    // After the section's last line that is not blank: blank lines that separate it from the
    // next section stay in front of that section.
    int insertAt = sectionEnd(header);
    // Blank lines at the end of the section are skipped, but never the header itself. With "[A]",
    // "x=1", "", "[B]", the new key goes after x=1.
    while (insertAt > header + 1 && trimmed(lines_[insertAt - 1].text).isEmpty())
        --insertAt;
    // The line before the new key may be the file's last line without a break, possibly the header
    // itself; it gets one so the key starts a line of its own.
    if (lines_[insertAt - 1].eol.isEmpty())
        lines_[insertAt - 1].eol = "\r\n";
    lines_.insert(insertAt, makeLine(text, "\r\n"));
}
}  // namespace tessaly
