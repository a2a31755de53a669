/*
 * Converts a card between its model and the tree of stream objects and typed values it is stored
 * as. Each element class has one table of property definitions, built on first use: model
 * properties go through a getter and setter on the element, the others are checked by a normaliser
 * and kept in the element's extra bag, so they are written back as read. cardToTree writes the
 * canvas lines, then each element in stacking order, each definition's Store rule deciding whether
 * its line appears. treeToCard applies the canvas block, then reads the children through
 * readElement, stopping at the first fault with its message.
 */
#include "templates/format/CardStreaming.h"

#include "designer/qrcode/QrElement.h"

#include "platform/metafile/MetafileRenderer.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <optional>

namespace tessaly {

namespace {

using K = StreamValue::Kind;

// ---------------------------------------------------------------- value conversions

std::optional<int> asInt(const StreamValue &v, std::int64_t lo = INT32_MIN, std::int64_t hi = INT32_MAX)
{
    // Only an Integer within [lo, hi] converts; a Boolean, a string or a number outside gives
    // nullopt, so with lo = 0 a Width of -5 is refused rather than clamped.
    if (v.kind != K::Integer || v.integer < lo || v.integer > hi)
        return std::nullopt;
    return int(v.integer);
}

std::optional<bool> asBool(const StreamValue &v)
{
    if (v.kind != K::Boolean)
        return std::nullopt;
    // Booleans share the integer field: any nonzero value reads as true.
    return v.integer != 0;
}

std::optional<QString> asString(const StreamValue &v)
{
    if (v.kind != K::String)
        return std::nullopt;
    return v.text;
}

std::optional<TColor> asColor(const StreamValue &v)
{
    // An identifier goes through colorFromName; an Integer from INT32_MIN up to UINT32_MAX keeps
    // its low 32 bits, so -1 and $FFFFFFFF both become 0xFFFFFFFF.
    if (v.kind == K::Ident)
        return colorFromName(QString::fromLatin1(v.bytes));
    // Hexadecimal spellings such as $FF000005 read as unsigned; both halves map to 32 bits.
    if (v.kind == K::Integer && v.integer >= INT32_MIN && v.integer <= std::int64_t(UINT32_MAX))
        return TColor(std::uint32_t(v.integer));
    return std::nullopt;
}

StreamValue colorValue(TColor c)
{
    const QString name = colorName(c);
    // The inverse of asColor: a colour colorName knows is written as its identifier, any other as
    // a plain number.
    return name.isEmpty() ? StreamValue::ofInt(c) : StreamValue::ofIdent(name.toLatin1());
}

std::optional<int> asCharset(const StreamValue &v)
{
    if (v.kind == K::Ident)
        return charsetFromName(QString::fromLatin1(v.bytes));
    // A numeric charset has to fit one byte, 0 to 255; 256 is refused.
    return asInt(v, 0, 255);
}

StreamValue charsetValue(int c)
{
    const QString name = charsetName(c);
    return name.isEmpty() ? StreamValue::ofInt(c) : StreamValue::ofIdent(name.toLatin1());
}

template <class E> std::optional<E> asEnum(const StreamValue &v)
{
    // Enumerations are accepted only as identifiers; a number in their place is refused.
    if (v.kind != K::Ident)
        return std::nullopt;
    return enumFromName<E>(QString::fromLatin1(v.bytes));
}

template <class E> StreamValue enumValue(E e) { return StreamValue::ofIdent(enumName(e).toLatin1()); }

// Index of a name in a list, without regard to case.
int indexIn(const QStringList &names, const QByteArray &name)
{
    // Linear search, first match wins; -1 when the name is absent.
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A set value over a list of member names: members checked, ordered by ordinal, each once.
std::optional<unsigned> asSetBits(const StreamValue &v, const QStringList &names)
{
    // Bit i stands for the name at index i of the list. An unknown member, or one from index 32
    // on, refuses the whole set; a repeated member just sets its bit again. Example over kAnchors:
    // [akTop, akLeft] gives 1 | 2 = 3, and [] gives 0.
    if (v.kind != K::Set)
        return std::nullopt;
    unsigned bits = 0;
    for (const QByteArray &m : v.members) {
        const int i = indexIn(names, m);
        if (i < 0 || i >= 32)
            return std::nullopt;
        bits |= 1u << i;
    }
    return bits;
}

StreamValue setValue(unsigned bits, const QStringList &names)
{
    // Members come out in list order, each once, spelled as in the list: bits 3 over kAnchors give
    // [akLeft, akTop], whatever order and case were read.
    std::vector<QByteArray> members;
    for (int i = 0; i < names.size() && i < 32; ++i)
        if (bits & (1u << i))
            members.push_back(names[i].toLatin1());
    return StreamValue::ofSet(std::move(members));
}

// ---------------------------------------------------------------- names of unmodelled properties

const QStringList kHelpTypes = {"htKeyword", "htContext"};
// The order of these lists gives each set member's bit, and their spelling is what a name read in
// another case is rewritten to.
const QStringList kAligns = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"};
const QStringList kDragModes = {"dmManual", "dmAutomatic"};
const QStringList kDragKinds = {"dkDrag", "dkDock"};
const QStringList kBiDiModes = {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"};
const QStringList kAnchors = {"akLeft", "akTop", "akRight", "akBottom"};
const QStringList kTextLayouts = {"tlTop", "tlCenter", "tlBottom"};

// Cursor identifiers with their numbers, used both ways: a name read is rewritten to the spelling
// here, and a number found here is written as its name.
struct CursorName {
    const char *name;
    int value;
};
const CursorName kCursors[] = {
    {"crDefault", 0},    {"crNone", -1},      {"crArrow", -2},      {"crCross", -3},      {"crIBeam", -4},
    {"crSizeNESW", -6},  {"crSizeNS", -7},    {"crSizeNWSE", -8},   {"crSizeWE", -9},     {"crUpArrow", -10},
    {"crHourGlass", -11}, {"crDrag", -12},    {"crNoDrop", -13},    {"crHSplit", -14},    {"crVSplit", -15},
    {"crMultiDrag", -16}, {"crSQLWait", -17}, {"crNo", -18},        {"crAppStart", -19},  {"crHelp", -20},
    {"crHandPoint", -21}, {"crSizeAll", -22},
};

StreamValue cursorValue(int c)
{
    // The first entry with the number wins; a number not in the table is written as it is.
    for (const CursorName &n : kCursors)
        if (n.value == c)
            return StreamValue::ofIdent(n.name);
    return StreamValue::ofInt(c);
}

// ---------------------------------------------------------------- property lists

// Normalises a value read for a property kept in the bag; nullopt when the property does not
// take it.
using Normalizer = std::function<std::optional<StreamValue>(const StreamValue &)>;

// Each maker returns a fresh closure; intNorm copies its bounds into it.
Normalizer intNorm(std::int64_t lo = INT32_MIN, std::int64_t hi = INT32_MAX)
{
    return [lo, hi](const StreamValue &v) -> std::optional<StreamValue> {
        if (auto i = asInt(v, lo, hi))
            return StreamValue::ofInt(*i);
        return std::nullopt;
    };
}
Normalizer boolNorm()
{
    return [](const StreamValue &v) -> std::optional<StreamValue> {
        if (auto b = asBool(v))
            return StreamValue::ofBool(*b);
        return std::nullopt;
    };
}
Normalizer stringNorm()
{
    return [](const StreamValue &v) -> std::optional<StreamValue> {
        if (v.kind == K::String)
            return v;
        return std::nullopt;
    };
}
Normalizer enumNorm(const QStringList &names)
{
    // The list is captured by reference, so it has to outlive the closure; only the
    // namespace-level lists above are passed. A name read in any case is stored in the list's own
    // spelling, so alclient becomes alClient.
    return [&names](const StreamValue &v) -> std::optional<StreamValue> {
        if (v.kind != K::Ident)
            return std::nullopt;
        const int i = indexIn(names, v.bytes);
        if (i < 0)
            return std::nullopt;
        return StreamValue::ofIdent(names[i].toLatin1());
    };
}
Normalizer setNorm(const QStringList &names)
{
    return [&names](const StreamValue &v) -> std::optional<StreamValue> {
        if (auto bits = asSetBits(v, names))
            return setValue(*bits, names);
        return std::nullopt;
    };
}
Normalizer cursorNorm()
{
    return [](const StreamValue &v) -> std::optional<StreamValue> {
        // An identifier must be a known cursor name and is rewritten to its table spelling; a
        // number must fit 16 bits and becomes a name when known, so -21 is kept as crHandPoint and
        // 5 stays 5.
        if (v.kind == K::Ident) {
            for (const CursorName &n : kCursors)
                if (v.bytes.compare(QByteArrayView(n.name), Qt::CaseInsensitive) == 0)
                    return StreamValue::ofIdent(n.name);
            return std::nullopt;
        }
        if (auto i = asInt(v, -32768, 32767))
            return cursorValue(*i);
        return std::nullopt;
    };
}
// A reference to another component: a (dotted) name, or nil for none.
Normalizer refNorm()
{
    return [](const StreamValue &v) -> std::optional<StreamValue> {
        // Kept exactly as read; readElement removes the bag entry when Nil is read, so a reference
        // set back to nil equals the default and writes nothing.
        if (v.kind == K::Ident || v.kind == K::Nil)
            return v;
        return std::nullopt;
    };
}

enum class Store {
    IfDifferent,  // written when the value differs from the default
    Always,       // written whatever the value
    NotEmpty,     // strings: written when not empty
    Never,        // read (and checked) but never written
};

using Getter = std::function<StreamValue(const Element &)>;
using Setter = std::function<bool(Element &, const StreamValue &)>;
using Condition = std::function<bool(const Element &)>;

// One line of a stored class. A model property has get and set; a bag property has norm instead
// and lives in the element's extra bag. writeProperties picks the path by whether get is present,
// readElement by whether set is present.
struct PropDef {
    QByteArray name;
    Store store = Store::IfDifferent;
    StreamValue def;        // the default; for bag properties also the value when absent
    Getter get;             // model properties
    Setter set;
    Normalizer norm;        // bag properties
    Condition stored;       // written only while this holds
    std::function<void(Element &, const StreamValue &)> afterRead;  // bag side effects
};

PropDef model(const char *name, Store store, StreamValue def, Getter get, Setter set, Condition stored = {})
{
    // model fills the accessors and bag fills the normaliser; both leave afterRead empty for the
    // caller to add.
    PropDef s;
    s.name = name;
    s.store = store;
    s.def = std::move(def);
    s.get = std::move(get);
    s.set = std::move(set);
    s.stored = std::move(stored);
    return s;
}

PropDef bag(const char *name, Store store, StreamValue def, Normalizer norm, Condition stored = {})
{
    PropDef s;
    s.name = name;
    s.store = store;
    s.def = std::move(def);
    s.norm = std::move(norm);
    s.stored = std::move(stored);
    return s;
}

// A Nil value built once, the default of every reference property.
const StreamValue kNil = [] {
    StreamValue v;
    v.kind = K::Nil;
    return v;
}();

// The bag of an element or of the canvas, by exact (canonical) name.
const QVariant *bagFind(const PropertyBag &b, const QByteArray &name)
{
    // Matching ignores case, so Hint and hint find the same entry; nullptr when absent.
    for (const auto &p : b)
        if (p.first.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return &p.second;
    return nullptr;
}
void bagSet(PropertyBag &b, const QByteArray &name, const StreamValue &v)
{
    // An existing entry is replaced in place, keeping its position and the key spelling it was
    // first stored with; otherwise the pair is appended.
    for (auto &p : b)
        if (p.first.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            p.second = QVariant::fromValue(v);
            return;
        }
    b.append({QString::fromLatin1(name), QVariant::fromValue(v)});
}
void bagRemove(PropertyBag &b, const QByteArray &name)
{
    // Removes every entry whose name matches in any case.
    b.removeIf([&](const auto &p) { return p.first.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; });
}
StreamValue bagValue(const PropertyBag &b, const QByteArray &name, const StreamValue &def)
{
    const QVariant *v = bagFind(b, name);
    // The default is returned both when the entry is missing and when it holds something other
    // than a StreamValue.
    return v && v->canConvert<StreamValue>() ? v->value<StreamValue>() : def;
}

// The cast is unchecked: each table casts only to the type it was built for, and classOf picks the
// table by the element's kind.
template <class T> T &as(Element &e) { return static_cast<T &>(e); }
template <class T> const T &as(const Element &e) { return static_cast<const T &>(e); }

// Int, bool, colour and enum properties of the model, by member pointer.
template <class T> PropDef intProp(const char *name, Store store, int def, int T::*m, std::int64_t lo = INT32_MIN,
                                std::int64_t hi = INT32_MAX, Condition stored = {})
{
    // The setter writes the member only when the value parses within range and returns whether it
    // did; readElement turns false into an invalid value fault.
    return model(
        name, store, StreamValue::ofInt(def), [m](const Element &e) { return StreamValue::ofInt(as<T>(e).*m); },
        [m, lo, hi](Element &e, const StreamValue &v) {
            auto i = asInt(v, lo, hi);
            if (i)
                as<T>(e).*m = *i;
            return bool(i);
        },
        std::move(stored));
}
template <class T> PropDef boolProp(const char *name, Store store, bool def, bool T::*m, Condition stored = {})
{
    return model(
        name, store, StreamValue::ofBool(def), [m](const Element &e) { return StreamValue::ofBool(as<T>(e).*m); },
        [m](Element &e, const StreamValue &v) {
            auto b = asBool(v);
            if (b)
                as<T>(e).*m = *b;
            return bool(b);
        },
        std::move(stored));
}
template <class T> PropDef colorProp(const char *name, Store store, TColor def, TColor T::*m, Condition stored = {})
{
    return model(
        name, store, colorValue(def), [m](const Element &e) { return colorValue(as<T>(e).*m); },
        [m](Element &e, const StreamValue &v) {
            auto c = asColor(v);
            if (c)
                as<T>(e).*m = *c;
            return bool(c);
        },
        std::move(stored));
}
template <class T, class E> PropDef enumProp(const char *name, Store store, E def, E T::*m)
{
    return model(
        name, store, enumValue(def), [m](const Element &e) { return enumValue(as<T>(e).*m); },
        [m](Element &e, const StreamValue &v) {
            auto x = asEnum<E>(v);
            if (x)
                as<T>(e).*m = *x;
            return bool(x);
        });
}

// Font.* over a getter and a setter of the whole font.
void fontProps(std::vector<PropDef> &defs, std::function<CardFont(const Element &)> get,
               std::function<void(Element &, const CardFont &)> set, Condition stored)
{
    // Each Font.* line is read-modify-write on a copy of the whole font, so reading Font.Color
    // keeps the other fields; the setter is called only when the field parses. All font lines
    // share one condition, so the group is written or left out as a whole.
    auto field = [&](const char *name, Store store, StreamValue def, std::function<StreamValue(const CardFont &)> g,
                     std::function<bool(CardFont &, const StreamValue &)> s) {
        defs.push_back(model(
            name, store, std::move(def), [get, g](const Element &e) { return g(get(e)); },
            [get, set, s](Element &e, const StreamValue &v) {
                CardFont f = get(e);
                if (!s(f, v))
                    return false;
                set(e, f);
                return true;
            },
            stored));
    };
    // Charset, Color, Height and Style are Always: while the condition holds they are written even
    // at their defaults, Name only when not empty, Orientation and Pitch only when changed.
    field("Font.Charset", Store::Always, charsetValue(DEFAULT_CHARSET), [](const CardFont &f) { return charsetValue(f.charset); },
          [](CardFont &f, const StreamValue &v) {
              auto c = asCharset(v);
              if (c)
                  f.charset = *c;
              return bool(c);
          });
    field("Font.Color", Store::Always, colorValue(clWindowText), [](const CardFont &f) { return colorValue(f.color); },
          [](CardFont &f, const StreamValue &v) {
              auto c = asColor(v);
              if (c)
                  f.color = *c;
              return bool(c);
          });
    field("Font.Height", Store::Always, StreamValue::ofInt(-11), [](const CardFont &f) { return StreamValue::ofInt(f.height); },
          [](CardFont &f, const StreamValue &v) {
              // Beyond this no text is drawn sensibly, and the measuring would only waste time.
              auto h = asInt(v, -10000, 10000);
              if (h)
                  f.height = *h;
              return bool(h);
          });
    field("Font.Name", Store::NotEmpty, StreamValue::ofString({}), [](const CardFont &f) { return StreamValue::ofString(f.name); },
          [](CardFont &f, const StreamValue &v) {
              auto s = asString(v);
              if (s)
                  f.name = *s;
              return bool(s);
          });
    field("Font.Orientation", Store::IfDifferent, StreamValue::ofInt(0),
          [](const CardFont &f) { return StreamValue::ofInt(f.orientation); },
          [](CardFont &f, const StreamValue &v) {
              // Orientation takes any 32-bit integer.
              auto i = asInt(v);
              if (i)
                  f.orientation = *i;
              return bool(i);
          });
    field("Font.Pitch", Store::IfDifferent, enumValue(fpDefault), [](const CardFont &f) { return enumValue(f.pitch); },
          [](CardFont &f, const StreamValue &v) {
              auto p = asEnum<TFontPitch>(v);
              if (p)
                  f.pitch = *p;
              return bool(p);
          });
    field("Font.Style", Store::Always, setValue(0, enumNames<TFontStyle>()),
          [](const CardFont &f) { return setValue(f.style, enumNames<TFontStyle>()); },
          [](CardFont &f, const StreamValue &v) {
              auto s = asSetBits(v, enumNames<TFontStyle>());
              if (s)
                  f.style = *s;
              return bool(s);
          });
}

// Lines every element class starts with, in the order they are written; Width and Height refuse
// negatives, Left and Top take any integer.
void headProps(std::vector<PropDef> &s)
{
    s.push_back(bag("Tag", Store::IfDifferent, StreamValue::ofInt(0), intNorm()));
    s.push_back(intProp<Element>("Left", Store::Always, 0, &Element::left));
    s.push_back(intProp<Element>("Top", Store::Always, 0, &Element::top));
    s.push_back(intProp<Element>("Width", Store::Always, 0, &Element::width, 0));
    s.push_back(intProp<Element>("Height", Store::Always, 0, &Element::height, 0));
    s.push_back(bag("Cursor", Store::IfDifferent, cursorValue(0), cursorNorm()));
    s.push_back(bag("Hint", Store::NotEmpty, StreamValue::ofString({}), stringNorm()));
    s.push_back(bag("HelpType", Store::IfDifferent, StreamValue::ofIdent("htContext"), enumNorm(kHelpTypes)));
    s.push_back(bag("HelpKeyword", Store::NotEmpty, StreamValue::ofString({}), stringNorm()));
    s.push_back(bag("HelpContext", Store::IfDifferent, StreamValue::ofInt(0), intNorm()));
}

PropDef alignProp() { return bag("Align", Store::IfDifferent, StreamValue::ofIdent("alNone"), enumNorm(kAligns)); }
// Anchors default to [akLeft, akTop], bits 3 over kAnchors, and are written only when the set
// differs.
PropDef anchorsProp() { return bag("Anchors", Store::IfDifferent, StreamValue::ofSet({"akLeft", "akTop"}), setNorm(kAnchors)); }
// The drag cursor defaults to -12, which cursorValue writes as crDrag.
PropDef dragCursorProp() { return bag("DragCursor", Store::IfDifferent, cursorValue(-12), cursorNorm()); }
PropDef dragKindProp() { return bag("DragKind", Store::IfDifferent, StreamValue::ofIdent("dkDrag"), enumNorm(kDragKinds)); }
PropDef dragModeProp() { return bag("DragMode", Store::IfDifferent, StreamValue::ofIdent("dmManual"), enumNorm(kDragModes)); }
PropDef refProp(const char *name) { return bag(name, Store::IfDifferent, kNil, refNorm()); }
PropDef enabledProp() { return boolProp<Element>("Enabled", Store::IfDifferent, true, &Element::enabled); }
PropDef visibleProp() { return boolProp<Element>("Visible", Store::IfDifferent, true, &Element::visible); }
void constraintsProps(std::vector<PropDef> &s)
{
    // Constraints are kept in the bag and must be zero or more; 0, the default, is not written.
    for (const char *n : {"Constraints.MaxHeight", "Constraints.MaxWidth", "Constraints.MinHeight", "Constraints.MinWidth"})
        s.push_back(bag(n, Store::IfDifferent, StreamValue::ofInt(0), intNorm(0)));
}
PropDef parentShowHintProp()
{
    // Taking the hint setting from the canvas again turns the element's own off.
    return model(
        "ParentShowHint", Store::IfDifferent, StreamValue::ofBool(true),
        [](const Element &e) { return StreamValue::ofBool(e.parentShowHint); },
        [](Element &e, const StreamValue &v) {
            auto b = asBool(v);
            if (!b)
                return false;
            e.parentShowHint = *b;
            if (*b)
                e.showHint = false;
            return true;
        });
}
// Reading ShowHint, True or False, turns ParentShowHint off, and reading ParentShowHint True turns
// ShowHint off, so the later of the two lines decides. ShowHint is written, even False, only while
// ParentShowHint is off; with ParentShowHint on, its default, neither line appears.
PropDef showHintProp()
{
    return model(
        "ShowHint", Store::Always, StreamValue::ofBool(false), [](const Element &e) { return StreamValue::ofBool(e.showHint); },
        [](Element &e, const StreamValue &v) {
            auto b = asBool(v);
            if (!b)
                return false;
            e.showHint = *b;
            e.parentShowHint = false;
            return true;
        },
        [](const Element &e) { return !e.parentShowHint; });
}

// Reads a Picture.Data block: the class name, then the picture laid out by class.
std::optional<Picture> pictureFromData(const QByteArray &d)
{
    // Layout: one length byte n, n bytes of class name, then the class's own data. An empty block
    // or a name longer than the data is refused.
    if (d.isEmpty())
        return std::nullopt;
    const int n = (unsigned char)d[0];
    if (1 + n > d.size())
        return std::nullopt;
    const QByteArray cls = d.mid(1, n);
    const qsizetype restAt = 1 + n;
    // Reads the four bytes after the name as a little-endian signed 32-bit count: 10 00 00 00
    // gives 16, FF FF FF FF gives -1; false when fewer than four remain.
    auto count = [&](std::int64_t *out) {
        if (d.size() - restAt < 4)
            return false;
        const auto *p = reinterpret_cast<const unsigned char *>(d.constData() + restAt);
        *out = std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
                            | (std::uint32_t(p[3]) << 24));
        return true;
    };
    auto is = [&](const char *name) { return cls.compare(QByteArrayView(name), Qt::CaseInsensitive) == 0; };
    QString canonical;
    QByteArray bytes;
    std::int64_t c = 0;
    if (is("TJPEGImage") || is("TBitmap")) {
        canonical = is("TBitmap") ? QStringLiteral("TBitmap") : QStringLiteral("TJPEGImage");
        // Bitmaps and JPEG images: the count is the number of bytes after it and must fit in what
        // remains; a negative count is refused.
        if (!count(&c) || c < 0 || c > d.size() - restAt - 4)
            return std::nullopt;
        bytes = d.mid(restAt + 4, qsizetype(c));
    } else if (is("TMetafile")) {
        canonical = QStringLiteral("TMetafile");
        // The count includes its own four bytes; four or less is an empty metafile.
        if (!count(&c) || c > d.size() - restAt)
            return std::nullopt;
        // A count of 4 or less, negative included, gives an empty picture rather than a fault; a
        // count of 104 takes the 100 bytes after the count.
        if (c <= 4)
            return Picture();
        bytes = d.mid(restAt + 4, qsizetype(c - 4));
    } else if (is("TGIFImage") || is("TIcon") || is("TPngImage")) {
        // Files that end by their own structure are stored without a count.
        canonical = is("TIcon") ? QStringLiteral("TIcon") : is("TPngImage") ? QStringLiteral("TPngImage")
                                                                           : QStringLiteral("TGIFImage");
        bytes = d.mid(restAt);
    } else {
        // The element still loads; the stored bytes are not kept.
        return Picture();  // a picture class we do not know: no picture
    }
    // A class with no bytes after its header also yields an empty picture.
    if (bytes.isEmpty())
        return Picture();
    return Picture::fromClassData(canonical, bytes);
}

// Builds the layout pictureFromData reads: length byte, class name, an optional count, then the
// bytes.
QByteArray pictureData(const Picture &p)
{
    // The class name is cut to 63 bytes, so its length always fits the single length byte.
    const QByteArray cls = p.className().toLatin1().left(63);
    // A stored metafile is an EMF or a placeable WMF; a plain WMF as inserted gets its header.
    const QByteArray bytes = cls == "TMetafile" ? MetafileRenderer::withPlaceableHeader(p.bytes()) : p.bytes();
    QByteArray d;
    d.reserve(1 + cls.size() + 4 + bytes.size());
    d.append(char(cls.size()));
    d.append(cls);
    // Writes a 32-bit count little-endian, low byte first: 300 becomes 2C 01 00 00.
    auto count = [&](std::uint32_t c) {
        for (int i = 0; i < 4; ++i)
            d.append(char(c >> (8 * i)));
    };
    // The metafile count includes its own four bytes, as pictureFromData subtracts them; GIF, icon
    // and PNG data carry no count; every other class gets the plain byte count. Example: 100 JPEG
    // bytes under TJPEGImage give 1 + 10 + 4 + 100 = 115 bytes.
    if (cls == "TMetafile")
        count(std::uint32_t(bytes.size() + 4));
    else if (cls != "TGIFImage" && cls != "TIcon" && cls != "TPngImage")
        count(std::uint32_t(bytes.size()));
    d.append(bytes);
    return d;
}

// ---------------------------------------------------------------- the classes

struct StoredClass {
    // The definitions in writing order; writeProperties walks them in order and readElement finds
    // them through byName.
    std::vector<PropDef> defs;
    QHash<QByteArray, int> byName;  // lower-case name -> index

    void index()
    {
        // Runs once after the table is complete; a name listed twice would leave only its later
        // index.
        for (int i = 0; i < int(defs.size()); ++i)
            byName.insert(defs[size_t(i)].name.toLower(), i);
    }
    const PropDef *find(const QByteArray &name) const
    {
        // The read name is lower-cased too, so any spelling finds its definition.
        auto it = byName.find(name.toLower());
        return it == byName.end() ? nullptr : &defs[size_t(*it)];
    }
};

// Whether a text's box keeps the edge (or the centre) its alignment lays it out from: a text
// that does needs no anchor of its own, as its box gives the same layout.
bool standsAwayFromAnchor(const TKLabel &l)
{
    const TKLabel::Anchor &a = l.anchor;
    // A box placed anew since its last layout (moved, resized, realigned) is its own anchor.
    if (!a.set || a.laid != l.rect() || a.alignment != l.alignment)
        return false;
    // Example with anchor left 10, width 100: a right-justified box at left 30, width 80 ends at
    // 110 like its anchor, so it needs none; centred, the same box differs and keeps its anchor.
    switch (l.alignment) {
    case taCenter: return a.left != l.left || a.width != l.width;
    case taRightJustify: return a.left + a.width != l.left + l.width;
    default: return a.left != l.left;
    }
}

// "anchor:LEFT,WIDTH", the box a bound text is laid out from.
QString anchorKeyword(const TKLabel::Anchor &a)
{
    return QStringLiteral("anchor:%1,%2").arg(a.left).arg(a.width);
}

bool readAnchorKeyword(const QString &text, TKLabel::Anchor *a)
{
    // LEFT may be negative, both parts have at most six digits and nothing may surround them; any
    // other text is not an anchor and stays an ordinary help keyword.
    static const QRegularExpression form(QStringLiteral("^anchor:(-?\\d{1,6}),(\\d{1,6})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    const int width = m.captured(2).toInt();
    // A zero width is refused, so anchor:5,0 is kept as a plain keyword. Only left and width come
    // from the text; the laid box and alignment are filled in by readElement once the element is
    // read.
    if (width < 1)
        return false;
    a->set = true;
    a->left = m.captured(1).toInt();
    a->width = width;
    return true;
}

const StoredClass &labelClass()
{
    // Built once, on first use; the entries follow the order the lines are written in.
    static const StoredClass c = [] {
        StoredClass c;
        auto &s = c.defs;
        headProps(s);
        // A bound text's pattern travels as its hint: a line every reader of the form knows,
        // written only when there is one, so texts without a pattern keep their bytes.
        for (PropDef &d : s)
            if (d.name == "Hint")
                d = model(
                    "Hint", Store::NotEmpty, StreamValue::ofString({}),
                    [](const Element &e) { return StreamValue::ofString(as<TKLabel>(e).pattern); },
                    [](Element &e, const StreamValue &v) {
                        auto t = asString(v);
                        if (t)
                            as<TKLabel>(e).pattern = *t;
                        return bool(t);
                    });
        // Shrink to fit travels as the text's Tag (its minimum size in tenths of a point), a
        // line every reader of the form knows and that is written only when it is on.
        for (PropDef &d : s)
            if (d.name == "Tag")
                d = model(
                    "Tag", Store::IfDifferent, StreamValue::ofInt(0),
                    [](const Element &e) { return StreamValue::ofInt(as<TKLabel>(e).shrinkMinTenths); },
                    [](Element &e, const StreamValue &v) {
                        // Example: a Tag of 75 stands for 7.5 points; 0, the default, is not
                        // written.
                        auto i = asInt(v);
                        if (i)
                            as<TKLabel>(e).shrinkMinTenths = *i;
                        return bool(i);
                    });
        // A bound text's anchor travels as its help keyword, written only when the text stands
        // elsewhere than its anchor (a long value clamped into the card), so that reopening
        // lays the next value out from where the text was placed. Any other keyword is kept.
        for (PropDef &d : s)
            if (d.name == "HelpKeyword")
                d = model(
                    "HelpKeyword", Store::NotEmpty, StreamValue::ofString({}),
                    [](const Element &e) {
                        const auto &l = as<TKLabel>(e);
                        // A bound text away from its anchor writes that anchor, left 10 and width
                        // 200 giving anchor:10,200; otherwise the keyword kept in the bag, or
                        // nothing.
                        if (l.boundField() != 0 && standsAwayFromAnchor(l))
                            return StreamValue::ofString(anchorKeyword(l.anchor));
                        return bagValue(e.extra, "HelpKeyword", StreamValue::ofString({}));
                    },
                    [](Element &e, const StreamValue &v) {
                        auto t = asString(v);
                        if (!t)
                            return false;
                        auto &l = as<TKLabel>(e);
                        // An anchor keyword drops any plain keyword read earlier; a plain one is
                        // kept in the bag and leaves the anchor as it was.
                        if (readAnchorKeyword(*t, &l.anchor))
                            bagRemove(e.extra, "HelpKeyword");
                        else
                            bagSet(e.extra, "HelpKeyword", StreamValue::ofString(*t));
                        return true;
                    });
        s.push_back(alignProp());
        s.push_back(enumProp<TKLabel>("Alignment", Store::IfDifferent, taLeftJustify, &TKLabel::alignment));
        s.push_back(intProp<TKLabel>("Angle", Store::IfDifferent, 0, &TKLabel::angle));
        s.push_back(intProp<TKLabel>("Outline", Store::IfDifferent, 0, &TKLabel::outline));
        // While loading, AutoSize is held back by the reader so the box is measured once at the end.
        s.push_back(model(
            "AutoSize", Store::IfDifferent, StreamValue::ofBool(true),
            [](const Element &e) { return StreamValue::ofBool(as<TKLabel>(e).autoSize()); },
            [](Element &e, const StreamValue &v) {
                // readElement handles the AutoSize of a text itself and does not call this setter;
                // the getter still decides whether the line is written.
                auto b = asBool(v);
                if (b)
                    as<TKLabel>(e).setAutoSize(*b);
                return bool(b);
            }));
        s.push_back(model(
            "Caption", Store::NotEmpty, StreamValue::ofString({}),
            [](const Element &e) { return StreamValue::ofString(as<TKLabel>(e).caption()); },
            [](Element &e, const StreamValue &v) {
                auto t = asString(v);
                if (t)
                    as<TKLabel>(e).setCaption(*t);
                return bool(t);
            }));
        s.push_back(model(
            "Color", Store::IfDifferent, colorValue(clWindow), [](const Element &e) { return colorValue(as<TKLabel>(e).color); },
            [](Element &e, const StreamValue &v) {
                auto col = asColor(v);
                // A colour read switches ParentColor off, so ParentColor True has to follow Color
                // for it to end up on; Color is written only while ParentColor is off.
                if (!col)
                    return false;
                as<TKLabel>(e).color = *col;
                as<TKLabel>(e).parentColor = false;
                return true;
            },
            [](const Element &e) { return !as<TKLabel>(e).parentColor; }));
        s.push_back(dragCursorProp());
        s.push_back(dragModeProp());
        s.push_back(enabledProp());
        s.push_back(refProp("FocusControl"));
        // The text's font lines appear only while ParentFont is off.
        fontProps(
            s, [](const Element &e) { return as<TKLabel>(e).font(); },
            [](Element &e, const CardFont &f) { as<TKLabel>(e).setFont(f); },
            [](const Element &e) { return !as<TKLabel>(e).parentFont; });
        s.push_back(enumProp<TKLabel>("HighlightDirection", Store::IfDifferent, drNone, &TKLabel::highlightDirection));
        s.push_back(intProp<TKLabel>("HighlightDepth", Store::IfDifferent, 0, &TKLabel::highlightDepth));
        s.push_back(colorProp<TKLabel>("HighlightColor", Store::IfDifferent, clBtnHighlight, &TKLabel::highlightColor));
        s.push_back(intProp<TKLabel>("OffsetX", Store::IfDifferent, 0, &TKLabel::offsetX));
        s.push_back(intProp<TKLabel>("OffsetY", Store::IfDifferent, 0, &TKLabel::offsetY));
        s.push_back(boolProp<TKLabel>("ParentColor", Store::IfDifferent, true, &TKLabel::parentColor));
        s.push_back(model(
            "ParentFont", Store::IfDifferent, StreamValue::ofBool(true),
            [](const Element &e) { return StreamValue::ofBool(as<TKLabel>(e).parentFont); },
            [](Element &e, const StreamValue &v) {
                auto b = asBool(v);
                if (!b)
                    return false;
                // A True drops any Font.* lines read before it, the font going back to CardFont();
                // a False keeps the font as read.
                auto &l = as<TKLabel>(e);
                if (*b)
                    l.setFont(CardFont());  // the canvas's font again
                l.parentFont = *b;
                return true;
            }));
        s.push_back(parentShowHintProp());
        s.push_back(refProp("PopupMenu"));
        s.push_back(enumProp<TKLabel>("ShadowStyle", Store::IfDifferent, ssNone, &TKLabel::shadowStyle));
        s.push_back(enumProp<TKLabel>("ShadowDirection", Store::IfDifferent, drNone, &TKLabel::shadowDirection));
        // Shadow depth and size take 0 to 1280 only.
        s.push_back(intProp<TKLabel>("ShadowDepth", Store::IfDifferent, 0, &TKLabel::shadowDepth, 0, 1280));
        s.push_back(intProp<TKLabel>("ShadowSize", Store::IfDifferent, 0, &TKLabel::shadowSize, 0, 1280));
        s.push_back(colorProp<TKLabel>("ShadowColor", Store::IfDifferent, clBtnShadow, &TKLabel::shadowColor));
        // Declared default True, but every text element is created with False: a True left out
        // would read back as False, so the line is always written (designer texts carry False).
        s.push_back(boolProp<TKLabel>("ShowAccelChar", Store::Always, true, &TKLabel::showAccelChar));
        s.push_back(showHintProp());
        // Written once set on the element: insertion sets it true; a template may set it either
        // way, and an explicit False is remembered in the bag so it is written back.
        s.push_back(model(
            "Transparent", Store::Always, StreamValue::ofBool(false),
            [](const Element &e) { return StreamValue::ofBool(as<TKLabel>(e).transparent); },
            [](Element &e, const StreamValue &v) {
                auto b = asBool(v);
                if (!b)
                    return false;
                as<TKLabel>(e).transparent = *b;
                if (*b)
                    bagRemove(e.extra, "Transparent");
                else
                    bagSet(e.extra, "Transparent", v);
                return true;
            },
            [](const Element &e) { return as<TKLabel>(e).transparent || bagFind(e.extra, "Transparent"); }));
        s.push_back(enumProp<TKLabel>("VerticalAlignment", Store::IfDifferent, vaTop, &TKLabel::verticalAlignment));
        s.push_back(visibleProp());
        s.push_back(model(
            "WordWrap", Store::IfDifferent, StreamValue::ofBool(false),
            [](const Element &e) { return StreamValue::ofBool(as<TKLabel>(e).wordWrap()); },
            [](Element &e, const StreamValue &v) {
                auto b = asBool(v);
                if (b)
                    as<TKLabel>(e).setWordWrap(*b);
                return bool(b);
            }));
        s.push_back(anchorsProp());
        // BiDiMode is kept in the bag and written, even at its default, only while ParentBiDiMode
        // False is in the bag. Reading it records that False; reading ParentBiDiMode True removes
        // it again, so BiDiMode followed by ParentBiDiMode = True leaves neither line written.
        PropDef bidi = bag("BiDiMode", Store::Always, StreamValue::ofIdent("bdLeftToRight"), enumNorm(kBiDiModes),
                        [](const Element &e) {
                            return bagValue(e.extra, "ParentBiDiMode", StreamValue::ofBool(true)) == StreamValue::ofBool(false);
                        });
        bidi.afterRead = [](Element &e, const StreamValue &) { bagSet(e.extra, "ParentBiDiMode", StreamValue::ofBool(false)); };
        s.push_back(bidi);
        constraintsProps(s);
        s.push_back(dragKindProp());
        PropDef parentBidi = bag("ParentBiDiMode", Store::IfDifferent, StreamValue::ofBool(true), boolNorm());
        parentBidi.afterRead = [](Element &e, const StreamValue &v) {
            // The normalised value holds the Boolean in its integer field.
            if (v.integer)
                bagRemove(e.extra, "BiDiMode");
        };
        s.push_back(parentBidi);
        // The label's vertical layout duplicates VerticalAlignment; read, never written.
        s.push_back(bag("Layout", Store::Never, StreamValue::ofIdent("tlTop"), enumNorm(kTextLayouts)));
        c.index();
        return c;
    }();
    return c;
}

const StoredClass &shapeClass()
{
    // Shape lines; the popup menu reference is listed, and so written, as popupmenu, while reading
    // finds it in any case.
    static const StoredClass c = [] {
        StoredClass c;
        auto &s = c.defs;
        headProps(s);
        s.push_back(alignProp());
        s.push_back(refProp("popupmenu"));
        s.push_back(anchorsProp());
        s.push_back(colorProp<TKShape>("Brush.Color", Store::IfDifferent, clWhite, &TKShape::brushColor));
        s.push_back(enumProp<TKShape>("Brush.Style", Store::IfDifferent, bsSolid, &TKShape::brushStyle));
        // GradientColor, and FillDirection below, are written even at their defaults.
        s.push_back(colorProp<TKShape>("GradientColor", Store::Always, clBlack, &TKShape::gradientColor));
        s.push_back(boolProp<TKShape>("Gradient", Store::IfDifferent, false, &TKShape::gradient));
        s.push_back(dragCursorProp());
        s.push_back(dragKindProp());
        s.push_back(dragModeProp());
        s.push_back(enabledProp());
        constraintsProps(s);
        s.push_back(parentShowHintProp());
        s.push_back(colorProp<TKShape>("Pen.Color", Store::IfDifferent, clBlack, &TKShape::penColor));
        s.push_back(enumProp<TKShape>("Pen.Mode", Store::IfDifferent, pmCopy, &TKShape::penMode));
        s.push_back(enumProp<TKShape>("Pen.Style", Store::IfDifferent, psSolid, &TKShape::penStyle));
        s.push_back(intProp<TKShape>("Pen.Width", Store::IfDifferent, 1, &TKShape::penWidth, 0, 10000));
        s.push_back(enumProp<TKShape>("Shape", Store::IfDifferent, jstRectangle, &TKShape::shape));
        s.push_back(enumProp<TKShape>("FillDirection", Store::Always, jgdUp, &TKShape::fillDirection));
        s.push_back(showHintProp());
        fontProps(
            s, [](const Element &e) { return as<TKShape>(e).font; },
            [](Element &e, const CardFont &f) {
                // Any font line read switches ParentFont off, and the font lines are written only
                // while it is off.
                as<TKShape>(e).font = f;
                as<TKShape>(e).parentFont = false;
            },
            [](const Element &e) { return !as<TKShape>(e).parentFont; });
        s.push_back(model(
            "Caption", Store::NotEmpty, StreamValue::ofString({}),
            [](const Element &e) { return StreamValue::ofString(as<TKShape>(e).caption); },
            [](Element &e, const StreamValue &v) {
                auto t = asString(v);
                if (t)
                    as<TKShape>(e).caption = *t;
                return bool(t);
            }));
        // Declared default 5, but a new shape holds 0: a 5 left out would read back as 0, so
        // both are always written (the designer's shapes carry them anyway).
        s.push_back(intProp<TKShape>("CaptionX", Store::Always, 5, &TKShape::captionX));
        s.push_back(intProp<TKShape>("CaptionY", Store::Always, 5, &TKShape::captionY));
        s.push_back(boolProp<TKShape>("CaptionCentered", Store::Always, true, &TKShape::captionCentered));
        s.push_back(intProp<TKShape>("CaptionAngle", Store::Always, 0, &TKShape::captionAngle));
        s.push_back(boolProp<TKShape>("byUser", Store::Always, true, &TKShape::byUser));
        s.push_back(visibleProp());
        c.index();
        return c;
    }();
    return c;
}

// A code element's settings and bytes travel as its hint (see QrElement.h); any other hint is
// kept as read.
PropDef imageHintProp()
{
    return model(
        "Hint", Store::NotEmpty, StreamValue::ofString({}),
        [](const Element &e) {
            const auto &image = as<TKImage>(e);
            // A code element writes its settings through qrHint; any other image writes the hint
            // kept in the bag.
            return image.code ? StreamValue::ofString(qrHint(*image.code)) : bagValue(e.extra, "Hint", StreamValue::ofString({}));
        },
        [](Element &e, const StreamValue &v) {
            auto t = asString(v);
            if (!t)
                return false;
            auto &image = as<TKImage>(e);
            QrCode code;
            // Only an element of kind Image whose text reads fully as a code gets one, and the
            // plain hint is dropped; otherwise any earlier code is let go and the text is kept as
            // a plain hint.
            if (e.kind() == ElementKind::Image && readQrHint(*t, &code) == QrHintRead::Code) {
                image.code = std::make_shared<const QrCode>(std::move(code));
                bagRemove(e.extra, "Hint");
            } else {
                image.code.reset();
                bagSet(e.extra, "Hint", StreamValue::ofString(*t));
            }
            return true;
        });
}

const StoredClass &imageClass()
{
    static const StoredClass c = [] {
        StoredClass c;
        auto &s = c.defs;
        headProps(s);
        for (PropDef &d : s)
            if (d.name == "Hint")
                d = imageHintProp();
        s.push_back(alignProp());
        s.push_back(anchorsProp());
        s.push_back(boolProp<TKImage>("AutoSize", Store::IfDifferent, false, &TKImage::autoSize));
        s.push_back(boolProp<TKImage>("Center", Store::IfDifferent, false, &TKImage::center));
        constraintsProps(s);
        s.push_back(dragCursorProp());
        s.push_back(dragKindProp());
        s.push_back(dragModeProp());
        s.push_back(enabledProp());
        s.push_back(boolProp<TKImage>("IncrementalDisplay", Store::IfDifferent, false, &TKImage::incrementalDisplay));
        s.push_back(parentShowHintProp());
        // Written whenever the picture is not null; a value other than binary data, or data
        // pictureFromData refuses, is an invalid value.
        s.push_back(model(
            "Picture.Data", Store::Always, StreamValue::ofBinary({}),
            [](const Element &e) { return StreamValue::ofBinary(pictureData(as<TKImage>(e).picture)); },
            [](Element &e, const StreamValue &v) {
                if (v.kind != K::Binary)
                    return false;
                auto p = pictureFromData(v.bytes);
                if (p)
                    as<TKImage>(e).picture = *p;
                return bool(p);
            },
            [](const Element &e) { return !as<TKImage>(e).picture.isNull(); }));
        s.push_back(refProp("PopupMenu"));
        s.push_back(boolProp<TKImage>("Proportional", Store::IfDifferent, false, &TKImage::proportional));
        s.push_back(showHintProp());
        s.push_back(boolProp<TKImage>("Stretch", Store::IfDifferent, false, &TKImage::stretch));
        s.push_back(boolProp<TKImage>("Transparent", Store::IfDifferent, false, &TKImage::transparent));
        s.push_back(visibleProp());
        c.index();
        return c;
    }();
    return c;
}

// Every kind other than Label and Shape uses the image table.
const StoredClass &classOf(const Element &e)
{
    switch (e.kind()) {
    case ElementKind::Label:
        return labelClass();
    case ElementKind::Shape:
        return shapeClass();
    default:
        return imageClass();
    }
}

void writeProperties(const Element &e, std::vector<StreamProperty> &out)
{
    // Per definition, in table order: skip Never lines and those whose condition fails, take the
    // value from the getter or from the bag (its default when absent), then skip an IfDifferent
    // value equal to its default and a NotEmpty one with empty text. Example: Left 0 is written
    // (Always), Tag 0 is not (IfDifferent).
    for (const PropDef &s : classOf(e).defs) {
        if (s.store == Store::Never || (s.stored && !s.stored(e)))
            continue;
        StreamValue v = s.get ? s.get(e) : bagValue(e.extra, s.name, s.def);
        if ((s.store == Store::IfDifferent && v == s.def) || (s.store == Store::NotEmpty && v.text.isEmpty()))
            continue;
        out.push_back({s.name, std::move(v)});
    }
}

// ---------------------------------------------------------------- the canvas

struct CanvasLine {
    // fixed is the value written when the canvas bag holds none.
    const char *name;
    StreamValue fixed;
    Normalizer norm;
};
const QStringList kBorderStyles = {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"};
Normalizer colorNorm()
{
    return [](const StreamValue &v) -> std::optional<StreamValue> {
        if (auto c = asColor(v))
            return colorValue(*c);
        return std::nullopt;
    };
}
// The canvas's own lines after its geometry; nothing else belongs in the canvas block.
const CanvasLine kCanvasFixed[] = {
    {"AutoScroll", StreamValue::ofBool(false), boolNorm()},
    {"BorderStyle", StreamValue::ofIdent("bsNone"), enumNorm(kBorderStyles)},
    {"Color", StreamValue::ofIdent("clWhite"), colorNorm()},
    {"ParentColor", StreamValue::ofBool(false), boolNorm()},
    {"TabOrder", StreamValue::ofInt(1), intNorm()},
};

// Checks every canvas line before any is applied, so a faulty block leaves the canvas as it was.
bool applyCanvasProperties(Card &card, const std::vector<StreamProperty> &props, QString *error)
{
    // Changes are collected as closures and run only after every line passed, so a fault leaves
    // the card untouched. Left, Top, Width and Height set the card; the lines of kCanvasFixed go
    // to its bag; any other name fails. A line read twice applies in order, the later winning.
    std::vector<std::function<void()>> apply;
    for (const StreamProperty &p : props) {
        auto is = [&](const char *n) { return p.name.compare(QByteArrayView(n), Qt::CaseInsensitive) == 0; };
        auto fault = [&](const char *why) {
            *error = QStringLiteral("Canvas: %1 %2").arg(QLatin1String(why), QLatin1String(p.name));
            return false;
        };
        const bool size = is("Width") || is("Height");
        if (is("Left") || is("Top") || size) {
            // Width and Height must be zero or more; Left and Top take any 32-bit integer.
            auto v = asInt(p.value, size ? 0 : INT32_MIN, INT32_MAX);
            if (!v)
                return fault("invalid value of");
            const int i = *v;
            if (is("Left"))
                apply.push_back([&card, i] { card.canvasLeft = i; });
            else if (is("Top"))
                apply.push_back([&card, i] { card.canvasTop = i; });
            else if (is("Width"))
                apply.push_back([&card, i] { card.setSize(QSize(i, card.height())); });
            else
                apply.push_back([&card, i] { card.setSize(QSize(card.width(), i)); });
            continue;
        }
        const CanvasLine *line = nullptr;
        for (const CanvasLine &l : kCanvasFixed)
            if (is(l.name))
                line = &l;
        if (!line)
            return fault("unknown property");
        auto v = line->norm(p.value);
        if (!v)
            return fault("invalid value of");
        // Kept as read and written back in its place.
        apply.push_back([&card, line, value = *v] { bagSet(card.extra, line->name, value); });
    }
    for (const auto &a : apply)
        a();
    return true;
}

// An ASCII letter or underscore first, then letters, digits or underscores: Label1 and _x pass,
// 1Label and an empty name fail.
bool isIdentifier(const QByteArray &s)
{
    if (s.isEmpty())
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9'))
            return false;
    }
    return true;
}

// Class names match in any case. TScrollBox counts as registered but makes no element here, which
// readElement reports as a canvas on the card.
std::unique_ptr<Element> createElement(const QByteArray &className)
{
    auto is = [&](const char *n) { return className.compare(QByteArrayView(n), Qt::CaseInsensitive) == 0; };
    if (is("TKLabel"))
        return std::make_unique<TKLabel>();
    if (is("TKShape"))
        return std::make_unique<TKShape>();
    if (is("TKImage"))
        return std::make_unique<TKImage>();
    if (is("TKImage2"))
        return std::make_unique<TKImage2>();
    return nullptr;
}

bool readElement(const StreamObject &o, Card &card, QString *error)
{
    auto fault = [&](const QString &why) {
        *error = QStringLiteral("%1 (%2): %3").arg(QLatin1String(o.name), QLatin1String(o.className), why);
        return false;
    };
    // Checks run before any property is read: registered class, element class, plain block, no
    // children, valid name not yet used on the card, and at most one background.
    if (!isRegisteredElementClass(o.className))
        return fault(QStringLiteral("class not registered"));
    std::unique_ptr<Element> e = createElement(o.className);
    if (!e)
        return fault(QStringLiteral("a canvas cannot lie on the card"));
    if (o.flags & (StreamObject::Inherited | StreamObject::Inline))
        return fault(QStringLiteral("inherited and inline blocks are not supported"));
    if (!o.children.empty())
        return fault(QStringLiteral("an element holds no other elements"));
    if (!isIdentifier(o.name))
        return fault(QStringLiteral("invalid name"));
    // Names are checked against elements already added, so a name repeated later in the stream is
    // the one that fails.
    if (card.findByName(QString::fromLatin1(o.name)))
        return fault(QStringLiteral("name already in use"));
    if (e->kind() == ElementKind::Background && card.background())
        return fault(QStringLiteral("a card has one background"));
    e->name = QString::fromLatin1(o.name);

    // A text element measures its box once, from everything read, as the last step.
    TKLabel *label = e->kind() == ElementKind::Label ? static_cast<TKLabel *>(e.get()) : nullptr;
    // AutoSize defaults to true as in its definition; the text reads with it off, so setting
    // caption and font does not resize the box, and the value read is applied once at the end.
    bool autoSize = true;
    if (label)
        label->setAutoSize(false);
    const StoredClass &cls = classOf(*e);
    for (const StreamProperty &p : o.properties) {
        const PropDef *s = cls.find(p.name);
        if (!s)
            return fault(QStringLiteral("unknown property %1").arg(QLatin1String(p.name)));
        // AutoSize of a text is only noted here, whatever its place in the stream.
        if (label && s->name == "AutoSize") {
            auto b = asBool(p.value);
            if (!b)
                return fault(QStringLiteral("invalid value of AutoSize"));
            autoSize = *b;
            continue;
        }
        if (s->set) {
            if (!s->set(*e, p.value))
                return fault(QStringLiteral("invalid value of %1").arg(QLatin1String(s->name)));
            continue;
        }
        // A bag property: Never lines are only checked; a Nil removes the entry, anything else is
        // stored in its normalised form.
        auto v = s->norm(p.value);
        if (!v)
            return fault(QStringLiteral("invalid value of %1").arg(QLatin1String(s->name)));
        if (s->store != Store::Never) {
            if (v->kind == K::Nil)
                bagRemove(e->extra, s->name);
            else
                bagSet(e->extra, s->name, *v);
        }
        // afterRead sees the normalised value, also for Never lines.
        if (s->afterRead)
            s->afterRead(*e, *v);
    }
    if (label) {
        // Measures the box once, from every line read.
        label->setAutoSize(autoSize);
        // A stored anchor holds for the box and alignment just read.
        if (label->anchor.set) {
            label->anchor.laid = label->rect();
            label->anchor.alignment = label->alignment;
        }
    }
    // The element joins the card only when every line was read; a fault leaves it out but keeps
    // elements added before.
    card.add(std::move(e));
    return true;
}

}  // namespace

// A code image has no plain hint; any other element gives the hint text kept in its bag, or an
// empty string.
QString storedHint(const Element &e)
{
    if (e.kind() == ElementKind::Image && static_cast<const TKImage &>(e).code)
        return QString();
    return asString(bagValue(e.extra, "Hint", StreamValue::ofString({}))).value_or(QString());
}

bool isRegisteredElementClass(const QByteArray &className)
{
    for (const char *n : {"TKImage2", "TKLabel", "TKImage", "TKShape", "TScrollBox"})
        if (className.compare(QByteArrayView(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

StreamObject cardToTree(const Card &card, bool withName)
{
    // The canvas geometry comes from the card, each fixed line from the bag or else its fixed
    // value, then one child per element in stacking order.
    StreamObject root;
    root.className = "TScrollBox";
    // The canvas is named only when withName is set.
    if (withName)
        root.name = kCanvasName;
    auto &p = root.properties;
    p.push_back({"Left", StreamValue::ofInt(card.canvasLeft)});
    p.push_back({"Top", StreamValue::ofInt(card.canvasTop)});
    p.push_back({"Width", StreamValue::ofInt(card.width())});
    p.push_back({"Height", StreamValue::ofInt(card.height())});
    for (const CanvasLine &l : kCanvasFixed)
        p.push_back({l.name, bagValue(card.extra, l.name, l.fixed)});
    for (const Element *e : card.stacking()) {
        StreamObject o;
        o.className = e->className().toLatin1();
        o.name = e->name.toLatin1();
        writeProperties(*e, o.properties);
        root.children.push_back(std::move(o));
    }
    return root;
}

bool treeToCard(const StreamObject &root, Card &card, QString *error)
{
    // error may be null; messages then go to a local string.
    QString dummy;
    QString &err = error ? *error : dummy;
    // Stops at the first fault; the canvas and any elements read before it stay applied.
    if (!applyCanvasProperties(card, root.properties, &err))
        return false;
    for (const StreamObject &child : root.children)
        if (!readElement(child, card, &err))
            return false;
    return true;
}

}  // namespace tessaly
