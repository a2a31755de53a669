/*
 * Checks the component stream reader and writer, in text and binary form, against fixed expected
 * output and by round trips. Text tests build a one-property object with oneProperty and write it
 * with writeObjectText, then compare either the whole text or the property lines that propertyText
 * cuts out. Binary tests build byte arrays by hand and read them with readObjectBinary. Most cases
 * also read the written form back and expect an equal StreamObject, so the writer's output and the
 * reader's grammar are checked against each other. Malformed input in either form must raise
 * StreamError rather than return a partial object.
 */
#include "templates/format/StreamBinary.h"
#include "templates/format/StreamText.h"

#include <gtest/gtest.h>

using namespace tessaly;

namespace {

// Shared fixture for the per-value tests: an unnamed TThing holding only name = v. The fixed class
// and empty name let propertyText and the binary header in WriterPicksShortestTypes assume the
// surrounding bytes.
StreamObject oneProperty(const QByteArray &name, StreamValue v)
{
    StreamObject o;
    o.className = "TThing";
    o.properties.push_back({name, std::move(v)});
    return o;
}

// The property line(s) of a single-property object, without header and "end".
QByteArray propertyText(StreamValue v)
{
    const QByteArray text = writeObjectText(oneProperty("P", std::move(v)));
    const QByteArray head = "object TThing\r\n";
    const QByteArray tail = "end\r\n";
    // EXPECT rather than ASSERT, so a wrong header or tail records a failure but still returns,
    // and the mismatch also shows up in the caller's comparison.
    EXPECT_TRUE(text.startsWith(head) && text.endsWith(tail)) << text.constData();
    // For "object TThing\r\n  P = 1\r\nend\r\n" the head is 15 bytes and the tail 5, leaving "  P
    // = 1\r\n".
    return text.mid(head.size(), text.size() - head.size() - tail.size());
}

QString repeat(char c, int n) { return QString(n, QLatin1Char(c)); }

// Digits of both cases; the refusal test skips these bytes because each is valid inside a data
// block.
const QByteArray kHexDigits = "0123456789ABCDEFabcdef";

}  // namespace

