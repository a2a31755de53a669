#include "contacts/binding/FieldBinding.h"
#include "platform/core/Cp1250.h"
#include "platform/metafile/EmfGenerator.h"
#include "support/TempDir.h"
#include "templates/format/CardStreaming.h"
#include "templates/format/CompFileIo.h"
#include "templates/format/StreamBinary.h"
#include "templates/format/StreamText.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>

using namespace tessaly;

namespace {

const QByteArray kCanvas85 =
    "object TScrollBox\r\n"
    "  Left = 243\r\n"
    "  Top = 65\r\n"
    "  Width = 321\r\n"
    "  Height = 204\r\n"
    "  AutoScroll = False\r\n"
    "  BorderStyle = bsNone\r\n"
    "  Color = clWhite\r\n"
    "  ParentColor = False\r\n"
    "  TabOrder = 1\r\n";

void make85x54(Card &card)
{
    card.setSize(kCard85x54);
    card.canvasLeft = 243;
    card.canvasTop = 65;
}

QByteArray jpegBytes(int w = 64, int h = 40)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(200, 30, 60));
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG", 90);
    return b;
}

QByteArray le32(quint32 v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char(v >> (8 * i)));
    return b;
}

// The lines of one element block (without header and "end"), as written.
QList<QByteArray> elementLines(const Card &card, int index = 0)
{
    QList<QByteArray> lines = saveCardToBytes(card).split('\n');
    for (auto &l : lines)
        l.chop(1);  // CR
    const qsizetype start = lines.indexOf("  object " + card.stacking()[index]->name.toLatin1() + ": "
                                          + card.stacking()[index]->className().toLatin1());
    EXPECT_GE(start, 0);
    const qsizetype end = lines.indexOf("  end", start);
    return lines.mid(start + 1, end - start - 1);
}

QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/tests/templates/format/fixtures/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

}  // namespace

TEST(CompFileIo, EmptyCardIsElevenLines)
{
    Card card;  // the fresh start-up canvas, 340 x 189
    EXPECT_EQ(saveCardToBytes(card),
              "object TScrollBox\r\n  Left = 233\r\n  Top = 73\r\n  Width = 340\r\n  Height = 189\r\n"
              "  AutoScroll = False\r\n  BorderStyle = bsNone\r\n  Color = clWhite\r\n  ParentColor = False\r\n"
              "  TabOrder = 1\r\nend\r\n");
    Card c85;
    make85x54(c85);
    EXPECT_EQ(saveCardToBytes(c85), kCanvas85 + "end\r\n");
    EXPECT_EQ(saveCardToBytes(c85, false, true).left(40), "object ScrollBox1: TScrollBox\r\n  Left = ");
}

