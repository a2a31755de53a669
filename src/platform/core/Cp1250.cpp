/*
 * Converts between Windows-1250 bytes and QString. Bytes below 0x80 map to themselves, and higher
 * bytes go through a 128-entry table. A zero slot in that table makes the byte decode to the C1
 * control of the same value, so those bytes survive a round trip. Encoding a character searches
 * the same table linearly, one UTF-16 unit at a time. cp1250Nearest finds a substitute for a
 * character the code page lacks by trying, in order: the character itself, a fixed look-alike
 * table, the base letter recomposed with one of its marks, the canonical decomposition without
 * marks, and finally the compatibility decomposition without marks.
 */
#include "platform/core/Cp1250.h"

#include <QList>

#include <algorithm>
#include <array>

namespace tessaly {
namespace {
// 0x80..0xFF; 0 marks a byte Windows-1250 leaves undefined (kept as the C1 control of the same value).
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Letters without a decomposition, and punctuation, whose nearest form the code page holds.
struct Nearest {
    // A single code point, so a character outside the BMP can also have an entry.
    char32_t from;
    // May be several letters, as in "AE" or "Th".
    const char *to;  // UTF-8
};
// Searched linearly and the first match wins; each target is meant to be text the code page holds.
constexpr Nearest kNearest[] = {
    {0x00C6, "AE"}, {0x00E6, "ae"}, {0x0152, "OE"}, {0x0153, "oe"}, {0x00D8, "O"},  {0x00F8, "o"},
    {0x00D0, "D"},  {0x00F0, "d"},  {0x00DE, "Th"}, {0x00FE, "th"}, {0x0126, "H"},  {0x0127, "h"},
    {0x0131, "i"},  {0x0138, "k"},  {0x014A, "N"},  {0x014B, "n"},  {0x0166, "T"},  {0x0167, "t"},
    {0x0180, "b"},  {0x0189, "D"},  {0x0192, "f"},  {0x0197, "I"},  {0x01B5, "Z"},  {0x01B6, "z"},
    {0x018F, "E"},  {0x0259, "e"},  {0x01DD, "e"},  {0x0268, "i"},  {0x0256, "d"},  {0x1E9E, "SS"},
    // Romanian's comma below, which the code page has as a cedilla.
    {0x0218, "\u015E"}, {0x0219, "\u015F"}, {0x021A, "\u0162"}, {0x021B, "\u0163"},
    // Ǿ and ǿ decompose to Ø and ø with an accent; the rest is punctuation.
    {0x2010, "-"},  {0x2011, "-"},  {0x2012, "-"},  {0x2015, "\u2014"}, {0x2212, "-"},  {0x2032, "'"},
    {0x2033, "\""}, {0x201B, "'"}, {0x201F, "\""}, {0x2044, "/"},  {0x02BC, "'"},  {0x02B9, "'"},
    {0x2035, "'"},
};

// Empty text counts as not storable. So does any surrogate, which makes a character outside the
// BMP never storable.
bool storable(QStringView s)
{
    // Scratch output for cp1250Byte; only the true/false result is used.
    unsigned char b;
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [&b](QChar c) { return !c.isSurrogate() && cp1250Byte(c, &b); });
}

// Empty when the code point has no entry.
QString fromTable(char32_t c)
{
    for (const Nearest &n : kNearest)
        if (n.from == c)
            return QString::fromUtf8(n.to);
    return QString();
}

// Covers all three combining-mark categories (non-spacing, spacing and enclosing), so every kind
// of mark is dropped or tried.
bool isMark(char32_t c)
{
    const QChar::Category k = QChar::category(c);
    return k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing;
}

// The characters of a decomposition without their combining marks, each made storable by the
// table; empty when one of them cannot be.
QString withoutMarks(const QString &decomposed)
{
    QString out;
    // Works on code points, so a surrogate pair is handled as one character.
    const QList<uint> points = decomposed.toUcs4();
    for (uint p : points) {
        // Marks are simply skipped, so "n" plus a combining tilde yields "n".
        if (isMark(p))
            continue;
        // Reinterprets the uint as a char32_t to build a one-code-point string.
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t *>(&p), 1);
        if (storable(one))
            out += one;
        else if (const QString t = fromTable(p); !t.isEmpty())
            out += t;
        else
            return QString();
    }
    // All or nothing: any piece that can be neither stored nor substituted makes the whole result
    // empty.
    return out;
}
}  // namespace