TEST(StreamText, StringRule)
{
    // Each case pairs a string with its expected property line. Plain ASCII stays inside quotes,
    // including 0x7F. A quote, CR, LF and non-ASCII characters become #n codes. Strings longer
    // than 64 characters are split into 64-character pieces joined by + on indented lines, so 65
    // gives pieces of 64 and 1, and 100 gives 64 and 36.
    struct Case {
        QString value;
        QByteArray line;
    } cases[] = {
        {QString(), "  P = ''\r\n"},
        {QStringLiteral("it's"), "  P = 'it'#39's'\r\n"},
        {QStringLiteral("'"), "  P = #39\r\n"},
        {QStringLiteral("end'"), "  P = 'end'#39\r\n"},
        {QStringLiteral("ab\r\ncd"), "  P = 'ab'#13#10'cd'\r\n"},
        {QStringLiteral("Za\u017c\u00f3\u0142\u0107"), "  P = 'Za'#380#243#322#263\r\n"},
        {repeat('a', 64), "  P = '" + repeat('a', 64).toLatin1() + "'\r\n"},
        {repeat('a', 65), "  P = \r\n    '" + repeat('a', 64).toLatin1() + "' +\r\n    'a'\r\n"},
        {repeat('x', 100), "  P = \r\n    '" + repeat('x', 64).toLatin1() + "' +\r\n    '" + repeat('x', 36).toLatin1() + "'\r\n"},
        // A "#" code counts as one character of the 64.
        {repeat('a', 63) + QStringLiteral("\u0105b"),
         "  P = \r\n    '" + repeat('a', 63).toLatin1() + "'#261 +\r\n    'b'\r\n"},
        {QStringLiteral("\u007f~"), "  P = '\x7f~'\r\n"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(propertyText(StreamValue::ofString(c.value)), c.line) << c.value.toStdString();
        // And it reads back to the same text.
        const StreamObject back = readObjectText(writeObjectText(oneProperty("P", StreamValue::ofString(c.value))));
        // ASSERT so that a parse that lost the property stops before properties[0] is indexed.
        ASSERT_EQ(back.properties.size(), 1u);
        // Only the text is compared, so each spelling above, with #n codes or line splits, must
        // decode back to the original characters.
        EXPECT_EQ(back.properties[0].value.text, c.value);
    }
}

TEST(StreamText, BinaryRule)
{
    // Makes n distinct non-ASCII bytes 0xA0, 0xA1, …, so a misplaced or dropped byte changes the
    // expected hex.
    auto bytes = [](int n) {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b.append(char(0xA0 + i));
        return b;
    };
    EXPECT_EQ(propertyText(StreamValue::ofBinary({})), "  P = {}\r\n");
    // Up to 31 bytes stay on the property line. At 32 the digits move to their own indented line.
    EXPECT_EQ(propertyText(StreamValue::ofBinary(bytes(31))), "  P = {" + bytes(31).toHex().toUpper() + "}\r\n");
    EXPECT_EQ(propertyText(StreamValue::ofBinary(bytes(32))), "  P = {\r\n    " + bytes(32).toHex().toUpper() + "}\r\n");
    const QByteArray b65 = bytes(65);
    // 65 bytes give lines of 32, 32 and 1 byte (64, 64 and 2 digits), with the closing brace right
    // after the last digits.
    EXPECT_EQ(propertyText(StreamValue::ofBinary(b65)),
              "  P = {\r\n    " + b65.left(32).toHex().toUpper() + "\r\n    " + b65.mid(32, 32).toHex().toUpper()
                  + "\r\n    " + b65.mid(64).toHex().toUpper() + "}\r\n");
}

TEST(StreamText, BinaryDataReadsInAnyLayoutAndRefusesEveryNonDigit)
{
    // Because 37 is odd, i*37+11 taken mod 256 visits each of the 256 byte values once in any 256
    // consecutive i, so 300 steps cover every byte value.
    QByteArray data;
    for (int i = 0; i < 300; ++i)
        data.append(char(i * 37 + 11));
    const QByteArray upper = data.toHex().toUpper(), lower = data.toHex();
    auto read = [](const QByteArray &digits) {
        return readObjectText("object T P = {" + digits + "} end").properties.at(0).value.bytes;
    };
    // Line widths around the 32-digit steps of the fast path, either case, blanks of any kind.
    for (int width : {2, 30, 32, 34, 64, 70, 600}) {
        for (const QByteArray &hex : {upper, lower}) {
            QByteArray laid;
            // Each chunk of width digits goes on a new line after CR LF and six spaces. All the
            // widths are even, so every break falls between digit pairs; 600 puts the whole block
            // on one line.
            for (qsizetype i = 0; i < hex.size(); i += width)
                laid += "\r\n      " + hex.mid(i, width);
            EXPECT_EQ(read(laid), data) << width;
        }
    }
    QByteArray mixed = upper;
    // Every third digit comes from the lower-case form, so case changes inside a pair as well as
    // between pairs.
    for (qsizetype i = 0; i < mixed.size(); i += 3)
        mixed[i] = lower[i];
    EXPECT_EQ(read(mixed), data);

    // Every byte that is no digit, at places inside and at the edges of a 32-digit run: a
    // blank (32 or below) between pairs is a separator, anything else is refused.
    const QByteArray hex = upper.left(128);
    for (int c = 0; c < 256; ++c) {
        // Digits and the closing brace are skipped because each has its own meaning inside the
        // braces.
        if (kHexDigits.contains(char(c)) || c == '}')
            continue;
        for (int at : {0, 1, 15, 16, 30, 31, 32, 63, 64, 100}) {
            QByteArray bad = hex;
            bad.insert(at, char(c));
            // An even offset puts the byte between two digit pairs, and an odd one splits a pair,
            // so even a blank there must throw. For example, a space at 16 sits between the 8th
            // and 9th byte, while a space at 15 splits the 8th.
            const bool separator = c <= 32 && at % 2 == 0;
            if (separator)
                EXPECT_EQ(read(bad), data.left(64)) << c << " at " << at;
            else
                EXPECT_THROW(read(bad), StreamError) << c << " at " << at;
        }
    }
}

TEST(StreamText, ScalarsSetsAndNesting)
{
    StreamObject root;
    root.className = "TScrollBox";
    // One of each scalar form the writer spells differently: a negative integer, a boolean, an
    // identifier, a set and an empty set.
    root.properties = {{"Left", StreamValue::ofInt(-11)},
                       {"AutoScroll", StreamValue::ofBool(false)},
                       {"Color", StreamValue::ofIdent("clWhite")},
                       {"Font.Style", StreamValue::ofSet({"fsBold", "fsItalic"})},
                       {"Anchors", StreamValue::ofSet({})}};
    StreamObject child;
    child.className = "TKLabel";
    child.name = "KLabel1";
    child.properties = {{"Caption", StreamValue::ofString("tekst")}};
    root.children.push_back(child);
    // Properties come before children, each level indents two more spaces, and a named child is
    // written as name: class.
    const QByteArray expected =
        "object TScrollBox\r\n"
        "  Left = -11\r\n"
        "  AutoScroll = False\r\n"
        "  Color = clWhite\r\n"
        "  Font.Style = [fsBold, fsItalic]\r\n"
        "  Anchors = []\r\n"
        "  object KLabel1: TKLabel\r\n"
        "    Caption = 'tekst'\r\n"
        "  end\r\n"
        "end\r\n";
    EXPECT_EQ(writeObjectText(root), expected);
    // The reader must rebuild an equal tree, including the child's name and class.
    EXPECT_EQ(readObjectText(expected), root);
}

TEST(StreamText, ReaderAcceptsTheWholeGrammar)
{
    // Mixes the spellings the reader accepts: keywords in any case, tabs and bare LF, several
    // properties on one line, $ hex, quoted and #n pieces joined by + across a line break, spaced
    // mixed-case hex data, dotted identifiers, float suffixes, nested lists, collection items with
    // and without [index], a child position, and the inherited and inline child forms.
    const QByteArray text =
        "OBJECT Form1: TForm [3]\n"
        "\tLeft=$FF Top = -0\n"
        "  Caption = 'a''b' + #65'c'\r\n   + 'd'\n"
        "  Font.Name = 'x'#261\n"
        "  Data = { 0A0b\n  FF }\n"
        "  Ref = Other.Thing  Flag = true  N = nil  Z = null\n"
        "  F1 = 1.5  F2 = 2.5e3  F3 = 0.25s  F4 = 1.25c  F5 = 40000.5d\n"
        "  L = (1 'two' (three))\n"
        "  C = <item [2] A = 1 end ITEM end>\n"
        "  inherited Child: TChild\n  End\n"
        "  inline Other: TOther end\n"
        "end trailing bytes are not read";
    const StreamObject o = readObjectText(text);
    EXPECT_EQ(o.className, "TForm");
    EXPECT_EQ(o.name, "Form1");
    // The [3] after the class sets ChildPos and childPos, and no other flag.
    EXPECT_EQ(o.flags, StreamObject::ChildPos);
    EXPECT_EQ(o.childPos, 3);
    using K = StreamValue::Kind;
    // Finds a property by name. A missing one records a failure and returns a static default, so
    // the remaining checks still run.
    auto prop = [&](const char *n) -> const StreamValue & {
        for (const auto &p : o.properties)
            if (p.name == n)
                return p.value;
        ADD_FAILURE() << n;
        static StreamValue none;
        return none;
    };
    EXPECT_EQ(prop("Left").integer, 255);
    // A doubled quote inside quotes is one quote, and #65 is 'A'.
    EXPECT_EQ(prop("Caption").text, QStringLiteral("a'bAcd"));
    EXPECT_EQ(prop("Font.Name").text, QStringLiteral("x\u0105"));
    EXPECT_EQ(prop("Data").bytes, QByteArray("\x0a\x0b\xff"));
    // An identifier, dotted or not, is kept as its raw bytes.
    EXPECT_EQ(prop("Ref").bytes, "Other.Thing");
    EXPECT_EQ(prop("Flag").kind, K::Boolean);
    EXPECT_EQ(prop("N").kind, K::Nil);
    EXPECT_EQ(prop("Z").kind, K::Null);
    EXPECT_EQ(prop("F1").kind, K::Extended);
    EXPECT_EQ(prop("F2").real, 2500.0);
    EXPECT_EQ(prop("F3").kind, K::Single);
    // The c suffix stores 1.25 as the integer 12500, that is, scaled by 10000.
    EXPECT_EQ(prop("F4").integer, 12500);
    EXPECT_EQ(prop("F5").kind, K::Date);
    ASSERT_EQ(prop("L").list.size(), 3u);
    // The third list element is itself a list whose first item is the identifier three.
    EXPECT_EQ(prop("L").list[2].list[0].bytes, "three");
    ASSERT_EQ(prop("C").items.size(), 2u);
    // The first item's [2] is kept as its index. The second item, spelled ITEM with no brackets,
    // has none.
    EXPECT_EQ(prop("C").items[0].index, 2);
    EXPECT_FALSE(prop("C").items[1].hasIndex);
    ASSERT_EQ(o.children.size(), 2u);
    EXPECT_EQ(o.children[0].flags, StreamObject::Inherited);
    EXPECT_EQ(o.children[1].flags, StreamObject::Inline);

    // Whatever it read, the writer spells so that it reads back the same, in both forms.
    const QByteArray canonical = writeObjectText(o);
    EXPECT_EQ(readObjectText(canonical), o);
    EXPECT_EQ(readObjectBinary(writeObjectBinary(o)), o);
    // Text written after a binary round trip equals the text written directly, so the binary form
    // keeps everything the text form shows.
    EXPECT_EQ(writeObjectText(readObjectBinary(writeObjectBinary(o))), canonical);
}

TEST(StreamText, SyntaxErrors)
{
    // Each text breaks one rule: empty or blank input, a wrong keyword, a missing end, a property
    // without a value or an =, an unterminated or line-broken string, a dangling +, an
    // out-of-range or missing character code, odd or non-hex data, unclosed data, integer
    // overflow, malformed numbers, sets without commas or with a trailing comma, an unclosed list,
    // a wrong collection item keyword, a property after a child, an empty name, and a dotted name
    // ending at the dot.
    const char *bad[] = {
        "",
        "   \r\n",
        "thing TX end",
        "object TX",
        "object TX Left = end",
        "object TX Left 5 end",
        "object TX Caption = 'abc end",
        "object TX Caption = 'ab\r\ncd' end",
        "object TX Caption = 'ab' + end",
        "object TX Caption = #70000 end",
        "object TX Caption = # end",
        "object TX Data = {ABC} end",
        "object TX Data = {AG} end",
        "object TX Data = {AB end",
        "object TX Left = 99999999999999999999 end",
        "object TX Left = 1.2.3 end",
        "object TX Left = - end",
        "object TX Left = $ end",
        "object TX S = [a b] end",
        "object TX S = [a, ] end",
        "object TX L = (1 2 end",
        "object TX C = <thing end> end",
        "object TX object A: TA end Left = 1 end",
        "object : TX end",
        "object TX Font. = 1 end",
    };
    for (const char *t : bad)
        EXPECT_THROW(readObjectText(QByteArray(t)), StreamError) << t;

    // 200 nested object headers with no end, and below, 100000 open parentheses; both must throw
    // StreamError rather than return.
    QByteArray deep;
    for (int i = 0; i < 200; ++i)
        deep += "object A ";
    EXPECT_THROW(readObjectText(deep), StreamError);
    EXPECT_THROW(readObjectText("object TX L = " + QByteArray(100000, '(')), StreamError);
}

TEST(StreamBinary, ReadsEveryValueType)
{
    // Header magic, then the class and object names, each as a length byte followed by its
    // characters.
    QByteArray b("TPF0");
    b += QByteArray("\x0ATScrollBox\x05" "Form1");
    // Appends one property as a length byte, the name, then the value bytes, whose first byte is
    // the value type.
    auto prop = [&](const char *name, const QByteArray &value) {
        b += char(strlen(name));
        b += name;
        b += value;
    };
    prop("a", QByteArray("\x00", 1));
    prop("b", QByteArray("\x01\x02\x05\x07\x03one\x00", 9));
    prop("c", QByteArray("\x02\xfe", 2));
    prop("d", QByteArray("\x03\x00\x80", 3));
    prop("e", QByteArray("\x04\x00\x00\x00\x80", 5));
    prop("f", QByteArray("\x05\x00\x00\x00\x00\x00\x00\x00\xc0\xff\x3f", 11));  // 1.5
    prop("g", QByteArray("\x06\x02\x61\xb9", 4));                                // "a" + Windows-1250 0xB9
    prop("h", QByteArray("\x07\x07\x63lWhite", 9));
    prop("i", QByteArray("\x08", 1));
    prop("j", QByteArray("\x09", 1));
    prop("k", QByteArray("\x0a\x02\x00\x00\x00\xde\xad", 7));
    prop("l", QByteArray("\x0b\x06\x66sBold\x08\x66sItalic\x00", 18));
    prop("m", QByteArray("\x0c\x01\x00\x00\x00z", 6));
    prop("n", QByteArray("\x0d", 1));
    prop("o", QByteArray("\x0e\x02\x02\x01\x01x\x02\x01\x00\x00", 10));
    prop("p", QByteArray("\x0f\x00\x00\x20\x40", 5));                                // 2.5f
    prop("q", QByteArray("\x10\x10\x27\x00\x00\x00\x00\x00\x00", 9));                // 1.0000
    prop("r", QByteArray("\x11\x00\x00\x00\x00\x00\x00\xf0\x3f", 9));                // 1.0
    prop("s", QByteArray("\x12\x02\x00\x00\x00\x05\x01\x41\x00", 9));                // ąA
    prop("t", QByteArray("\x13\x00\x00\x00\x00\x01\x00\x00\x00", 9));
    prop("u", QByteArray("\x14\x02\x00\x00\x00\xc5\xbc", 7));                        // ż
    prop("v", QByteArray("\x15\x00\x00\x00\x00\x00\x00\x04\xc0", 9));                // -2.5
    b += '\0';
    b += QByteArray("\xf2\x02\x07\x06TChild\x00\x00\x00", 13);  // a child with the position flag
    b += '\0';

    const StreamObject o = readObjectBinary(b);
    EXPECT_EQ(o.className, "TScrollBox");
    EXPECT_EQ(o.name, "Form1");
    // Properties a through v, one per value type, must come back in order.
    ASSERT_EQ(o.properties.size(), 22u);
    const auto &p = o.properties;
    using K = StreamValue::Kind;
    EXPECT_EQ(p[0].value.kind, K::Null);
    EXPECT_EQ(p[1].value.list.size(), 2u);
    EXPECT_EQ(p[2].value.integer, -2);
    EXPECT_EQ(p[3].value.integer, -32768);
    EXPECT_EQ(p[4].value.integer, INT32_MIN);
    EXPECT_EQ(p[5].value.real, 1.5);
    EXPECT_EQ(p[6].value.text, QStringLiteral("a\u0105"));
    EXPECT_EQ(p[7].value.bytes, "clWhite");
    EXPECT_EQ(p[8].value.integer, 0);
    EXPECT_EQ(p[9].value.integer, 1);
    EXPECT_EQ(p[10].value.bytes, QByteArray("\xde\xad"));
    EXPECT_EQ(p[11].value.members, (std::vector<QByteArray>{"fsBold", "fsItalic"}));
    EXPECT_EQ(p[12].value.text, "z");
    EXPECT_EQ(p[13].value.kind, K::Nil);
    ASSERT_EQ(p[14].value.items.size(), 1u);
    EXPECT_EQ(p[14].value.items[0].index, 2);
    EXPECT_EQ(p[14].value.items[0].properties[0].name, "x");
    EXPECT_EQ(p[15].value.real, 2.5);
    EXPECT_EQ(p[16].value.integer, 10000);
    EXPECT_EQ(p[17].value.real, 1.0);
    EXPECT_EQ(p[18].value.text, QStringLiteral("\u0105A"));
    // A 64-bit value must be read without truncation to 32 bits.
    EXPECT_EQ(p[19].value.integer, std::int64_t(1) << 32);
    EXPECT_EQ(p[20].value.text, QStringLiteral("\u017c"));
    EXPECT_EQ(p[21].value.real, -2.5);
    ASSERT_EQ(o.children.size(), 1u);
    EXPECT_EQ(o.children[0].childPos, 7);

    // Its text form reads back to the same text (a double becomes an extended float, which
    // the text form does not tell apart).
    const QByteArray text = writeObjectText(o);
    EXPECT_EQ(writeObjectText(readObjectText(text)), text);
    EXPECT_EQ(readObjectBinary(writeObjectBinary(o)), o);

    // Every truncation and an unknown type byte fail cleanly.
    for (qsizetype n = 0; n < b.size(); ++n)
        EXPECT_THROW(readObjectBinary(b.left(n)), StreamError) << n;
    QByteArray unknown = b;
    // indexOf finds property a's length byte and name, and +2 lands on its type byte. That byte is
    // replaced with 0x16, one past the highest type used above (0x15).
    unknown[unknown.indexOf("\x01" "a") + 2] = char(0x16);
    EXPECT_THROW(readObjectBinary(unknown), StreamError);
    // A well-formed header followed by a value whose length field runs far past the end of the
    // input must throw.
    EXPECT_THROW(readObjectBinary(QByteArray("TPF0\x06TX\x00\x01\x41\x0a\xff\xff\xff\x7f", 15)), StreamError);
}

TEST(StreamBinary, ObjectsThatLookLikeListEndsOrPrefixesReadBack)
{
    // Found by fuzzing: a flagged root with a child of empty class name; written without a
    // prefix, the child's 0x00 length byte ended the root's child list.
    const QByteArray found = "TPF0" + QByteArray::fromBase64("9AAAAPAAAAABAAAAAAAABgA=");
    const StreamObject tree = readObjectBinary(found);
    ASSERT_EQ(tree.children.size(), 1u);
    ASSERT_EQ(tree.children[0].children.size(), 1u);
    // Writing must pick a form that keeps the child and grandchild in place when read back.
    EXPECT_EQ(readObjectBinary(writeObjectBinary(tree)), tree);

    StreamObject root;
    root.className = "TScrollBox";
    // Class names that could be mistaken for list ends or prefixes: empty, a single zero byte and
    // a long one, plus an ordinary name.
    for (const QByteArray &cls : {QByteArray(), QByteArray(1, '\0'), QByteArray(240, 'C'), QByteArray("TKLabel")}) {
        StreamObject child;
        child.className = cls;
        child.name = "x";
        root.children.push_back(child);
    }
    // The first child gets a copy of the last one, so the awkward names also appear one level
    // deeper.
    root.children.front().children.push_back(root.children.back());
    EXPECT_EQ(readObjectBinary(writeObjectBinary(root)), root);
    // A plain child keeps the prefix-free form the program's files have.
    EXPECT_TRUE(writeObjectBinary(root).endsWith(QByteArray("\x07TKLabel\x01x\x00\x00\x00", 13)));
}

TEST(StreamBinary, WriterPicksShortestTypes)
{
    // Each value must use the smallest type that holds it: 127 fits one byte, -129 needs two,
    // 40000 four and 2^40 eight. Short ASCII text uses a one-byte length, 256 characters use a
    // four-byte length, other text uses UTF-8, and text with no UTF-8 form uses a wide string.
    struct Case {
        StreamValue v;
        QByteArray bytes;
    } cases[] = {
        {StreamValue::ofInt(127), QByteArray("\x02\x7f", 2)},
        {StreamValue::ofInt(-129), QByteArray("\x03\x7f\xff", 3)},
        {StreamValue::ofInt(40000), QByteArray("\x04\x40\x9c\x00\x00", 5)},
        {StreamValue::ofInt(std::int64_t(1) << 40), QByteArray("\x13\x00\x00\x00\x00\x00\x01\x00\x00", 9)},
        {StreamValue::ofString("ab"), QByteArray("\x06\x02" "ab", 4)},
        {StreamValue::ofString(repeat('q', 256)), QByteArray("\x0c\x00\x01\x00\x00", 5) + QByteArray(256, 'q')},
        {StreamValue::ofString(QStringLiteral("\u0105")), QByteArray("\x14\x02\x00\x00\x00\xc4\x85", 7)},
        // A lone surrogate has no UTF-8 form: kept as a wide string.
        {StreamValue::ofString(QString(QChar(0xD800))), QByteArray("\x12\x01\x00\x00\x00\x00\xd8", 7)},
    };
    for (const Case &c : cases) {
        const QByteArray b = writeObjectBinary(oneProperty("P", c.v));
        // The header is the magic, class TThing, an empty object name and the name P. After the
        // value, two zero bytes close the property and child lists.
        const QByteArray head("TPF0\x06TThing\x00\x01P", 14);
        EXPECT_EQ(b, head + c.bytes + QByteArray("\x00\x00", 2));
        // Reading back must give an equal value, so the shortest type still keeps the value
        // intact.
        EXPECT_EQ(readObjectBinary(b).properties[0].value, c.v);
    }
}