TEST(CompFileIo, WorkedExample)
{
    const QByteArray jpeg = jpegBytes();
    Card card;
    make85x54(card);
    ASSERT_TRUE(card.insertBackground(Picture::fromFileBytes(jpeg)));
    TKLabel *label = card.insertText(QPoint(40, 24));
    const QByteArray data = "\x0ATJPEGImage" + le32(quint32(jpeg.size())) + jpeg;
    QByteArray hex;
    for (qsizetype i = 0; i < data.size(); i += 32)
        hex += "\r\n      " + data.mid(i, 32).toHex().toUpper();
    const QByteArray expected = kCanvas85
        + "  object KItlo1: TKImage2\r\n"
          "    Left = 0\r\n"
          "    Top = 0\r\n"
          "    Width = 321\r\n"
          "    Height = 204\r\n"
          "    Picture.Data = {"
        + hex
        + "}\r\n"
          "    Stretch = True\r\n"
          "  end\r\n"
          "  object KLabel1: TKLabel\r\n"
          "    Left = 40\r\n"
          "    Top = 24\r\n"
          "    Width = "
        + QByteArray::number(label->width) + "\r\n    Height = " + QByteArray::number(label->height)
        + "\r\n"
          "    Caption = 'tekst'\r\n"
          "    Font.Charset = DEFAULT_CHARSET\r\n"
          "    Font.Color = clWindowText\r\n"
          "    Font.Height = -11\r\n"
          "    Font.Name = 'Tahoma'\r\n"
          "    Font.Style = []\r\n"
          "    HighlightColor = clBlack\r\n"
          "    ParentFont = False\r\n"
          "    ShadowStyle = ssCustom\r\n"
          "    ShadowDepth = 1\r\n"
          "    ShowAccelChar = False\r\n"
          "    Transparent = True\r\n"
          "  end\r\n"
          "end\r\n";
    const QByteArray text = saveCardToBytes(card);
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(text.contains("Picture.Data = {\r\n      0A544A504547496D616765" + le32(quint32(jpeg.size())).toHex().toUpper() + "FFD8"));

    // Bound to contact field 1: three more lines, each in its place.
    label->highlightDepth = 1;
    label->showHint = true;
    label->parentShowHint = false;
    const QList<QByteArray> lines = elementLines(card, 1);
    const auto at = [&](const char *l) { return lines.indexOf(QByteArray(l)); };
    EXPECT_EQ(at("    HighlightDepth = 1"), at("    Font.Style = []") + 1);
    EXPECT_EQ(at("    ParentShowHint = False"), at("    ParentFont = False") + 1);
    EXPECT_EQ(at("    ShowHint = True"), at("    ShowAccelChar = False") + 1);

    // Read back: the same card, the same picture bytes, the same file.
    Card again;
    QString error;
    ASSERT_TRUE(loadCardFromBytes(again, saveCardToBytes(card), &error)) << error.toStdString();
    ASSERT_EQ(again.count(), 2);
    EXPECT_EQ(static_cast<TKImage2 *>(again.stacking()[0])->picture.bytes(), jpeg);
    EXPECT_EQ(static_cast<TKImage2 *>(again.stacking()[0])->picture.className(), "TJPEGImage");
    EXPECT_EQ(saveCardToBytes(again), saveCardToBytes(card));
}

TEST(CompFileIo, TextElementValues)
{
    Card card;
    TKLabel *l = card.insertText(QPoint(10, 10));
    struct Case {
        QString caption;
        QByteArray line;
    } cases[] = {
        {QStringLiteral("it's"), "    Caption = 'it'#39's'"},
        {QStringLiteral("'"), "    Caption = #39"},
        {QStringLiteral("Za\u017c\u00f3\u0142\u0107"), "    Caption = 'Za'#380#243#322#263"},
    };
    for (const Case &c : cases) {
        l->setCaption(c.caption);
        EXPECT_TRUE(elementLines(card).contains(c.line)) << c.line.constData();
        Card back;
        ASSERT_TRUE(loadCardFromBytes(back, saveCardToBytes(card)));
        EXPECT_EQ(toCp1250(static_cast<TKLabel *>(back.elementAt(0))->caption()), toCp1250(c.caption));
    }
    // A hundred characters: the break after " = ", then 64 and 36.
    l->setCaption(QString(100, QLatin1Char('x')));
    const QList<QByteArray> lines = elementLines(card);
    const qsizetype i = lines.indexOf("    Caption = ");
    ASSERT_GE(i, 0);
    EXPECT_EQ(lines[i + 1], "      '" + QByteArray(64, 'x') + "' +");
    EXPECT_EQ(lines[i + 2], "      '" + QByteArray(36, 'x') + "'");

    // Red, bold and underlined: colour and style in the font's order.
    CardFont f = l->font();
    f.color = clRed;
    f.style = fontStyleBit(fsBold) | fontStyleBit(fsUnderline);
    l->setFont(f);
    const QList<QByteArray> fl = elementLines(card);
    const qsizetype c = fl.indexOf("    Font.Charset = DEFAULT_CHARSET");
    ASSERT_GE(c, 0);
    EXPECT_EQ(fl[c + 1], "    Font.Color = clRed");
    EXPECT_EQ(fl.mid(c + 2, 3).last(), "    Font.Style = [fsBold, fsUnderline]");
}

