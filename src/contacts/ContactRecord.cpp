/*
 * Converts a contact field between its stored record form and the text the program shows.
 * fieldBytes reads a length-prefixed field, recordText decodes it from Windows-1250, and fieldText
 * prefers the exact text when one is kept. setFieldText composes and cuts the text with
 * exactContactText, then asks recordFormOf for bytes. recordFormOf either encodes the text
 * directly (true) or falls back to the nearest letters from nearestCp1250Text (false); only in the
 * false case is the exact text kept beside the bytes.
 */
#include "contacts/ContactRecord.h"
#include "platform/core/Cp1250.h"

#include <algorithm>
#include <cstring>

namespace tessaly {

QByteArrayView ContactRecord::fieldBytes(int field) const
{
    if (field < 0 || field >= kFieldCount)
        return {};
    const unsigned char *f = bytes.data() + field * kFieldSize;
    // Clamping keeps a damaged length from reading into the next field: a length byte of 60 reads
    // 50 bytes.
    const int len = std::min<int>(f[0], kMaxTextBytes);
    return QByteArrayView(reinterpret_cast<const char *>(f + 1), len);
}

QString ContactRecord::recordText(int field) const
{
    const QByteArrayView b = fieldBytes(field);
    return fromCp1250(b.data(), b.size());
}

QString ContactRecord::fieldText(int field) const
{
    // A field outside 0..6 falls through to recordText, whose empty view decodes to an empty text.
    if (field >= 0 && field < kFieldCount && !exact[size_t(field)].isNull())
        return exact[size_t(field)];
    return recordText(field);
}

bool ContactRecord::hasExactTexts() const
{
    return std::any_of(exact.begin(), exact.end(), [](const QString &t) { return !t.isNull(); });
}

void ContactRecord::setFieldText(int field, const QString &text)
{
    if (field < 0 || field >= kFieldCount)
        return;
    const QString t = exactContactText(text);
    QByteArray b;
    const bool fits = recordFormOf(t, &b);
    unsigned char *f = bytes.data() + field * kFieldSize;
    // Zeroing the whole field first means a shorter new text leaves none of the old text's bytes
    // in the tail.
    std::memset(f, 0, kFieldSize);
    f[0] = static_cast<unsigned char>(b.size());
    std::memcpy(f + 1, b.constData(), size_t(b.size()));
    // Clearing exact when the text fits matters: a stale exact text would otherwise go on
    // overriding the new bytes in fieldText.
    exact[size_t(field)] = fits ? QString() : t;
}

ContactRecord ContactRecord::fromBytes(const char *data)
{
    ContactRecord r;
    // The caller must supply kSize bytes. exact stays null, so the record shows its record text
    // until exact texts are applied.
    std::memcpy(r.bytes.data(), data, kSize);
    return r;
}

ContactRecord ContactRecord::fromTexts(const QStringList &texts)
{
    ContactRecord r;
    // Texts past the seventh are ignored; fields with no text keep length 0.
    for (int i = 0; i < kFieldCount && i < texts.size(); ++i)
        r.setFieldText(i, texts[i]);
    return r;
}

QString exactContactText(const QString &text, bool *cut)
{
    QString t = text.normalized(QString::NormalizationForm_C);
    if (t.size() > ContactRecord::kMaxTextChars) {
        qsizetype n = ContactRecord::kMaxTextChars;
        // Steps back one unit so a surrogate pair straddling the cut is dropped whole. For
        // example, if units 199 and 200 form a pair, the text keeps 199 units.
        if (t.at(n - 1).isHighSurrogate() && t.at(n).isLowSurrogate())
            --n;
        t.truncate(n);
        if (cut)
            *cut = true;
    }
    return t;
}

bool recordFormOf(const QString &text, QByteArray *bytes, std::vector<LetterChange> *letters)
{
    bytes->clear();
    // Each Windows-1250 character takes one byte, so a text longer than 50 units cannot fit and
    // goes straight to the nearest letters.
    if (text.size() <= ContactRecord::kMaxTextBytes) {
        bytes->reserve(text.size());
        bool fits = true;
        for (QChar c : text) {
            unsigned char b = 0;
            if (c.isSurrogate() || !cp1250Byte(c, &b)) {
                fits = false;
                break;
            }
            bytes->append(char(b));
        }
        if (fits)
            return true;
    }
    QString nearest = nearestCp1250Text(text, letters);
    if (nearest.trimmed().isEmpty() && !text.trimmed().isEmpty())
        nearest = text;  // converted below with "?" for what has no byte
    *bytes = toCp1250(nearest).left(ContactRecord::kMaxTextBytes);
    return false;
}

QString nearestCp1250Text(const QString &composed, std::vector<LetterChange> *letters)
{
    QString out;
    out.reserve(composed.size());
    // Tracks whether the previous character was left out, so the blanks around it collapse. For "a
    // X b" where X has no near letter: "a " is kept, then X is dropped and the blank is chopped
    // because a blank follows, then " b" gives "a b".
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
        // A lone surrogate is always dropped, without asking cp1250Nearest.
        const QString nearest = c.isSurrogate() && length == 1 ? QString() : cp1250Nearest(point);
        const LetterChange change{composed.mid(i, length), nearest};
        if (letters && std::find(letters->begin(), letters->end(), change) == letters->end())
            letters->push_back(change);
        out += nearest;
        afterDropped = nearest.isEmpty();
        if (afterDropped && out.endsWith(u' ') && (i + length == composed.size() || composed[i + length] == u' '))
            out.chop(1);
        // Skips the low half of a pair that was handled together with its high half.
        i += length - 1;
    }
    // Blanks left before a dropped final character are removed.
    if (afterDropped)
        while (out.endsWith(u' '))
            out.chop(1);
    return out;
}
}  // namespace tessaly
