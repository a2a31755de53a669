/*
 * Converts a component tree to and from its text form. Each object is an 'object', 'inherited' or
 * 'inline' header line, then indented "name = value" property lines, its child objects, and a
 * closing 'end'. TextWriter writes CR LF line ends and two spaces of indentation per level,
 * splitting long strings and binary blocks over several lines. TextReader is a recursive-descent
 * parser over one byte cursor that treats any byte up to 32 as blank and throws StreamError with a
 * line number on any fault. Both sides share the hex-digit tables, and decodeHex32 speeds up
 * reading binary blocks.
 */
#include "templates/format/StreamText.h"

#include "platform/core/Cp1250.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessaly {

namespace {

// Strings longer than this start on a new line and are split into lines of about this many
// characters, each line but the last ending in " +".
constexpr int kStringLineLength = 64;  // characters of a string per line
// 32 bytes make 64 hex digits per line; a value of 32 bytes or more is written over several lines.
constexpr int kBinaryLineBytes = 32;   // bytes of binary data per line

// Maps each byte to its value as a hex digit, or -1 for any byte that is not one. It is built at
// compile time and used by the number and binary readers.
struct HexTable {
    signed char v[256];
    constexpr HexTable() : v()
    {
        for (int i = 0; i < 256; ++i)
            v[i] = -1;
        for (int i = 0; i < 10; ++i)
            v['0' + i] = char(i);
        // Both letter cases map to 10..15.
        for (int i = 0; i < 6; ++i) {
            v['A' + i] = char(10 + i);
            v['a' + i] = char(10 + i);
        }
    }
};
constexpr HexTable kHex;

// Upper-case digit pairs of every byte, for writing binary data.
struct HexPairs {
    char pair[256][2];
    constexpr HexPairs() : pair()
    {
        const char *digits = "0123456789ABCDEF";
        for (int i = 0; i < 256; ++i) {
            pair[i][0] = digits[i >> 4];
            pair[i][1] = digits[i & 15];
        }
    }
};
constexpr HexPairs kHexPairs;

// Decodes 32 hexadecimal digits into 16 bytes. False, with nothing written, when any of them
// is no digit (a line break, the end of the data, a fault), for the careful path to deal with.
inline bool decodeHex32(const unsigned char *s, char *o)
{
#if defined(__SSE2__)
    // Digits and letters of either case picked out by ranges, 16 at a time; chars of 128 and
    // up compare as negative and fall outside both ranges.
    auto nibbles = [](__m128i c, __m128i &valid) {
        // A lane whose byte lies in '0'..'9' becomes all ones. The comparisons are signed, as
        // noted above.
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(c, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(c, _mm_set1_epi8('9' + 1)));
        // Setting bit 0x20 folds 'A'..'F' onto 'a'..'f', so a single range test covers both cases.
        const __m128i lower = _mm_or_si128(c, _mm_set1_epi8(0x20));
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)),
                                             _mm_cmplt_epi8(lower, _mm_set1_epi8('f' + 1)));
        valid = _mm_or_si128(digit, letter);
        // Digit lanes give c - '0' and letter lanes give lower - 'a' + 10; the masks zero every
        // other lane.
        return _mm_or_si128(_mm_and_si128(digit, _mm_sub_epi8(c, _mm_set1_epi8('0'))),
                            _mm_and_si128(letter, _mm_sub_epi8(lower, _mm_set1_epi8('a' - 10))));
    };
    __m128i valid0, valid1;
    const __m128i a = nibbles(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s)), valid0);
    const __m128i b = nibbles(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 16)), valid1);
    // movemask gathers one bit per byte lane of the combined mask, so all 32 characters must be
    // valid to reach 0xFFFF.
    if (_mm_movemask_epi8(_mm_and_si128(valid0, valid1)) != 0xFFFF)
        return false;
    // Each 16-bit lane holds a pair (high digit first in memory): high << 4 | low.
    const __m128i lowByte = _mm_set1_epi16(0x00FF);
    // Each 16-bit lane holds the high digit in its low byte and the low digit in its high byte.
    // For example, "3F" gives lane 0x0F03, and (0x03 << 4) | 0x0F = 0x3F.
    auto pairs = [&](__m128i v) { return _mm_or_si128(_mm_slli_epi16(_mm_and_si128(v, lowByte), 4), _mm_srli_epi16(v, 8)); };
    // packus narrows the eight results from a and then the eight from b to bytes, in input order.
    _mm_storeu_si128(reinterpret_cast<__m128i *>(o), _mm_packus_epi16(pairs(a), pairs(b)));
    return true;