// A bound text's pattern is its hint: in the head's place, spelled by the string rule, back
// the same from either form; without a pattern there is no line.
TEST(CompFileIo, ATextsPatternTravelsAsItsHint)
{
    Card card;
    TKLabel *l = card.insertText(QPoint(10, 10));
    l->highlightDepth = 3;
    EXPECT_FALSE(saveCardToBytes(card).contains("Hint ="));
    l->pattern = QStringLiteral("Tel. s\u0142u\u017cbowy: {Telefon}");
    const QList<QByteArray> lines = elementLines(card);
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[4], "    Hint = 'Tel. s'#322'u'#380'bowy: {Telefon}'");
    for (bool binary : {false, true}) {
        Card back;
        ASSERT_TRUE(loadCardFromBytes(back, saveCardToBytes(card, binary)));
        EXPECT_EQ(static_cast<TKLabel *>(back.elementAt(0))->pattern, l->pattern) << binary;
    }
}

// Shrink to fit rides on the text's Tag: written only while on (with its minimum in tenths
// of a point), read back in either form, and gone again byte for byte when switched off.
TEST(CompFileIo, ShrinkToFitTravelsAsTheTextsTag)
{
    Card card;
    TKLabel *l = card.insertText(QPoint(10, 10));
    l->setCaption(QStringLiteral("Zofia Żółkiewska"));
    const QByteArray off = saveCardToBytes(card);
    EXPECT_FALSE(off.contains("Tag ="));
    for (const int tenths : {TKLabel::kDefaultShrinkMinTenths, 75}) {
        l->shrinkMinTenths = tenths;
        const QList<QByteArray> lines = elementLines(card);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0], "    Tag = " + QByteArray::number(tenths));
        for (bool binary : {false, true}) {
            Card back;
            ASSERT_TRUE(loadCardFromBytes(back, saveCardToBytes(card, binary)));
            EXPECT_EQ(static_cast<TKLabel *>(back.elementAt(0))->shrinkMinTenths, tenths) << binary;
            EXPECT_EQ(saveCardToBytes(back), saveCardToBytes(card)) << binary;
        }
    }
    l->shrinkMinTenths = 0;
    EXPECT_EQ(saveCardToBytes(card), off);
}

// A bound text clamped into the card keeps the place it was laid out from: its anchor travels
// as its help keyword, and a reopened text lays the next value out from there, not from where
// the clamp left it. A text standing at its anchor, and an unbound one, write no such line; a
// help keyword from elsewhere is kept as read.
TEST(CompFileIo, AClampedBoundTextKeepsItsAnchor)
{
    Card card;
    TKLabel *l = card.insertText(QPoint(250, 40));
    l->highlightDepth = 1;
    l->showHint = true;
    const QString shortName = QStringLiteral("Jan Nowak");
    setBoundText(card, *l, shortName);
    const QRect placed = l->rect();
    EXPECT_FALSE(saveCardToBytes(card).contains("HelpKeyword"));
    setBoundText(card, *l, QStringLiteral("Aleksandra Konstancja Wierzbicka-Przybyszewska"));
    ASSERT_LT(l->left, placed.left());  // clamped
    ASSERT_EQ(l->anchor.left, placed.left());
    const QByteArray keyword = "    HelpKeyword = 'anchor:" + QByteArray::number(l->anchor.left) + ',' +
                               QByteArray::number(l->anchor.width) + "'\r\n";
    EXPECT_TRUE(saveCardToBytes(card).contains(keyword)) << saveCardToBytes(card).constData();
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        Card back;
        ASSERT_TRUE(loadCardFromBytes(back, saveCardToBytes(card, binary)));
        auto *again = static_cast<TKLabel *>(back.elementAt(0));
        EXPECT_EQ(again->rect(), l->rect());
        setBoundText(back, *again, shortName);
        EXPECT_EQ(again->rect(), placed);
        // Saved again at its anchor: the line goes.
        EXPECT_FALSE(saveCardToBytes(back).contains("HelpKeyword"));
    }

    // Unbound, the same box stores nothing; a keyword from elsewhere stays as it was.
    l->highlightDepth = 0;
    EXPECT_FALSE(saveCardToBytes(card).contains("HelpKeyword"));
    for (const QByteArray &foreign : {QByteArray("pomoc"), QByteArray("anchor:12,0"), QByteArray("anchor:x,5")}) {
        QByteArray bytes = saveCardToBytes(card);
        bytes.replace("    Caption", "    HelpKeyword = '" + foreign + "'\r\n    Caption");
        Card back;
        ASSERT_TRUE(loadCardFromBytes(back, bytes)) << foreign.constData();
        auto *again = static_cast<TKLabel *>(back.elementAt(0));
        again->highlightDepth = 1;
        EXPECT_FALSE(again->anchor.set) << foreign.constData();
        EXPECT_TRUE(saveCardToBytes(back).contains("HelpKeyword = '" + foreign + "'")) << foreign.constData();
    }
}

