/*
 * Converts a component tree of objects, properties, values and child objects to and from its
 * binary form, which is a four-byte signature followed by one recursively encoded root object.
 * BinaryReader walks a borrowed byte buffer with a single cursor. need() checks every read first,
 * so a short or corrupt buffer throws StreamError carrying the offset, and kStreamMaxDepth caps
 * nesting. BinaryWriter appends to a caller-owned QByteArray, choosing the smallest integer type
 * and the narrowest string type that holds each value. The free functions at the end wrap both
 * classes and add or check the signature.
 */
#include "templates/format/StreamBinary.h"

#include "platform/core/Cp1250.h"

#include <cmath>
#include <cstring>

namespace tessaly {

namespace {

// The type byte in front of every value. The reader dispatches on it and the writer emits it, so
// these numbers are part of the stored format and must stay as they are.
enum Type : unsigned char {
    vaNull = 0x00,
    vaList = 0x01,
    vaInt8 = 0x02,
    vaInt16 = 0x03,
    vaInt32 = 0x04,
    vaExtended = 0x05,
    vaString = 0x06,
    vaIdent = 0x07,
    vaFalse = 0x08,
    vaTrue = 0x09,
    vaBinary = 0x0A,
    vaSet = 0x0B,
    vaLString = 0x0C,
    vaNil = 0x0D,
    vaCollection = 0x0E,
    vaSingle = 0x0F,
    vaCurrency = 0x10,
    vaDate = 0x11,
    vaWString = 0x12,
    vaInt64 = 0x13,
    vaUtf8String = 0x14,
    vaDouble = 0x15,
};

// Written at offset 0 and checked by hasBinarySignature; the root object starts right after these
// four bytes.
constexpr char kSignature[4] = {'T', 'P', 'F', '0'};

// 80-bit extended (64-bit mantissa with explicit integer bit, 15-bit exponent, sign).
double extendedToDouble(const unsigned char *b)
{
    // Bytes 0..7 are the little-endian mantissa, built from the highest byte down. Bytes 8..9 hold
    // the sign bit and the 15-bit exponent.
    std::uint64_t mant = 0;
    for (int i = 7; i >= 0; --i)
        mant = (mant << 8) | b[i];
    const int se = b[8] | (b[9] << 8);
    const bool neg = se & 0x8000;
    const int exp = se & 0x7FFF;
    // The mantissa is an integer with the binary point after bit 63, so the value is mant * 2^(exp
    // - 16383 - 63). For example, 1.0 is stored as mant 2^63 with exp 16383, giving 2^63 * 2^-63 =
    // 1.
    double v;
    // The all-ones exponent marks infinity or NaN. Shifting out the explicit integer bit leaves
    // only the fraction, which is zero for infinity.
    if (exp == 0x7FFF)
        v = (mant << 1) == 0 ? HUGE_VAL : std::nan("");
    else
        v = std::ldexp(double(mant), exp - 16383 - 63);
    return neg ? -v : v;
}

void doubleToExtended(double d, unsigned char *b)
{
    std::uint64_t mant = 0;
    int exp = 0;
    // signbit is used instead of d < 0 so that -0.0 keeps its sign bit.
    const bool neg = std::signbit(d);
    if (std::isnan(d)) {
        exp = 0x7FFF;
        // NaN is stored with the integer bit and the top fraction bit set.
        mant = 0xC000000000000000ull;
    } else if (std::isinf(d)) {
        exp = 0x7FFF;
        // Infinity gets only the explicit integer bit, which is exactly what the (mant << 1) == 0
        // test looks for on reading.
        mant = 0x8000000000000000ull;
    } else if (d != 0) {
        int e2 = 0;
        const double m = std::frexp(std::fabs(d), &e2);  // m in [0.5, 1)
        // Scaling m by 2^64 puts its leading 1 bit (since m >= 0.5) at bit 63, the explicit
        // integer bit. The result lies in [2^63, 2^64) and is an integer of at most 53 significant
        // bits, so the cast is exact.
        mant = std::uint64_t(std::ldexp(m, 64));
        // frexp gives d = m * 2^e2, which equals 1.xxx * 2^(e2 - 1), so the biased exponent is e2
        // - 1 + 16383. For example, 1.0 gives m = 0.5 and e2 = 1, hence exp = 16383.
        exp = e2 - 1 + 16383;
    }
    for (int i = 0; i < 8; ++i)
        b[i] = (unsigned char)(mant >> (8 * i));
    const int se = exp | (neg ? 0x8000 : 0);
    b[8] = (unsigned char)se;
    b[9] = (unsigned char)(se >> 8);
}

// Only the data pointer of the QByteArray is kept, so those bytes must outlive the reader. Every
// helper advances pos_, and on a fault pos_ is the offset reported in the StreamError.
class BinaryReader {
public:
    explicit BinaryReader(const QByteArray &bytes)
        : p_(reinterpret_cast<const unsigned char *>(bytes.constData())), n_(bytes.size())
    {
    }