QString cp1250Nearest(char32_t c)
{
    // A code point above the BMP becomes a surrogate pair, which storable rejects, so such a
    // character goes on to the table and the decompositions.
    const QString one = QString::fromUcs4(&c, 1);
    if (storable(one))
        return one;
    if (QString t = fromTable(c); !t.isEmpty())
        return t;
    // A base letter with marks: keep the one mark the code page has with it (ǘ -> ü), else
    // the base alone.
    const QString nfd = one.normalized(QString::NormalizationForm_D);
    const QList<uint> points = nfd.toUcs4();
    // Needs a base that is not itself a mark and at least one mark after it; a single-point
    // decomposition skips to the mark-stripping steps.
    if (points.size() > 1 && !isMark(points[0])) {
        const QString base = QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), 1);
        // Tries each leading mark in order and stops at the first non-mark. For ǘ, u with the
        // diaeresis recomposes under NFC to ü, which is storable and returned. For ñ, n with the
        // tilde recomposes to ñ, which is not, so the loop ends.
        for (qsizetype i = 1; i < points.size() && isMark(points[i]); ++i) {
            const QString withMark = (base + QString::fromUcs4(reinterpret_cast<const char32_t *>(&points[i]), 1))
                                         .normalized(QString::NormalizationForm_C);
            if (storable(withMark))
                return withMark;
        }
    }
    // ñ ends up here as "n".
    if (QString plain = withoutMarks(nfd); !plain.isEmpty())
        return plain;
    // The last resort is the compatibility form, which turns the ﬁ ligature into "fi" and a
    // full-width A into "A". A character such as 日 stays unstorable at every step and yields empty
    // text.
    return withoutMarks(one.normalized(QString::NormalizationForm_KD));
}

QChar cp1250Char(unsigned char byte)
{
    // ASCII bytes map unchanged.
    if (byte < 0x80)
        return QChar(char16_t(byte));
    const char16_t u = kHigh[byte - 0x80];
    // A zero slot falls back to the byte value itself.
    return QChar(u ? u : char16_t(byte));
}

bool cp1250Byte(QChar c, unsigned char *out)
{
    const char16_t u = c.unicode();
    if (u < 0x80) {
        *out = static_cast<unsigned char>(u);
        return true;
    }
    // A linear search over all 128 slots, once for each character encoded.
    for (int i = 0; i < 128; ++i) {
        // A zero slot i matches U+0080+i, mirroring cp1250Char so those bytes round-trip.
        const char16_t m = kHigh[i] ? kHigh[i] : char16_t(0x80 + i);
        if (m == u) {
            *out = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

QString fromCp1250(const char *data, qsizetype size)
{
    QString s;
    // One QChar per byte, so the string is sized up front and filled in place.
    s.resize(size);
    QChar *d = s.data();
    for (qsizetype i = 0; i < size; ++i)
        d[i] = cp1250Char(static_cast<unsigned char>(data[i]));
    return s;
}

QString fromCp1250(const QByteArray &bytes) { return fromCp1250(bytes.constData(), bytes.size()); }

// Produces one byte per UTF-16 unit, so a character outside the BMP becomes two '?' bytes, one for
// each surrogate.
QByteArray toCp1250(const QString &text)
{
    QByteArray out;
    out.resize(text.size());
    char *d = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        unsigned char b;
        d[i] = cp1250Byte(text[i], &b) ? char(b) : '?';
    }
    return out;
}
}  // namespace tessaly