TEST(CompFileIo, ShapeLines)
{
    Card card;
    TKShape *s = card.insertShape(QPoint(20, 30));
    EXPECT_EQ(elementLines(card).mid(4),
              (QList<QByteArray>{"    Brush.Color = clRed", "    GradientColor = clBlack", "    FillDirection = jgdUp",
                                 "    CaptionX = 0", "    CaptionY = 0", "    CaptionCentered = True",
                                 "    CaptionAngle = 0", "    byUser = True"}));
    s->setBrushColor(rgbColor(212, 208, 200));
    EXPECT_TRUE(elementLines(card).contains("    Brush.Color = 13160660"));
    // Values equal to a declared default that a new shape does not hold are kept all the same.
    s->captionX = 5;
    Card kept;
    ASSERT_TRUE(loadCardFromBytes(kept, saveCardToBytes(card)));
    EXPECT_EQ(static_cast<TKShape *>(kept.elementAt(0))->captionX, 5);
    s->captionX = 0;
    s->setBrushColor(clWhite);
    for (const QByteArray &l : elementLines(card))
        EXPECT_FALSE(l.contains("Brush")) << l.constData();
    s->setPenWidth(0);
    s->gradient = true;
    s->shape = jstEllipse;
    Card back;
    ASSERT_TRUE(loadCardFromBytes(back, saveCardToBytes(card)));
    EXPECT_EQ(saveCardToBytes(back), saveCardToBytes(card));
    EXPECT_TRUE(elementLines(card).contains("    Pen.Style = psClear"));
    EXPECT_TRUE(elementLines(card).contains("    Pen.Width = 0"));
}