#else
    char bytes[16];
    int bad = 0;
    for (int k = 0; k < 16; ++k) {
        const int hi = kHex.v[s[2 * k]];
        const int lo = kHex.v[s[2 * k + 1]];
        // A -1 from the table sets the sign bit of bad, so one test after the loop catches any
        // invalid digit.
        bad |= hi | lo;
        bytes[k] = char((hi << 4) | (lo & 15));
    }
    if (bad < 0)
        return false;
    // The output is copied only on success, so a failed run leaves o untouched for the fallback
    // path.
    std::memcpy(o, bytes, 16);
    return true;
#endif
}

// ---------------------------------------------------------------- writer

class TextWriter {
public:
    // Appends to a caller-owned buffer. The only StreamError it throws is for a float value that
    // is not finite.
    explicit TextWriter(QByteArray &out) : out_(out) {}

    // level sets the indentation: the header and 'end' get level * 2 spaces, while properties and
    // children go one level deeper.
    void object(const StreamObject &o, int level)
    {
        indent(level);
        // Inherited takes precedence over Inline when both flags are set.
        if (o.flags & StreamObject::Inherited)
            put("inherited ");
        else if (o.flags & StreamObject::Inline)
            put("inline ");
        else
            put("object ");
        // An unnamed object is written with just its class; the reader tells the two forms apart
        // by the colon.
        if (!o.name.isEmpty()) {
            out_.append(o.name);
            put(": ");
        }
        out_.append(o.className);
        // The child position follows the class in brackets, for example "object Name: Class [2]".
        if (o.flags & StreamObject::ChildPos) {
            put(" [");
            number(o.childPos);
            put("]");
        }
        endLine();
        properties(o.properties, level + 1);
        for (const StreamObject &c : o.children)
            object(c, level + 1);
        indent(level);
        put("end");
        endLine();
    }

private:
    void put(const char *s) { out_.append(s, qsizetype(std::strlen(s))); }
    void endLine() { out_.append("\r\n", 2); }
    void indent(int level) { out_.append(qsizetype(level) * 2, ' '); }
    void newLine(int level)
    {
        endLine();
        indent(level);
    }
    void number(std::int64_t v) { out_.append(QByteArray::number(qlonglong(v))); }

    void properties(const std::vector<StreamProperty> &props, int level)
    {
        for (const StreamProperty &p : props) {
            indent(level);
            out_.append(p.name);
            put(" = ");
            value(p.value, level);
            endLine();
        }
    }

    // to_chars without a precision writes the shortest text that reads back to the same float or
    // double, so values survive a round trip.
    void real(double v, const char *suffix, bool single)
    {
        if (!std::isfinite(v))
            throw StreamError(QStringLiteral("A float value has no text form"));
        char buf[64];
        auto r = single ? std::to_chars(buf, buf + sizeof buf, float(v)) : std::to_chars(buf, buf + sizeof buf, v);
        std::string s(buf, r.ptr);
        // For example, 5.0 prints as "5" and becomes "5.0", while "1e+20" already contains 'e' and
        // is left as it is.
        if (s.find_first_of(".e") == std::string::npos)
            s += ".0";  // a bare "5" would read back as an integer
        out_.append(s.data(), qsizetype(s.size()));
        put(suffix);
    }