    StreamObject root()
    {
        // fromRawData wraps the held bytes without copying, so the public signature check can be
        // applied to them.
        if (!hasBinarySignature(QByteArray::fromRawData(reinterpret_cast<const char *>(p_), n_)))
            throw StreamError(QStringLiteral("Not a binary component stream"), 0);
        // Skips the signature. root() must be the first read, because pos_ starts at 0.
        pos_ = 4;
        StreamObject o;
        object(o, 0);
        return o;
    }
    // Meaningful after root() returns: the offset just past the root object's closing zero byte,
    // where any trailing data begins.
    qsizetype position() const { return pos_; }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        throw StreamError(QStringLiteral("Offset %1: %2").arg(pos_).arg(what), pos_);
    }
    void need(std::uint64_t count) const
    {
        // Compared in unsigned 64 bits, so a four-byte length read from the stream (up to 2^32 -
        // 1) cannot overflow. n_ - pos_ stays non-negative because pos_ only moves forward after a
        // check.
        if (count > std::uint64_t(n_ - pos_))
            fail(QStringLiteral("data ends early"));
    }
    unsigned char byte()
    {
        need(1);
        return p_[pos_++];
    }
    unsigned char peekByte() const
    {
        need(1);
        return p_[pos_];
    }
    // Little-endian unsigned value of size bytes, built from the last byte down. For example,
    // bytes 34 12 with size 2 give 0x1234.
    std::uint64_t le(int size)
    {
        need(size);
        std::uint64_t v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = (v << 8) | p_[pos_ + i];
        pos_ += size;
        return v;
    }
    // Returns a pointer into the buffer rather than a copy, valid as long as the source bytes are.
    const char *take(std::uint64_t count)
    {
        need(count);
        const char *s = reinterpret_cast<const char *>(p_ + pos_);
        pos_ += qsizetype(count);
        return s;
    }
    // A name stored as one length byte (0..255) followed by that many bytes; an empty name is a
    // single zero byte.
    QByteArray shortString()
    {
        const unsigned char len = byte();
        return QByteArray(take(len), len);
    }
    // depth belongs to the caller's frame and is passed by value into nested calls. It therefore
    // grows only along a chain of nested objects, lists and collections, never across siblings.
    void enter(int &depth) const
    {
        if (++depth > kStreamMaxDepth)
            fail(QStringLiteral("nesting too deep"));
    }
    std::int64_t smallInteger()
    {
        // Only the three fixed-width types are accepted. Each is sign-extended by casting to the
        // signed type of that width; for example, vaInt8 followed by 0xFF gives -1.
        switch (byte()) {
        case vaInt8:
            return std::int8_t(le(1));
        case vaInt16:
            return std::int16_t(le(2));
        case vaInt32:
            return std::int32_t(le(4));
        default:
            // Steps back over the type byte so the reported offset points at it.
            --pos_;
            fail(QStringLiteral("integer expected"));
        }
    }
    std::vector<StreamProperty> propertyList(int depth)
    {
        std::vector<StreamProperty> props;
        // Properties run until a zero byte, which is where an empty name length would be. That
        // terminator is consumed after the loop.
        while (peekByte() != 0) {
            StreamProperty p;
            p.name = shortString();
            p.value = value(depth);
            props.push_back(std::move(p));
        }
        ++pos_;
        return props;
    }

    void object(StreamObject &o, int depth)
    {
        enter(depth);
        const unsigned char first = peekByte();
        // A first byte with its top four bits set is a flag prefix, and its low four bits are the
        // flags. The writer gives this prefix to any class name of 240 bytes or more, so such a
        // length byte is never mistaken for one.
        if ((first & 0xF0) == 0xF0) {
            ++pos_;
            o.flags = first & 0x0F;
            // When flagged, the child position is stored as a small integer directly after the
            // prefix.
            if (o.flags & StreamObject::ChildPos)
                o.childPos = smallInteger();
        }
        o.className = shortString();
        o.name = shortString();
        o.properties = propertyList(depth);
        // Children follow the property terminator and end with another zero byte. Each child call
        // increments its own copy of depth.
        while (peekByte() != 0) {
            o.children.emplace_back();
            object(o.children.back(), depth);
        }
        ++pos_;
    }