TEST(CompFileIo, PictureDataLayout)
{
    // Picture.Data is 1 + 10 + 4 + n bytes for a JPEG: 16 and 17 bytes of picture give 31 and 32.
    Card card;
    TKImage *img = card.insertPicture(Picture::fromClassData("TJPEGImage", QByteArray(16, '\x11')), QPoint(0, 0));
    ASSERT_TRUE(img);
    const QByteArray p31 = "\x0ATJPEGImage" + le32(16) + QByteArray(16, '\x11');
    EXPECT_TRUE(elementLines(card).contains("    Picture.Data = {" + p31.toHex().toUpper() + "}"));
    img->picture = Picture::fromClassData("TJPEGImage", QByteArray(17, '\x11'));
    const QByteArray p32 = "\x0ATJPEGImage" + le32(17) + QByteArray(17, '\x11');
    const QList<QByteArray> lines = elementLines(card);
    const qsizetype i = lines.indexOf("    Picture.Data = {");
    ASSERT_GE(i, 0);
    EXPECT_EQ(lines[i + 1], "      " + p32.toHex().toUpper() + "}");

    // Per class: a metafile counts itself, GIF, icon and PNG carry no count.
    struct Case {
        const char *cls;
        QByteArray data;
    } cases[] = {
        {"TMetafile", "\x09TMetafile" + le32(4 + 5) + "EMF.."},
        {"TBitmap", "\x07TBitmap" + le32(5) + "BM..."},
        {"TGIFImage", "\x09TGIFImage" "GIF89a"},
        {"TIcon", QByteArray("\x05TIcon\x00\x00\x01\x00", 10)},
        {"TPngImage", "\x09TPngImage" "\x89PNG\r\n\x1a\n"},
    };
    for (const Case &c : cases) {
        const QByteArray text = kCanvas85 + "  object KImage1: TKImage\r\n    Picture.Data = {" + c.data.toHex() + "}\r\n  end\r\nend\r\n";
        Card back;
        QString error;
        ASSERT_TRUE(loadCardFromBytes(back, text, &error)) << c.cls << error.toStdString();
        const Picture &pic = static_cast<TKImage *>(back.elementAt(0))->picture;
        EXPECT_EQ(pic.className(), c.cls);
        EXPECT_TRUE(saveCardToBytes(back).contains("Picture.Data = {" + c.data.toHex().toUpper() + "}")) << c.cls;
    }
    // An unknown class and an empty metafile leave the element without a picture; a count
    // beyond the data is a fault.
    for (const QByteArray &d : {QByteArray("\x06TThing" "abc"), "\x09TMetafile" + le32(4)}) {
        Card back;
        ASSERT_TRUE(loadCardFromBytes(back, kCanvas85 + "object KImage1: TKImage Picture.Data = {" + d.toHex() + "} end end"));
        EXPECT_TRUE(static_cast<TKImage *>(back.elementAt(0))->picture.isNull());
    }
    Card bad;
    EXPECT_FALSE(loadCardFromBytes(bad, kCanvas85 + "object KImage1: TKImage Picture.Data = {" + ("\x0ATJPEGImage" + le32(50) + "xx").toHex() + "} end end"));
    EXPECT_EQ(bad.count(), 0);
}

