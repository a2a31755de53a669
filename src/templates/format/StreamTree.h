#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tessaly {

// A component tree as templates store it: an object with a class name, a name, ordered
// property lines and child objects. The same tree is read from and written to the text form
// and the binary ("TPF0") form, so converting between the two never goes through a card.

struct StreamValue;
struct StreamProperty;

struct StreamCollectionItem {
    bool hasIndex = false;
    std::int64_t index = 0;
    std::vector<StreamProperty> properties;
};

struct StreamValue {
    enum class Kind : std::uint8_t {
        Null,
        List,
        Integer,   // int8/16/32/64 in the binary form; the writer picks the shortest
        Extended,  // 10-byte float, kept as a double
        Single,
        Double,
        Currency,  // number times 10000, in integer
        Date,      // a double
        String,
        Ident,
        Boolean,
        Binary,
        Set,
        Nil,
        Collection,
    };

    Kind kind = Kind::Null;
    std::int64_t integer = 0;         // Integer, Currency, Boolean (0/1)
    double real = 0;                  // Extended, Single, Double, Date
    QString text;                     // String
    QByteArray bytes;                 // Ident (ASCII), Binary
    std::vector<QByteArray> members;  // Set
    std::vector<StreamValue> list;    // List
    std::vector<StreamCollectionItem> items;  // Collection

    static StreamValue ofInt(std::int64_t v);
    static StreamValue ofBool(bool v);
    static StreamValue ofString(const QString &s);
    static StreamValue ofIdent(const QByteArray &s);
    static StreamValue ofBinary(const QByteArray &b);
    static StreamValue ofSet(std::vector<QByteArray> m);

    bool operator==(const StreamValue &o) const;
};

struct StreamProperty {
    QByteArray name;  // dotted for sub-objects: "Font.Name"
    StreamValue value;
    bool operator==(const StreamProperty &o) const { return name == o.name && value == o.value; }
};

// Defined here, where every member type of StreamValue is complete.
inline StreamValue StreamValue::ofInt(std::int64_t v) { StreamValue x; x.kind = Kind::Integer; x.integer = v; return x; }
inline StreamValue StreamValue::ofBool(bool v) { StreamValue x; x.kind = Kind::Boolean; x.integer = v ? 1 : 0; return x; }
inline StreamValue StreamValue::ofString(const QString &s) { StreamValue x; x.kind = Kind::String; x.text = s; return x; }
inline StreamValue StreamValue::ofIdent(const QByteArray &s) { StreamValue x; x.kind = Kind::Ident; x.bytes = s; return x; }
inline StreamValue StreamValue::ofBinary(const QByteArray &b) { StreamValue x; x.kind = Kind::Binary; x.bytes = b; return x; }
inline StreamValue StreamValue::ofSet(std::vector<QByteArray> m) { StreamValue x; x.kind = Kind::Set; x.members = std::move(m); return x; }

struct StreamObject {
    enum Flag : std::uint8_t { Inherited = 1, ChildPos = 2, Inline = 4 };
    std::uint8_t flags = 0;
    std::int64_t childPos = 0;  // meaningful with ChildPos
    QByteArray className;
    QByteArray name;            // empty: written without "name:"
    std::vector<StreamProperty> properties;
    std::vector<StreamObject> children;

    bool operator==(const StreamObject &o) const;
};

// Nesting of objects, lists and collections that a reader accepts; templates use two levels.
inline constexpr int kStreamMaxDepth = 64;

// A reader's or writer's failure: what went wrong and at which byte of the input.
class StreamError : public std::runtime_error {
public:
    StreamError(const QString &message, qsizetype offset = -1)
        : std::runtime_error(message.toStdString()), message_(message), offset_(offset) {}
    QString message() const { return message_; }
    qsizetype offset() const { return offset_; }

private:
    QString message_;
    qsizetype offset_;
};

}  // namespace tessaly