    StreamValue value(int depth)
    {
        StreamValue v;
        using K = StreamValue::Kind;
        // Remembered so that an unknown type byte is reported at its own offset.
        const qsizetype at = pos_;
        const unsigned char type = byte();
        switch (type) {
        case vaNull:
            v.kind = K::Null;
            break;
        case vaNil:
            v.kind = K::Nil;
            break;
        case vaList:
            // Lists count towards the depth limit because list elements can themselves be lists or
            // collections.
            enter(depth);
            v.kind = K::List;
            // A zero type byte (vaNull) ends the list, so a Null element cannot be read from
            // inside a list; the writer refuses to write one.
            while (peekByte() != 0)
                v.list.push_back(value(depth));
            ++pos_;
            break;
        case vaInt8:
        case vaInt16:
        case vaInt32:
            // Steps back over the type byte because smallInteger reads it again.
            --pos_;
            v.kind = K::Integer;
            v.integer = smallInteger();
            break;
        case vaInt64:
            v.kind = K::Integer;
            v.integer = std::int64_t(le(8));
            break;
        case vaExtended:
            v.kind = K::Extended;
            // Ten raw bytes converted through extendedToDouble, so precision beyond a double is
            // lost.
            v.real = extendedToDouble(reinterpret_cast<const unsigned char *>(take(10)));
            break;
        case vaSingle: {
            v.kind = K::Single;
            const std::uint32_t bits = std::uint32_t(le(4));
            float f;
            // memcpy moves the four bits into a float without breaking strict aliasing.
            std::memcpy(&f, &bits, 4);
            v.real = f;
            break;
        }
        case vaDouble:
        case vaDate: {
            // Date and Double share the eight-byte IEEE layout and differ only in their kind.
            v.kind = type == vaDate ? K::Date : K::Double;
            const std::uint64_t bits = le(8);
            std::memcpy(&v.real, &bits, 8);
            break;
        }
        case vaCurrency:
            v.kind = K::Currency;
            // Currency keeps the raw 64-bit integer; the text form prints it with four decimal
            // places.
            v.integer = std::int64_t(le(8));
            break;
        case vaString: {
            v.kind = K::String;
            // Short string: one length byte, then bytes decoded as code page 1250.
            const unsigned char len = byte();
            v.text = fromCp1250(take(len), len);
            break;
        }
        case vaLString: {
            v.kind = K::String;
            // Long string: a four-byte length, checked against the remaining bytes by take before
            // anything is allocated.
            const std::uint64_t len = le(4);
            v.text = fromCp1250(take(len), qsizetype(len));
            break;
        }
        case vaUtf8String: {
            v.kind = K::String;
            const std::uint64_t len = le(4);
            v.text = QString::fromUtf8(take(len), qsizetype(len));
            break;
        }
        case vaWString: {
            v.kind = K::String;
            const std::uint64_t units = le(4);
            // units * 2 cannot overflow because units is at most 2^32 - 1. take checks the byte
            // count before the text is sized.
            const char *s = take(units * 2);
            v.text.resize(qsizetype(units));
            for (std::uint64_t i = 0; i < units; ++i)
                v.text[qsizetype(i)] = QChar(char16_t((unsigned char)s[2 * i] | ((unsigned char)s[2 * i + 1] << 8)));
            break;
        }
        case vaIdent:
            v.kind = K::Ident;
            v.bytes = shortString();
            break;
        case vaFalse:
        case vaTrue:
            v.kind = K::Boolean;
            // Stored as the integer 1 for true or 0 for false.
            v.integer = type == vaTrue;
            break;
        case vaBinary: {
            v.kind = K::Binary;
            const std::uint64_t len = le(4);
            v.bytes = QByteArray(take(len), qsizetype(len));
            break;
        }
        case vaSet:
            v.kind = K::Set;
            // Members are names up to an empty one (a zero length byte), which ends the set and is
            // not stored.
            for (;;) {
                QByteArray m = shortString();
                if (m.isEmpty())
                    break;
                v.members.push_back(std::move(m));
            }
            break;
        case vaCollection:
            enter(depth);
            v.kind = K::Collection;
            while (peekByte() != 0) {
                StreamCollectionItem item;
                const unsigned char t = peekByte();
                // An optional small integer before an item is its index. After it, the list type
                // byte that opens the item's properties must follow.
                if (t == vaInt8 || t == vaInt16 || t == vaInt32) {
                    item.hasIndex = true;
                    item.index = smallInteger();
                }
                if (byte() != vaList) {
                    --pos_;
                    fail(QStringLiteral("collection item expected"));
                }
                item.properties = propertyList(depth);
                v.items.push_back(std::move(item));
            }
            ++pos_;
            break;
        default:
            // Rewinds to the type byte so the error names its offset.
            pos_ = at;
            fail(QStringLiteral("unknown value type %1").arg(type));
        }
        return v;
    }