TEST(CompFileIo, MetafilesAreStoredPlaceableOrEnhanced)
{
    auto words = [](std::initializer_list<int> ws) {
        QByteArray b;
        for (int w : ws)
            b.append(char(w & 0xFF)).append(char((w >> 8) & 0xFF));
        return b;
    };
    // A plain WMF: header, window origin (-10, 20), extent 200 x 100, a rectangle, the end.
    const QByteArray records = words({5, 0, 0x020B, 20, -10}) + words({5, 0, 0x020C, 100, 200})
                             + words({7, 0, 0x041B, 100, 150, 30, 0}) + words({3, 0, 0});
    const QByteArray plain = words({1, 9, 0x300, 9 + int(records.size()) / 2, 0, 0, 7, 0, 0}) + records;
    // The same with a placeable header of its own (1440 units per inch), and an EMF.
    const QByteArray ownHeader = words({0xCDD7, 0x9AC6, 0, 0, 0, 2880, 1440, 1440, 0, 0})
                               + words({0xCDD7 ^ 0x9AC6 ^ 2880 ^ 1440 ^ 1440}) + plain;
    EmfGenerator emf;
    emf.setSize(QSize(40, 20));
    {
        QPainter p(&emf);
        p.fillRect(QRect(5, 5, 10, 10), Qt::red);
    }
    ASSERT_TRUE(emf.data().startsWith(QByteArray("\x01\x00\x00\x00", 4)));

    auto storedData = [](const QByteArray &metafile) {
        Card card;
        card.insertPicture(Picture::fromClassData("TMetafile", metafile), QPoint(0, 0));
        // Through the text form and back, as a resave does.
        Card back;
        EXPECT_TRUE(loadCardFromBytes(back, saveCardToBytes(card)));
        const StreamObject tree = readObjectText(saveCardToBytes(back));
        EXPECT_EQ(tree.children.size(), 1u);
        for (const StreamProperty &p : tree.children.at(0).properties)
            if (p.name == "Picture.Data")
                return p.value.bytes;
        ADD_FAILURE() << "no Picture.Data";
        return QByteArray();
    };
    for (const QByteArray &kept : {ownHeader, emf.data()}) {
        const QByteArray d = storedData(kept);
        EXPECT_EQ(d, "\x09TMetafile" + le32(quint32(kept.size() + 4)) + kept);
    }

    // Key, handle 0, the window as box in units of 1/96 inch (ordered when the window is
    // flipped), reserved, checksum.
    struct Case {
        int orgX, orgY, extX, extY;
        std::array<int, 4> box;
    } cases[] = {
        {-10, 20, 200, 100, {-10, 20, 190, 120}},
        {0, 100, 200, -100, {0, 0, 200, 100}},
    };
    for (const Case &c : cases) {
        const QByteArray recs = words({5, 0, 0x020B, c.orgY, c.orgX}) + words({5, 0, 0x020C, c.extY, c.extX}) + words({3, 0, 0});
        const QByteArray wmf = words({1, 9, 0x300, 9 + int(recs.size()) / 2, 0, 0, 5, 0, 0}) + recs;
        const QByteArray d = storedData(wmf);
        ASSERT_EQ(d.size(), 10 + 4 + 22 + wmf.size());
        EXPECT_EQ(d.mid(10, 4), le32(quint32(4 + 22 + wmf.size())));
        const QByteArray header = d.mid(14, 22);
        const QByteArray expected = words({0xCDD7, 0x9AC6, 0, c.box[0], c.box[1], c.box[2], c.box[3], 96, 0, 0});
        EXPECT_EQ(header.left(20).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
        quint16 sum = 0;
        for (int i = 0; i < 20; i += 2)
            sum ^= quint16(uchar(header[i]) | (uchar(header[i + 1]) << 8));
        EXPECT_EQ(header.right(2), words({sum}));
        EXPECT_EQ(d.mid(36), wmf);
    }
    const QByteArray d = storedData(plain);
    // It draws the same size as before.
    EXPECT_EQ(Picture::fromClassData("TMetafile", d.mid(14)).size(), Picture::fromClassData("TMetafile", plain).size());
}

TEST(CompFileIo, RoundTripKeepsEveryProperty)
{
    // A template with every kind, unusual values and properties the card does not interpret.
    const QByteArray text = fixture("everything.wzz");
    Card card;
    QString error;
    ASSERT_TRUE(loadCardFromBytes(card, text, &error)) << error.toStdString();
    EXPECT_EQ(card.count(), 4);
    EXPECT_EQ(saveCardToBytes(card).toStdString(), text.toStdString());

    // The binary form gives the same card, and binary -> card -> binary is stable.
    const QByteArray binary = saveCardToBytes(card, true);
    ASSERT_TRUE(binary.startsWith("TPF0"));
    Card fromBinary;
    ASSERT_TRUE(loadCardFromBytes(fromBinary, binary, &error)) << error.toStdString();
    EXPECT_EQ(saveCardToBytes(fromBinary), text);
    EXPECT_EQ(saveCardToBytes(fromBinary, true), binary);
    EXPECT_EQ(writeObjectText(readObjectBinary(binary)), text);
}

TEST(CompFileIo, ReadingAppliesWhatTheClassesDo)
{
    // Spelling of names and keywords is free; the stored box of a sized text is measured again.
    const QByteArray text = kCanvas85
        + "  OBJECT klabel7: tklabel\r\n    left = 100\r\n    WIDTH = 999\r\n    Height = 999\r\n"
          "    Alignment = taRightJustify\r\n    Caption = 'abc'\r\n  END\r\n"
          "  object KLabel8: TKLabel\r\n    Width = 999\r\n    AutoSize = False\r\n    Color = $000000FF\r\n"
          "    Font.Color = 255\r\n  end\r\nend\r\n";
    Card card;
    QString error;
    ASSERT_TRUE(loadCardFromBytes(card, text, &error)) << error.toStdString();
    auto *a = static_cast<TKLabel *>(card.elementAt(0));
    auto *b = static_cast<TKLabel *>(card.elementAt(1));
    EXPECT_EQ(a->name, "klabel7");
    EXPECT_LT(a->width, 100);
    EXPECT_EQ(a->left + a->width, 1099);  // the right edge stays
    EXPECT_EQ(b->width, 999);
    EXPECT_FALSE(b->parentColor);
    EXPECT_EQ(b->color, clRed);
    EXPECT_FALSE(b->parentFont);
    const QByteArray out = saveCardToBytes(card);
    EXPECT_TRUE(out.contains("    Color = clRed\r\n    Font.Charset"));
    EXPECT_TRUE(out.contains("    Font.Color = clRed\r\n"));
}

TEST(CompFileIo, FaultsStopTheReading)
{
    const QByteArray two = "  object KLabel1: TKLabel\r\n    Caption = 'a'\r\n  end\r\n"
                           "  object KShape1: TKShape\r\n  end\r\n";
    struct Case {
        const char *what;
        QByteArray third;
    } cases[] = {
        {"unregistered class", "object KButton1: TButton end"},
        {"canvas as element", "object Box: TScrollBox end"},
        {"unknown property", "object KLabel2: TKLabel Flavour = 1 end"},
        {"property of another class", "object KLabel2: TKLabel Stretch = True end"},
        {"wrong kind", "object KLabel2: TKLabel Caption = 5 end"},
        {"identifier not accepted", "object KLabel2: TKLabel Alignment = taSideways end"},
        {"out of range", "object KLabel2: TKLabel ShadowDepth = 5000 end"},
        {"duplicate name", "object klabel1: TKLabel end"},
        {"no name", "object TKLabel end"},
        {"nested element", "object KLabel2: TKLabel object KLabel3: TKLabel end end"},
        {"second background", "object KItlo1: TKImage2 end object KItlo2: TKImage2 end"},
    };
    for (const Case &c : cases) {
        Card card;
        make85x54(card);
        QString error;
        EXPECT_FALSE(loadCardFromBytes(card, kCanvas85 + two + c.third + "\r\nobject KLabel9: TKLabel end\r\nend\r\n", &error))
            << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        const int expected = QByteArray(c.what) == "second background" ? 3 : 2;
        ASSERT_EQ(card.count(), expected) << c.what;
        EXPECT_EQ(card.elementAt(0)->name, "KLabel1");
        EXPECT_EQ(static_cast<TKLabel *>(card.elementAt(0))->caption(), "a");
        EXPECT_EQ(card.elementAt(1)->name, "KShape1");
    }

    // Syntax errors, empty and short files: nothing is read, the card keeps its canvas.
    for (const QByteArray &bad : {QByteArray(), QByteArray("TPF0"), QByteArray("object TScrollBox Width = 321"),
                                  kCanvas85 + two + "object KLabel2: TKLabel Caption = 'x end end",
                                  QByteArray("TPF0\x0aTScrollBox\x00\x05Width\x03", 23)}) {
        Card card;
        EXPECT_FALSE(loadCardFromBytes(card, bad));
        EXPECT_EQ(card.count(), 0);
        EXPECT_EQ(card.size(), kCard90x50Fresh);
    }
}

TEST(CompFileIo, TheCanvasTakesOnlyItsOwnLines)
{
    const QByteArray element = "  object KLabel1: TKLabel\r\n  end\r\nend\r\n";
    struct Case {
        const char *what;
        QByteArray line;
    } faults[] = {
        {"unknown property", "  Flavour = 'x'\r\n"},
        {"property of a scroll box the canvas does not keep", "  VertScrollBar.Visible = False\r\n"},
        {"wrong kind", "  Color = 'x'\r\n"},
        {"identifier not accepted", "  BorderStyle = bsWavy\r\n"},
        {"wrong kind of integer", "  TabOrder = True\r\n"},
    };
    for (const Case &c : faults) {
        // The faulty line stands after the geometry, which must not have been applied either.
        Card card;
        QString error;
        EXPECT_FALSE(loadCardFromBytes(card, kCanvas85 + c.line + element, &error)) << c.what;
        EXPECT_TRUE(error.startsWith("Canvas")) << c.what << " " << error.toStdString();
        EXPECT_EQ(card.size(), kCard90x50Fresh) << c.what;
        EXPECT_EQ(card.count(), 0) << c.what;
        EXPECT_EQ(saveCardToBytes(card), saveCardToBytes(Card())) << c.what;
    }

    // Its own lines, in any order and spelling, are kept and written back in their places.
    Card card;
    QString error;
    ASSERT_TRUE(loadCardFromBytes(card, "object TScrollBox color = 255 TABORDER = 3 Width = 321 Height = 204 end", &error))
        << error.toStdString();
    QByteArray expected = kCanvas85;
    expected.replace("Left = 243", "Left = 233").replace("Top = 65", "Top = 73");
    expected.replace("Color = clWhite", "Color = clRed").replace("TabOrder = 1", "TabOrder = 3");
    EXPECT_EQ(saveCardToBytes(card), expected + "end\r\n");
}

TEST(CompFileIo, Files)
{
    TempDir dir;
    Card card;
    make85x54(card);
    card.insertText(QPoint(5, 5));
    card.insertShape(QPoint(50, 50));
    ASSERT_TRUE(SaveContainerToFile(card, dir.file("a.wzz"), false, false));
    ASSERT_TRUE(SaveContainerToFile(card, dir.file("b.wzz"), true, false));
    EXPECT_EQ(dir.read("a.wzz"), saveCardToBytes(card));
    EXPECT_TRUE(dir.read("b.wzz").startsWith("TPF0"));
    EXPECT_FALSE(SaveContainerToFile(card, dir.file("missing/dir/c.wzz")));

    // Reading twice, the card cleared in between, gives the names of the file.
    Card back;
    for (int round = 0; round < 2; ++round) {
        back.removeAll();
        ASSERT_TRUE(LoadContainerFromFile(back, dir.file(round ? "b.wzz" : "a.wzz")));
        ASSERT_EQ(back.count(), 2);
        EXPECT_EQ(back.elementAt(0)->name, "KLabel1");
        EXPECT_EQ(back.elementAt(1)->name, "KShape1");
        EXPECT_EQ(back.size(), kCard85x54);
    }
    EXPECT_FALSE(LoadContainerFromFile(back, dir.file("nothing.wzz")));
    EXPECT_EQ(back.count(), 2);
}

TEST(CompFileIo, BusinessCardLoadsAndSettles)
{
    // A designed card with a real JPEG background: everything loads, the pictures decode, and
    // once its texts are measured in this system's fonts a second save changes nothing.
    Card card;
    QString error;
    ASSERT_TRUE(loadCardFromBytes(card, fixture("business-card.wzz"), &error)) << error.toStdString();
    ASSERT_EQ(card.count(), 6);
    const auto *bg = static_cast<const TKImage2 *>(card.background());
    ASSERT_TRUE(bg);
    EXPECT_TRUE(bg->picture.isDecoded());
    EXPECT_EQ(bg->picture.size(), QSize(321, 204));
    EXPECT_NE(card.elementAt(3)->width, 100);  // measured, not the stored 100
    const QByteArray once = saveCardToBytes(card);
    Card again;
    ASSERT_TRUE(loadCardFromBytes(again, once));
    EXPECT_EQ(saveCardToBytes(again).toStdString(), once.toStdString());
}