    void currency(std::int64_t raw)
    {
        // Four decimal places, trailing zeros dropped.
        const bool neg = raw < 0;
        // The magnitude is taken in unsigned arithmetic, so negating the most negative 64-bit
        // value cannot overflow.
        const std::uint64_t mag = neg ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
        std::string s = std::to_string(mag / 10000);
        std::string frac = std::to_string(mag % 10000);
        // Raw 12345 gives "1" and "2345", written as 1.2345c. Raw 50000 gives "5" with fraction
        // "0000", trimmed to empty and written as 5.0c. Raw 5 gives fraction "0005", written as
        // 0.0005c.
        frac.insert(0, 4 - frac.size(), '0');
        while (!frac.empty() && frac.back() == '0')
            frac.pop_back();
        s += '.';
        s += frac.empty() ? std::string("0") : frac;
        if (neg)
            s.insert(0, 1, '-');
        out_.append(s.data(), qsizetype(s.size()));
        put("c");
    }

    // Printable ASCII other than the quote goes into quoted runs; every other UTF-16 unit,
    // including the quote, is written as a #code.
    static bool plain(char16_t c) { return c >= 32 && c <= 127 && c != '\''; }

    // Quoted runs and #codes are written back to back with no separators, for example It's becomes
    // 'It'#39's'. lineStart marks where the current output line began within s, which limits each
    // line to about kStringLineLength characters.
    void string(const QString &s, int level)
    {
        const qsizetype len = s.size();
        if (len == 0) {
            put("''");
            return;
        }
        const char16_t *w = reinterpret_cast<const char16_t *>(s.utf16());
        const int deeper = level + 1;
        // A long string starts on its own line, one level deeper than the property.
        if (len > kStringLineLength)
            newLine(deeper);
        qsizetype i = 0;
        qsizetype lineStart = 0;
        while (i < len) {
            bool lineBreak = false;
            if (plain(w[i])) {
                const qsizetype j = i;
                do
                    ++i;
                while (i < len && plain(w[i]) && i - lineStart < kStringLineLength);
                if (i - lineStart >= kStringLineLength)
                    lineBreak = true;
                out_.append('\'');
                for (qsizetype k = j; k < i; ++k)
                    out_.append(char(w[k]));
                out_.append('\'');
            } else {
                out_.append('#');
                number(w[i]);
                ++i;
                if (i - lineStart >= kStringLineLength)
                    lineBreak = true;
            }
            // No break follows the last piece, so the string never ends in a dangling " +".
            if (lineBreak && i < len) {
                put(" +");
                newLine(deeper);
                lineStart = i;
            }
        }
    }

    // Upper-case hex digits. Data shorter than 32 bytes stays on one line as {0A1B}; longer data
    // starts each 32-byte chunk on a new indented line, and the closing brace follows the last
    // digit.
    void binary(const QByteArray &b, int level)
    {
        const qsizetype n = b.size();
        const bool multiLine = n >= kBinaryLineBytes;
        const int deeper = level + 1;
        // "{", per line CR LF + indent + 64 digits, "}".
        const qsizetype lines = (n + kBinaryLineBytes - 1) / kBinaryLineBytes;
        const qsizetype start = out_.size();
        // The exact size is computed first so the loop can write through a raw pointer. For
        // example, 40 bytes at level 1 make 2 lines, so extra = 2 + 80 + 2 * (2 + 4) = 94.
        const qsizetype extra = 2 + n * 2 + (multiLine ? lines * (2 + deeper * 2) : 0);
        out_.resize(start + extra);
        char *p = out_.data() + start;
        *p++ = '{';
        const auto *src = reinterpret_cast<const unsigned char *>(b.constData());
        qsizetype left = n;
        while (left > 0) {
            if (multiLine) {
                *p++ = '\r';
                *p++ = '\n';
                std::memset(p, ' ', size_t(deeper) * 2);
                p += deeper * 2;
            }
            const qsizetype chunk = left < kBinaryLineBytes ? left : kBinaryLineBytes;
            for (qsizetype k = 0; k < chunk; ++k) {
                // Two digits per byte, taken from the precomputed table.
                std::memcpy(p, kHexPairs.pair[src[k]], 2);
                p += 2;
            }
            src += chunk;
            left -= chunk;
        }
        *p++ = '}';
    }

