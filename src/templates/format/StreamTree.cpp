/*
 * Defines equality for the component tree types. A value compares its kind first and then only the
 * member that kind uses, so stale data in unused members never matters. An object compares its
 * flags, its child position only when ChildPos is set, then its names, properties and children in
 * order.
 */
#include "templates/format/StreamTree.h"

#include <cstring>

namespace tessaly {

// With a bitwise comparison, +0.0 and -0.0 differ, because their sign bits differ.
static bool sameReal(double a, double b)
{
    // Bitwise, so that NaN equals itself and a tree compares equal to its own copy.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool StreamValue::operator==(const StreamValue &o) const
{
    if (kind != o.kind)
        return false;
    // Each case reads only the member that kind fills: a Boolean compares `integer`, whose 0/1
    // value ofBool sets, and a Date compares `real`.
    switch (kind) {
    case Kind::Null:
    case Kind::Nil:
        return true;
    case Kind::Integer:
    case Kind::Currency:
    case Kind::Boolean:
        return integer == o.integer;
    case Kind::Extended:
    case Kind::Single:
    case Kind::Double:
    case Kind::Date:
        return sameReal(real, o.real);
    case Kind::String:
        return text == o.text;
    case Kind::Ident:
    case Kind::Binary:
        return bytes == o.bytes;
    case Kind::Set:
        return members == o.members;
    case Kind::List:
        return list == o.list;
    case Kind::Collection:
        if (items.size() != o.items.size())
            return false;
        for (size_t i = 0; i < items.size(); ++i) {
            const auto &a = items[i];
            const auto &b = o.items[i];
            // An index counts only when both items have one, and the two items' property lists
            // must match in order.
            if (a.hasIndex != b.hasIndex || (a.hasIndex && a.index != b.index) || !(a.properties == b.properties))
                return false;
        }
        return true;
    }
    // This is reached only for a kind value outside the enumerators.
    return false;
}

bool StreamObject::operator==(const StreamObject &o) const
{
    return flags == o.flags && (!(flags & ChildPos) || childPos == o.childPos) && className == o.className
        && name == o.name && properties == o.properties && children == o.children;
}

}  // namespace tessaly
