#include "platform/rtf/RtfReader.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/tests/platform/rtf/fixtures/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

QStringList blocks(const QTextDocument &doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

QTextBlock blockStarting(const QTextDocument &doc, const QString &start)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().startsWith(start))
            return b;
    return QTextBlock();
}

// The format of the fragment holding `text` inside the block.
QTextCharFormat formatOf(const QTextBlock &block, const QString &text)
{
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().text().contains(text))
            return it.fragment().charFormat();
    ADD_FAILURE() << "no fragment " << text.toStdString();
    return QTextCharFormat();
}
}  // namespace

TEST(RtfReader, ReadsWhatLibreOfficeWriterSaves)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf(fixture("libreoffice_writer.rtf"), &doc));
    const QStringList text = blocks(doc);
    // Tables, style sheet, list table, info, generator and page styles leave no text.
    ASSERT_GE(text.size(), 10);
    EXPECT_EQ(text[0], "Wstawianie tekstu");
    EXPECT_EQ(text[1], QString::fromUtf8("Zwykły akapit z pogrubieniem, kursywą i podkreśleniem. Zażółć gęślą jaźń."));
    EXPECT_EQ(text[2], QString::fromUtf8("Wyśrodkowany"));
    EXPECT_EQ(text[4], QString::fromUtf8("•\tPierwszy punkt"));
    EXPECT_EQ(text[6], QString::fromUtf8(" 1.\tKrok pierwszy"));
    EXPECT_EQ(text[8], QString::fromUtf8("Linia pierwsza\u2028linia druga"));
    EXPECT_EQ(text[9], QString::fromUtf8("Znaki: € “cudzysłów” – półpauza — pauza"));

    const QTextBlock heading = doc.begin();
    EXPECT_EQ(formatOf(heading, "Wstawianie").fontPointSize(), 24);
    EXPECT_EQ(formatOf(heading, "Wstawianie").fontWeight(), QFont::Bold);
    const QTextBlock body = heading.next();
    EXPECT_EQ(formatOf(body, "pogrubieniem").fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(body, "Zwyk").fontWeight(), QFont::Normal);
    EXPECT_TRUE(formatOf(body, "kursyw").fontItalic());
    EXPECT_TRUE(formatOf(body, "podkre").fontUnderline());
    EXPECT_EQ(formatOf(body, "Zwyk").fontFamilies().toStringList(), QStringList({"Liberation Serif"}));
    EXPECT_EQ(body.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(blockStarting(doc, QString::fromUtf8("Wyśr")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    const QTextBlock red = blockStarting(doc, "Czerwony");
    EXPECT_EQ(red.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(formatOf(red, "Czerwony").foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatOf(red, "Czerwony").fontPointSize(), 18);
    // The list item hangs: indent 709 twips, first line 283 twips to the left, a tab stop at
    // the indent.
    const QTextBlockFormat item = blockStarting(doc, QString::fromUtf8("•")).blockFormat();
    EXPECT_EQ(item.leftMargin(), 47);
    EXPECT_EQ(item.textIndent(), -19);
    ASSERT_EQ(item.tabPositions().size(), 1);
    EXPECT_EQ(item.tabPositions()[0].position, 19);  // measured from where the first line starts
}

TEST(RtfReader, ReadsCodePage1250BytesSymbolBulletsAndUnicodeSkips)
{
    QTextDocument doc;
    ASSERT_TRUE(readRtf(fixture("wordpad_cp1250.rtf"), &doc));
    const QStringList text = blocks(doc);
    ASSERT_GE(text.size(), 5);
    EXPECT_EQ(text[0], QString::fromUtf8("Zażółć gęślą jaźń"));
    EXPECT_EQ(text[1], QString::fromUtf8("Euro € in 1252"));
    EXPECT_EQ(text[2], QString::fromUtf8("•\tPunkt"));
    EXPECT_EQ(text[3], "Srodek");
    EXPECT_EQ(text[4], QString::fromUtf8("€Y"));  // \uc2: the blank and the X were its fallback
    const QTextBlock item = doc.begin().next().next();
    EXPECT_EQ(formatOf(item, "Punkt").foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(formatOf(item, "Punkt").fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(item, "Punkt").fontPointSize(), 10);
    EXPECT_EQ(formatOf(item, "Punkt").fontFamilies().toStringList(), QStringList({"Tahoma"}));
    EXPECT_TRUE(formatOf(item.next(), "Srodek").fontUnderline());
}

TEST(RtfReader, SmallCases)
{
    struct Case {
        const char *rtf;
        const char *text;  // blocks joined by '|'
    } cases[] = {
        {R"({\rtf1\ansi\ansicpg1252 caf\'e9 \'80\par})", "café €|"},
        {R"({\rtf1 a\{b\}c\\d\~e\-f\_g})", "a{b}c\\d\u00a0ef\u2011g"},
        {R"({\rtf1 one\
two})", "one|two"},
        {R"({\rtf1 {\*\unknown hidden}{\*\bkmkstart x}shown{\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt link}}})", "shownlink"},
        {R"({\rtf1 \u-3913?A})", "\uf0b7A"},                         // negative \u is 65536 + N
        {R"({\rtf1 \u55357?\u56832?})", "\U0001F600"},               // a surrogate pair
        {R"({\rtf1 {\uc0\u322 x}\u322?y})", "łxły"},                // \uc0 skips nothing
        {R"({\rtf1 a{\v hidden}b\bin3 {}}c})", "abc"},              // \bin bytes are not text
        {R"({\rtf1 \lquote q\rquote  \ldblquote d\rdblquote \emdash\endash\bullet})", "‘q’ “d”—–•"},
        {R"({\rtf1 truncated {\b bold)", "truncated bold"},
        {R"({\rtf1 }}}}} extra})", " extra"},
    };
    for (const Case &c : cases) {
        QTextDocument doc;
        ASSERT_TRUE(readRtf(QByteArray(c.rtf), &doc)) << c.rtf;
        EXPECT_EQ(blocks(doc).join('|'), QString::fromUtf8(c.text)) << c.rtf;
    }
}

TEST(RtfReader, NotRtfIsPlainTextAndDeepNestingIsSafe)
{
    QTextDocument doc;
    doc.setPlainText("kept");
    EXPECT_FALSE(readRtf("plain {\\rtf1 not at the start}", &doc));
    EXPECT_EQ(doc.toPlainText(), "kept");

    readRichOrPlainText("Zwykły tekst\nz dwiema liniami", &doc);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Zwykły tekst\nz dwiema liniami"));
    readRichOrPlainText("Zwyk\xb3y", &doc);  // not UTF-8: Windows-1250
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Zwykły"));
    readRichOrPlainText("  \r\n{\\rtf1 rich}", &doc);
    EXPECT_EQ(doc.toPlainText(), "rich");

    QByteArray deep = "{\\rtf1 ";
    for (int i = 0; i < 100000; ++i)
        deep += "{\\b ";
    deep += "x";
    for (int i = 0; i < 100000; ++i)
        deep += "}";
    deep += "y}";
    EXPECT_TRUE(readRtf(deep, &doc));
    EXPECT_EQ(doc.toPlainText(), "y");  // text past the depth limit is dropped, the rest reads
}