    void value(const StreamValue &v, int level)
    {
        using K = StreamValue::Kind;
        switch (v.kind) {
        case K::Null:
            put("Null");
            break;
        case K::Nil:
            put("nil");
            break;
        case K::Integer:
            number(v.integer);
            break;
        case K::Boolean:
            // Any non-zero integer is written as True.
            put(v.integer ? "True" : "False");
            break;
        case K::Extended:
        case K::Double:
            // Extended and Double share one text form, and a number without a suffix reads back as
            // Extended.
            real(v.real, "", false);
            break;
        case K::Single:
            real(v.real, "s", true);
            break;
        case K::Date:
            real(v.real, "d", false);
            break;
        case K::Currency:
            currency(v.integer);
            break;
        case K::String:
            string(v.text, level);
            break;
        case K::Ident:
            // Identifiers are written as stored, without quotes.
            out_.append(v.bytes);
            break;
        case K::Binary:
            binary(v.bytes, level);
            break;
        case K::Set:
            put("[");
            for (size_t i = 0; i < v.members.size(); ++i) {
                if (i)
                    put(", ");
                out_.append(v.members[i]);
            }
            put("]");
            break;
        case K::List:
            put("(");
            for (const StreamValue &e : v.list) {
                // Each element goes on its own line one level deeper, and ')' follows the last
                // element on that same line.
                newLine(level + 1);
                value(e, level + 1);
            }
            put(")");
            break;
        case K::Collection:
            put("<");
            // Each item is written as 'item', an optional [index], its properties two levels
            // deeper, and 'end'; '>' follows the last 'end'.
            for (const StreamCollectionItem &item : v.items) {
                newLine(level + 1);
                put("item");
                if (item.hasIndex) {
                    put(" [");
                    number(item.index);
                    put("]");
                }
                endLine();
                properties(item.properties, level + 2);
                indent(level + 1);
                put("end");
            }
            put(">");
            break;
        }
    }

    QByteArray &out_;
};

// A rough byte count used only to reserve the output buffer. It adds a base per object and
// property, twice the length of strings and binary data, and room per binary line. An
// underestimate costs only reallocations.
qsizetype estimateSize(const StreamObject &o)
{
    qsizetype n = 64;
    for (const StreamProperty &p : o.properties) {
        n += p.name.size() + 32;
        if (p.value.kind == StreamValue::Kind::Binary)
            n += p.value.bytes.size() * 2 + (p.value.bytes.size() / kBinaryLineBytes + 1) * 16;
        else if (p.value.kind == StreamValue::Kind::String)
            n += p.value.text.size() * 2;
    }
    for (const StreamObject &c : o.children)
        n += estimateSize(c);
    return n;
}

// ---------------------------------------------------------------- reader


bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isIdentChar(unsigned char c) { return isLetter(c) || isDigit(c); }

// Keywords and literal words match in any letter case, so 'END' and 'true' are accepted.
bool sameWord(const QByteArray &a, const char *b)
{
    return a.compare(QByteArrayView(b), Qt::CaseInsensitive) == 0;
}

// The text must outlive the reader. Every token read goes through peek, which skips blanks first,
// so spaces and line breaks may appear between any two tokens.
class TextReader {
public:
    explicit TextReader(const QByteArray &text)
        : p_(reinterpret_cast<const unsigned char *>(text.constData())), n_(text.size())
    {
    }