    const unsigned char *p_;
    qsizetype n_;
    qsizetype pos_ = 0;
};

// Appends the encoding of a tree to a QByteArray owned by the caller. When it throws StreamError
// for something the format cannot hold, whatever was already appended stays in that buffer.
class BinaryWriter {
public:
    explicit BinaryWriter(QByteArray &out) : out_(out) {}

    void object(const StreamObject &o)
    {
        // A class name of 240 bytes or more would look like the flag prefix, and an empty one
        // (a 0x00 length byte) like the end of the parent's child list, so both get the prefix.
        if (o.flags || o.className.isEmpty() || o.className.size() >= 0xF0) {
            // Only the low four flag bits are kept, so the prefix byte always falls in 0xF0..0xFF
            // as the reader expects.
            out_.append(char(0xF0 | (o.flags & 0x0F)));
            if (o.flags & StreamObject::ChildPos)
                smallInteger(o.childPos);
        }
        shortString(o.className);
        shortString(o.name);
        // Properties, then children, each group closed by a zero byte, in the same order
        // BinaryReader::object reads them.
        properties(o.properties);
        for (const StreamObject &c : o.children)
            object(c);
        out_.append('\0');
    }

private:
    // Least significant byte first. Negative values are written as their two's-complement bits cut
    // to size bytes.
    void le(std::uint64_t v, int size)
    {
        for (int i = 0; i < size; ++i)
            out_.append(char(v >> (8 * i)));
    }
    void shortString(const QByteArray &s)
    {
        // The length has to fit the single length byte.
        if (s.size() > 255)
            throw StreamError(QStringLiteral("Name longer than 255 bytes"));
        out_.append(char(s.size()));
        out_.append(s);
    }
    // Child positions and item indexes must use one of the three types the reader's smallInteger
    // accepts, which rules out vaInt64.
    void smallInteger(std::int64_t v)
    {
        if (v < INT32_MIN || v > INT32_MAX)
            throw StreamError(QStringLiteral("Position does not fit 32 bits"));
        integer(v);
    }
    // Picks the smallest type that holds v. For example, 100 becomes vaInt8 plus one byte, 300
    // becomes vaInt16 plus 2C 01, -70000 becomes vaInt32, and anything beyond 32 bits becomes
    // vaInt64.
    void integer(std::int64_t v)
    {
        if (v >= INT8_MIN && v <= INT8_MAX) {
            out_.append(char(vaInt8));
            le(std::uint64_t(v), 1);
        } else if (v >= INT16_MIN && v <= INT16_MAX) {
            out_.append(char(vaInt16));
            le(std::uint64_t(v), 2);
        } else if (v >= INT32_MIN && v <= INT32_MAX) {
            out_.append(char(vaInt32));
            le(std::uint64_t(v), 4);
        } else {
            out_.append(char(vaInt64));
            le(std::uint64_t(v), 8);
        }
    }
    void properties(const std::vector<StreamProperty> &props)
    {
        for (const StreamProperty &p : props) {
            if (p.name.isEmpty())
                throw StreamError(QStringLiteral("Property without a name"));
            shortString(p.name);
            value(p.value);
        }
        out_.append('\0');
    }
    void string(const QString &s)
    {
        // Only characters 0..127 count here. toLatin1 writes them unchanged, and the reader's code
        // page 1250 decoding gives the same characters back.
        bool ascii = true;
        for (QChar c : s)
            if (c.unicode() > 127) {
                ascii = false;
                break;
            }
        // Up to 255 characters fit the one-byte length of vaString; longer ASCII text uses the
        // four-byte length of vaLString.
        if (ascii && s.size() <= 255) {
            out_.append(char(vaString));
            out_.append(char(s.size()));
            out_.append(s.toLatin1());
        } else if (ascii) {
            out_.append(char(vaLString));
            le(std::uint64_t(s.size()), 4);
            out_.append(s.toLatin1());
        } else if (s.isValidUtf16()) {
            const QByteArray b = s.toUtf8();
            out_.append(char(vaUtf8String));
            le(std::uint64_t(b.size()), 4);
            out_.append(b);
        } else {
            // A lone surrogate has no UTF-8 form; the wide string keeps it.
            out_.append(char(vaWString));
            // The length counts UTF-16 units, and each unit is written as two little-endian bytes.
            le(std::uint64_t(s.size()), 4);
            for (QChar c : s)
                le(c.unicode(), 2);
        }
    }
    void value(const StreamValue &v)
    {
        using K = StreamValue::Kind;
        switch (v.kind) {
        case K::Null:
            out_.append(char(vaNull));
            break;
        case K::Nil:
            out_.append(char(vaNil));
            break;
        case K::Integer:
            integer(v.integer);
            break;
        case K::Boolean:
            // Any non-zero integer writes true.
            out_.append(char(v.integer ? vaTrue : vaFalse));
            break;
        case K::Extended: {
            out_.append(char(vaExtended));
            unsigned char b[10];
            // Converted from the double in v.real, so an Extended value read and written back
            // keeps only double precision.
            doubleToExtended(v.real, b);
            out_.append(reinterpret_cast<const char *>(b), 10);
            break;
        }
        case K::Single: {
            out_.append(char(vaSingle));
            // Narrowed to float, the four-byte IEEE layout of vaSingle.
            const float f = float(v.real);
            std::uint32_t bits;
            std::memcpy(&bits, &f, 4);
            le(bits, 4);
            break;
        }
        case K::Double:
        case K::Date: {
            out_.append(char(v.kind == K::Date ? vaDate : vaDouble));
            std::uint64_t bits;
            std::memcpy(&bits, &v.real, 8);
            le(bits, 8);
            break;
        }
        case K::Currency:
            out_.append(char(vaCurrency));
            le(std::uint64_t(v.integer), 8);
            break;
        case K::String:
            string(v.text);
            break;
        case K::Ident:
            out_.append(char(vaIdent));
            shortString(v.bytes);
            break;
        case K::Binary:
            // The length field is four bytes, so larger data is refused before anything is
            // appended.
            if (v.bytes.size() > INT32_MAX)
                throw StreamError(QStringLiteral("Binary value too large"));
            out_.append(char(vaBinary));
            le(std::uint64_t(v.bytes.size()), 4);
            out_.append(v.bytes);
            break;
        case K::Set:
            out_.append(char(vaSet));
            for (const QByteArray &m : v.members) {
                // An empty member would be read back as the end of the set.
                if (m.isEmpty())
                    throw StreamError(QStringLiteral("Empty set member"));
                shortString(m);
            }
            out_.append('\0');
            break;
        case K::List:
            out_.append(char(vaList));
            for (const StreamValue &e : v.list) {
                // A Null element writes a zero byte, which the reader would take as the end of the
                // list.
                if (e.kind == K::Null)
                    throw StreamError(QStringLiteral("Null inside a list"));
                value(e);
            }
            out_.append('\0');
            break;
        case K::Collection:
            out_.append(char(vaCollection));
            for (const StreamCollectionItem &item : v.items) {
                // The index goes through smallInteger so it is in one of the forms the reader
                // recognises as an index.
                if (item.hasIndex)
                    smallInteger(item.index);
                out_.append(char(vaList));
                properties(item.properties);
            }
            out_.append('\0');
            break;
        }
    }

    // A reference to the caller's buffer, so the writer must not outlive it.
    QByteArray &out_;
};

}  // namespace

bool hasBinarySignature(const QByteArray &bytes)
{
    // Strictly more than four bytes: the signature alone, with no object after it, does not count.
    return bytes.size() > 4 && std::memcmp(bytes.constData(), kSignature, 4) == 0;
}

StreamObject readObjectBinary(const QByteArray &bytes, qsizetype *end)
{
    BinaryReader reader(bytes);
    StreamObject root = reader.root();
    // end is optional. When given, it receives the offset past the root so callers can inspect
    // trailing data.
    if (end)
        *end = reader.position();
    return root;
}

QByteArray writeObjectBinary(const StreamObject &root)
{
    QByteArray out;
    // The signature goes first so the output starts the way readObjectBinary expects.
    out.append(kSignature, 4);
    BinaryWriter(out).object(root);
    return out;
}

}  // namespace tessaly