    // Reads one object and stops. Text after its 'end' is left for the caller, who can find it
    // through position().
    StreamObject root()
    {
        StreamObject o;
        object(o, 0);
        return o;
    }
    qsizetype position() const { return pos_; }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        // The line number is counted from the start only when a failure happens, since it is
        // needed only for the message.
        qsizetype line = 1;
        for (qsizetype i = 0; i < pos_ && i < n_; ++i)
            if (p_[i] == '\n')
                ++line;
        throw StreamError(QStringLiteral("Line %1: %2").arg(line).arg(what), pos_);
    }
    [[noreturn]] void expected(const char *what) const { fail(QStringLiteral("%1 expected").arg(QLatin1String(what))); }

    void blank()
    {
        // Every control byte and the space count as blank.
        while (pos_ < n_ && p_[pos_] <= 32)
            ++pos_;
    }
    int peek()
    {
        blank();
        // Returns -1 at the end of the text, a value no byte compares equal to.
        return pos_ < n_ ? p_[pos_] : -1;
    }
    void expect(char c)
    {
        if (peek() != (unsigned char)c) {
            const char s[2] = {c, 0};
            expected(s);
        }
        ++pos_;
    }
    // depth is the caller's copy, so only nesting adds to it.
    void enter(int &depth)
    {
        if (++depth > kStreamMaxDepth)
            fail(QStringLiteral("nesting too deep"));
    }

    QByteArray ident()
    {
        // An identifier starts with a letter or underscore and continues with letters, digits or
        // underscores, with no blanks inside.
        if (peek() < 0 || !isLetter(p_[pos_]))
            expected("Identifier");
        const qsizetype s = pos_;
        while (pos_ < n_ && isIdentChar(p_[pos_]))
            ++pos_;
        return QByteArray(reinterpret_cast<const char *>(p_ + s), pos_ - s);
    }
    // The next word without consuming it (empty when the next token is not a word).
    QByteArray peekWord()
    {
        if (peek() < 0 || !isLetter(p_[pos_]))
            return {};
        qsizetype e = pos_;
        while (e < n_ && isIdentChar(p_[e]))
            ++e;
        return QByteArray(reinterpret_cast<const char *>(p_ + pos_), e - pos_);
    }
    QByteArray dottedIdent()
    {
        QByteArray s = ident();
        // Dots must follow with no blanks around them, so Font.Name is read as one name.
        while (pos_ < n_ && p_[pos_] == '.') {
            ++pos_;
            if (pos_ >= n_ || !isLetter(p_[pos_]))
                expected("Identifier");
            s += '.';
            s += ident();
        }
        return s;
    }
    static bool isObjectKeyword(const QByteArray &w)
    {
        return sameWord(w, "object") || sameWord(w, "inherited") || sameWord(w, "inline");
    }

    // Reads [n] for child positions and item indexes. Decimal or $hex is accepted, but a number
    // with a fraction or a suffix is refused.
    std::int64_t bracketedInteger()
    {
        expect('[');
        const int c = peek();
        if (c != '-' && c != '$' && !isDigit(c))
            expected("Integer");
        StreamValue v = number();
        if (v.kind != StreamValue::Kind::Integer)
            expected("Integer");
        expect(']');
        return v.integer;
    }

    void object(StreamObject &o, int depth)
    {
        enter(depth);
        const QByteArray kw = peekWord();
        if (!isObjectKeyword(kw))
            expected("'object'");
        // The keyword is consumed only once it is known to be one, so a wrong word is reported
        // where it starts.
        pos_ += kw.size();
        if (sameWord(kw, "inherited"))
            o.flags |= StreamObject::Inherited;
        else if (sameWord(kw, "inline"))
            o.flags |= StreamObject::Inline;
        QByteArray first = ident();
        // With a colon, the first identifier is the name and the second the class; without one, it
        // is the class alone.
        if (peek() == ':') {
            ++pos_;
            o.name = first;
            o.className = ident();
        } else {
            o.className = first;
        }
        if (peek() == '[') {
            o.childPos = bracketedInteger();
            o.flags |= StreamObject::ChildPos;
        }
        // Properties end at 'end' or at the keyword of the first child. A token that is not a word
        // fails here.
        for (;;) {
            const QByteArray w = peekWord();
            if (w.isEmpty())
                expected("Property name");
            if (sameWord(w, "end") || isObjectKeyword(w))
                break;
            o.properties.push_back(property(depth));
        }
        // Children continue until 'end'. Any other word goes into the nested call, which fails
        // with "'object' expected".
        for (;;) {
            const QByteArray w = peekWord();
            if (sameWord(w, "end")) {
                pos_ += w.size();
                return;
            }
            o.children.emplace_back();
            object(o.children.back(), depth);
        }
    }

    StreamProperty property(int depth)
    {
        StreamProperty p;
        // Names may be dotted, for example Font.Size.
        p.name = dottedIdent();
        expect('=');
        p.value = value(depth);
        return p;
    }

    StreamValue value(int depth)
    {
        const int c = peek();
        StreamValue v;
        using K = StreamValue::Kind;
        if (c < 0)
            expected("Value");
        // Numbers start with a minus sign, a digit, or $ for hexadecimal.
        if (c == '-' || isDigit(c) || c == '$')
            return number();
        if (c == '\'' || c == '#') {
            v.kind = K::String;
            // Pieces joined by '+' form one string, so 'ab' + 'cd' reads as abcd.
            for (;;) {
                stringToken(v.text);
                if (peek() != '+')
                    break;
                ++pos_;
                const int d = peek();
                if (d != '\'' && d != '#')
                    expected("String");
            }
            return v;
        }
        if (isLetter(c)) {
            QByteArray w = dottedIdent();
            // True, False, nil and Null are recognised in any case. Any other word, dotted or not,
            // is kept as an identifier.
            if (sameWord(w, "True") || sameWord(w, "False")) {
                v.kind = K::Boolean;
                v.integer = sameWord(w, "True");
            } else if (sameWord(w, "nil")) {
                v.kind = K::Nil;
            } else if (sameWord(w, "Null")) {
                v.kind = K::Null;
            } else {
                v.kind = K::Ident;
                v.bytes = std::move(w);
            }
            return v;
        }
        // The opening bracket is consumed before dispatching; the default case steps back so the
        // error points at it.
        ++pos_;
        switch (c) {
        case '[':
            v.kind = K::Set;
            // An empty set is written as []; otherwise names are separated by commas.
            if (peek() == ']') {
                ++pos_;
                return v;
            }
            for (;;) {
                v.members.push_back(ident());
                const int d = peek();
                // The separator is consumed before it is tested and given back when it is neither
                // ']' nor ','.
                ++pos_;
                if (d == ']')
                    return v;
                if (d != ',') {
                    --pos_;
                    expected("','");
                }
            }
        case '(':
            enter(depth);
            v.kind = K::List;
            // Elements are read until ')'. At the end of the text, peek gives -1 and value fails
            // with "Value expected".
            while (peek() != ')')
                v.list.push_back(value(depth));
            ++pos_;
            return v;
        case '{':
            v.kind = K::Binary;
            v.bytes = binary();
            return v;
        case '<':
            enter(depth);
            v.kind = K::Collection;
            // Items are read until '>'. At the end of the text, peekWord is empty and "'item'
            // expected" is raised.
            while (peek() != '>') {
                const QByteArray w = peekWord();
                if (!sameWord(w, "item"))
                    expected("'item'");
                pos_ += w.size();
                StreamCollectionItem item;
                if (peek() == '[') {
                    item.hasIndex = true;
                    item.index = bracketedInteger();
                }
                // An item's properties run until its 'end'.
                for (;;) {
                    const QByteArray e = peekWord();
                    if (sameWord(e, "end")) {
                        pos_ += e.size();
                        break;
                    }
                    item.properties.push_back(property(depth));
                }
                v.items.push_back(std::move(item));
            }
            ++pos_;
            return v;
        default:
            --pos_;
            expected("Value");
        }
    }

    StreamValue number()
    {
        StreamValue v;
        const qsizetype start = pos_;
        // $ is followed by up to 16 hex digits, read as an unsigned 64-bit pattern and then cast,
        // so $FFFFFFFFFFFFFFFF reads as -1.
        if (p_[pos_] == '$') {
            ++pos_;
            std::uint64_t u = 0;
            int digits = 0;
            while (pos_ < n_ && kHex.v[p_[pos_]] >= 0) {
                if (++digits > 16)
                    fail(QStringLiteral("number too large"));
                u = (u << 4) | std::uint64_t(kHex.v[p_[pos_]]);
                ++pos_;
            }
            if (digits == 0)
                expected("Hexadecimal digit");
            v.kind = StreamValue::Kind::Integer;
            v.integer = std::int64_t(u);
            return v;
        }
        // The caller has already checked that this character is '-' or a digit.
        ++pos_;  // '-' or the first digit
        while (pos_ < n_ && isDigit(p_[pos_]))
            ++pos_;
        bool isFloat = false;
        // Any '.', exponent letter or sign after the leading digits marks a float; the exact
        // syntax is left to from_chars.
        while (pos_ < n_ && (isDigit(p_[pos_]) || p_[pos_] == '.' || p_[pos_] == 'e' || p_[pos_] == 'E'
                             || p_[pos_] == '+' || p_[pos_] == '-')) {
            ++pos_;
            isFloat = true;
        }
        char type = 0;
        if (pos_ < n_) {
            // A trailing s, c or d in either case selects Single, Currency or Date and forces the
            // float path; the suffix is left out of the parsed text.
            const unsigned char s = p_[pos_] | 0x20;
            if (s == 's' || s == 'c' || s == 'd') {
                type = char(s);
                isFloat = true;
                ++pos_;
            }
        }
        const char *b = reinterpret_cast<const char *>(p_ + start);
        const char *e = reinterpret_cast<const char *>(p_ + pos_) - (type ? 1 : 0);
        if (!isFloat) {
            std::int64_t x = 0;
            // from_chars must consume the whole token, and a value beyond 64 bits fails, as
            // 99999999999999999999 would.
            auto r = std::from_chars(b, e, x);
            if (r.ec != std::errc() || r.ptr != e) {
                pos_ = start;
                fail(QStringLiteral("invalid integer"));
            }
            v.kind = StreamValue::Kind::Integer;
            v.integer = x;
            return v;
        }
        double d = 0;
        auto r = std::from_chars(b, e, d);
        // Infinities are refused, which matches the writer having no text form for them.
        if (r.ec != std::errc() || r.ptr != e || !std::isfinite(d)) {
            pos_ = start;
            fail(QStringLiteral("invalid number"));
        }
        switch (type) {
        case 's':
            v.kind = StreamValue::Kind::Single;
            // Rounded to float precision so the value equals what a vaSingle would hold.
            v.real = double(float(d));
            break;
        case 'c':
            // Currency is stored as the value times 10000 in 64 bits, and this bound keeps that
            // product inside the range.
            if (!(std::fabs(d) < 9.2e14))
                fail(QStringLiteral("currency value out of range"));
            v.kind = StreamValue::Kind::Currency;
            // For example, 1.5c gives 15000, which the writer prints back as 1.5c.
            v.integer = std::llround(d * 10000.0);
            break;
        case 'd':
            v.kind = StreamValue::Kind::Date;
            v.real = d;
            break;
        default:
            v.kind = StreamValue::Kind::Extended;
            v.real = d;
        }
        return v;
    }

    // Adjacent quoted runs and "#" codes, appended to out.
    void stringToken(QString &out)
    {
        for (;;) {
            if (pos_ >= n_)
                return;
            const unsigned char c = p_[pos_];
            if (c == '\'') {
                ++pos_;
                qsizetype runStart = pos_;
                for (;;) {
                    // A quoted run may not cross a line break or a zero byte, and may not run past
                    // the end of the text.
                    if (pos_ >= n_ || p_[pos_] == '\r' || p_[pos_] == '\n' || p_[pos_] == 0)
                        fail(QStringLiteral("unterminated string"));
                    if (p_[pos_] == '\'') {
                        // The bytes between quotes decode as code page 1250. A doubled quote adds
                        // one quote and starts a new run right after it.
                        out += fromCp1250(reinterpret_cast<const char *>(p_ + runStart), pos_ - runStart);
                        ++pos_;
                        if (pos_ < n_ && p_[pos_] == '\'') {
                            // A doubled quote stands for one quote; the run goes on.
                            out += QLatin1Char('\'');
                            runStart = ++pos_;
                            continue;
                        }
                        break;
                    }
                    ++pos_;
                }
            } else if (c == '#') {
                ++pos_;
                std::uint32_t code = 0;
                int digits = 0;
                // The decimal code of one UTF-16 unit. Anything above 65535 is refused as soon as
                // it is passed, so code cannot overflow.
                while (pos_ < n_ && isDigit(p_[pos_])) {
                    code = code * 10 + (p_[pos_] - '0');
                    if (code > 0xFFFF)
                        fail(QStringLiteral("character code too large"));
                    ++digits;
                    ++pos_;
                }
                if (digits == 0)
                    expected("Character code");
                out += QChar(char16_t(code));
            } else {
                // Any other byte ends the token, and blanks are not skipped here. The caller then
                // decides whether a '+' continues the string.
                return;
            }
        }
    }

    QByteArray binary()
    {
        // Size the buffer by the closing brace, then decode pairs, skipping blanks.
        const void *close = std::memchr(p_ + pos_, '}', size_t(n_ - pos_));
        if (!close)
            fail(QStringLiteral("'}' expected"));
        const qsizetype end = static_cast<const unsigned char *>(close) - p_;
        QByteArray out;
        // Half the span is an upper bound that blanks only reduce; truncate trims the excess
        // afterwards.
        out.resize((end - pos_) / 2);
        char *o = out.data();
        const unsigned char *s = p_ + pos_;
        const unsigned char *e = p_ + end;
        while (s < e) {
            while (s < e && *s <= 32)
                ++s;
            if (s == e)
                break;
            // Runs of 32 digits at once; a blank or a bad digit among them sends the digits up
            // to it through the careful pair-by-pair step below.
            if (e - s >= 32 && decodeHex32(s, o)) {
                // e - s >= 32 keeps decodeHex32's 32-byte load inside the block.
                s += 32;
                o += 16;
                continue;
            }
            const int hi = kHex.v[*s];
            if (hi >= 0) {
                // A high digit without a valid low digit after it, whether at the end, before a
                // blank or before a bad byte, is reported at the second position.
                const int lo = s + 1 < e ? kHex.v[s[1]] : -1;
                if (lo < 0) {
                    pos_ = s + 1 - p_;
                    fail(QStringLiteral("odd number of hexadecimal digits or invalid digit"));
                }
                *o++ = char((hi << 4) | lo);
                s += 2;
            } else {
                pos_ = s - p_;
                fail(QStringLiteral("invalid binary data"));
            }
        }
        out.truncate(o - out.data());
        // Reading continues after the closing brace.
        pos_ = end + 1;
        return out;
    }

    const unsigned char *p_;
    qsizetype n_;
    qsizetype pos_ = 0;
};

}  // namespace

QByteArray writeObjectText(const StreamObject &root)
{
    QByteArray out;
    // Reserving the estimate up front avoids repeated growth when binary values are large.
    out.reserve(estimateSize(root));
    TextWriter(out).object(root, 0);
    return out;
}

StreamObject readObjectText(const QByteArray &text, qsizetype *end)
{
    TextReader reader(text);
    StreamObject root = reader.root();
    // end receives the offset just past the root's 'end', before any blanks that follow it.
    if (end)
        *end = reader.position();
    return root;
}

}  // namespace tessaly
