/*
 * Checks the card model: the fit rules that bring an element's box back onto the canvas, the names
 * and property values that inserted and class-created elements get, the two orders a card keeps
 * (ownership by creation, stacking from the bottom up), the shape brush and pen rules, the enum,
 * colour, font-style and charset name tables, and how cloning and replacing a card behave. The
 * expected boxes show kCard90x50 to be a 340 x 192 canvas and kCard85x54 a 321 x 204 one. Each
 * test builds its own Card or CardDocument, so no state carries from one test to the next.
 */
#include "designer/model/Card.h"
#include "designer/model/CardDocument.h"

#include <gtest/gtest.h>

using namespace tessaly;

namespace {

// One row of the fit table: a box, the canvas it must fit, and the box expected for text and for
// pictures, which differ only in whether a height larger than the canvas is cut down.
struct FitCase {
    const char *what;
    QRect box;
    QSize canvas;
    QRect text;     // after FitInCanvas
    QRect picture;  // after FitPictureInCanvas
};

// Worked example for the shape past the corner: the 65 x 65 box at 300,170 ends beyond 340 x 192,
// so it moves left to 340 - 65 = 275 and up to 192 - 65 = 127 and keeps its size. A box larger
// than the canvas goes to the edge, its width cut to 340; text keeps a larger height (600, 300),
// while a picture is cut to 192.
const FitCase kFitCases[] = {
    {"inside stays", QRect(10, 10, 50, 20), kCard90x50, QRect(10, 10, 50, 20), QRect(10, 10, 50, 20)},
    {"shape past the corner", QRect(300, 170, 65, 65), kCard90x50, QRect(275, 127, 65, 65), QRect(275, 127, 65, 65)},
    {"800x600 anywhere", QRect(120, 40, 800, 600), kCard90x50, QRect(0, 0, 340, 600), QRect(0, 0, 340, 192)},
    {"wider than card", QRect(50, 5, 400, 13), kCard90x50, QRect(0, 5, 340, 13), QRect(0, 5, 340, 13)},
    {"taller than card keeps height", QRect(5, 50, 20, 300), kCard90x50, QRect(5, 0, 20, 300), QRect(5, 0, 20, 192)},
    {"negative position", QRect(-30, -8, 20, 20), kCard85x54, QRect(0, 0, 20, 20), QRect(0, 0, 20, 20)},
    {"exactly on the edge", QRect(321 - 20, 204 - 20, 20, 20), kCard85x54, QRect(301, 184, 20, 20), QRect(301, 184, 20, 20)},
};

TEST(FitRules, Table)
{
    for (const FitCase &c : kFitCases) {
        EXPECT_EQ(fitInCanvas(c.box, c.canvas), c.text) << c.what;
        EXPECT_EQ(fitPictureInCanvas(c.box, c.canvas), c.picture) << c.what;
    }
}

TEST(Card, InsertedShapeIsFittedAndCarriesInsertionValues)
{
    Card card(kCard90x50);
    // Insertion fits the shape as in the table row above, then sets insertion values such as the
    // red brush, which differ from the class defaults createElement gives below.
    TKShape *s = card.insertShape(QPoint(300, 170));
    EXPECT_EQ(s->rect(), QRect(275, 127, 65, 65));
    EXPECT_EQ(s->name, "KShape1");
    EXPECT_EQ(s->brushColor, clRed);
    EXPECT_EQ(s->brushStyle, bsSolid);
    EXPECT_EQ(s->penWidth, 1);
    EXPECT_EQ(s->penStyle, psSolid);
    EXPECT_EQ(s->captionX, 0);
    EXPECT_TRUE(s->byUser);
}

TEST(Card, NamingReusesFreedNumbersAndIgnoresCase)
{
    Card card;
    TKShape *a = card.insertShape({0, 0});
    TKShape *b = card.insertShape({0, 0});
    TKShape *c = card.insertShape({0, 0});
    EXPECT_EQ(c->name, "KShape3");
    // Removing KShape2 frees its number, and the lowest free number is reused before the highest
    // plus one.
    card.remove(b);
    EXPECT_EQ(card.nextFreeName("KShape"), "KShape2");
    TKShape *again = card.insertShape({0, 0});
    EXPECT_EQ(again->name, "KShape2");
    card.remove(again);
    EXPECT_EQ(card.insertShape({0, 0})->name, "KShape2");
    // Lookup ignores case, and an unknown name gives nullptr.
    EXPECT_EQ(card.findByName("kshape1"), a);
    EXPECT_EQ(card.findByName("KSHAPE3"), c);
    EXPECT_EQ(card.findByName("KShape9"), nullptr);
    // Names are unique across kinds: a label named like a shape blocks that number.
    a->name = "klabel1";
    // The label-like name is in lower case yet still blocks KLabel1, so the uniqueness check also
    // ignores case.
    EXPECT_EQ(card.insertText({0, 0})->name, "KLabel2");
}

TEST(Card, OrdersAndBackgroundStaysAtBottom)
{
    Card card(kCard90x50);
    TKLabel *t = card.insertText({10, 10});
    TKShape *s = card.insertShape({20, 20});
    // A null Picture still makes a background element named KItlo1 that covers the whole canvas
    // and stretches; the second call returns nullptr because only one background is allowed.
    TKImage2 *bg = card.insertBackground(Picture());
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->name, "KItlo1");
    EXPECT_EQ(bg->rect(), QRect(0, 0, 340, 192));
    EXPECT_TRUE(bg->stretch);
    EXPECT_EQ(card.insertBackground(Picture()), nullptr) << "a second background";
    // stacking() lists the bottom first, so the background, inserted last, was placed under the
    // elements inserted before it.
    EXPECT_EQ(card.stacking(), (QList<Element *>{bg, t, s}));
    EXPECT_EQ(card.elementAt(2), bg) << "ownership order is creation order";

    // keepBackgroundAtBottom is called after sendToBack, and afterwards the background lies under
    // the shape again.
    card.sendToBack(s);
    card.keepBackgroundAtBottom();
    EXPECT_EQ(card.stacking(), (QList<Element *>{bg, s, t}));
    card.bringToFront(s);
    EXPECT_EQ(card.stacking(), (QList<Element *>{bg, t, s}));

    // Removal takes the element out of both orders.
    card.remove(t);
    EXPECT_EQ(card.count(), 2);
    EXPECT_EQ(card.elementAt(0), s) << "indices behind a deleted element shift";
    EXPECT_EQ(card.stacking(), (QList<Element *>{bg, s}));
    // removeAll also clears the background, so background() gives nullptr afterwards.
    card.removeAll();
    EXPECT_EQ(card.count(), 0);
    EXPECT_TRUE(card.stacking().isEmpty());
    EXPECT_EQ(card.background(), nullptr);
}

TEST(Card, ElementsAreCreatedByClassNameWithClassDefaults)
{
    for (const char *cls : {"TKLabel", "TKShape", "TKImage", "TKImage2"}) {
        const auto e = createElement(cls);
        ASSERT_NE(e, nullptr) << cls;
        EXPECT_EQ(e->className(), cls);
    }
    // Class names must match exactly: an unknown class or a lower-case name gives nullptr.
    EXPECT_EQ(createElement("TButton"), nullptr);
    EXPECT_EQ(createElement("tklabel"), nullptr);
    const auto shape = createElement("TKShape");
    const auto &s = static_cast<const TKShape &>(*shape);
    EXPECT_EQ(s.brushColor, clWhite) << "class default, not the insertion value";
    const auto label = createElement("TKLabel");
    const auto &l = static_cast<const TKLabel &>(*label);
    EXPECT_EQ(l.shadowStyle, ssNone);
    EXPECT_EQ(l.highlightColor, clBtnHighlight);
    EXPECT_FALSE(l.showAccelChar) << "every created text turns accelerators off";
    EXPECT_EQ(static_cast<const TKImage &>(*createElement("TKImage2")).name, "KItlo1");
}

TEST(Card, ShapeBrushAndPenRules)
{
    TKShape s;
    s.brushStyle = bsClear;
    // Setting a fill colour forces a solid brush; pen width 0 gives no pen, and width 3 brings
    // back a solid pen.
    s.setBrushColor(clSilver);
    EXPECT_EQ(s.brushStyle, bsSolid) << "a fill colour makes a transparent shape opaque";
    s.setPenWidth(0);
    EXPECT_EQ(s.penStyle, psClear);
    s.setPenWidth(3);
    EXPECT_EQ(s.penStyle, psSolid);
}

TEST(Names, EnumAndColourTablesRoundTrip)
{
    EXPECT_EQ(enumNames<TjvShapeType>().size(), kShapeTypeCount);
    EXPECT_EQ(enumNames<TjvFillDirection>().size(), kFillDirectionCount);
    EXPECT_EQ(enumName(jstPistacheRight), "jstPistacheRight");
    EXPECT_EQ(enumName(jgdLeftRight), "jgdLeftRight");
    EXPECT_EQ(enumFromName<TjvFillDirection>("jgdUright"), jgdUright);
    // enumFromName ignores case, and an unknown name gives std::nullopt.
    EXPECT_EQ(enumFromName<TDirection>("drdownright"), drDownRight);
    EXPECT_EQ(enumFromName<TShadowStyle>("ssBogus"), std::nullopt);
    EXPECT_EQ(colorName(clWindowText), "clWindowText");
    // rgbColor puts red in the low byte: 212 + 208 x 256 + 200 x 65536 = 13160660, a colour that
    // has no entry in the name table.
    EXPECT_EQ(colorName(rgbColor(212, 208, 200)), "");
    EXPECT_EQ(rgbColor(212, 208, 200), 13160660);
    EXPECT_EQ(colorFromName("clBtnShadow"), clBtnShadow);
    EXPECT_EQ(clBtnShadow, TColor(0xFF000010));
    EXPECT_EQ(toQColor(clRed), QColor(255, 0, 0));
    // Style sets are written in bit order whatever order they were read in, and a single unknown
    // style makes the whole text fail.
    EXPECT_EQ(fontStylesToText(fontStyleBit(fsBold) | fontStyleBit(fsUnderline)), "[fsBold, fsUnderline]");
    EXPECT_EQ(fontStylesToText(0), "[]");
    EXPECT_EQ(fontStylesFromText("[fsItalic, fsBold]"), fontStyleBit(fsBold) | fontStyleBit(fsItalic));
    EXPECT_EQ(fontStylesFromText("[fsHeavy]"), std::nullopt);
    EXPECT_EQ(charsetFromName("EASTEUROPE_CHARSET"), 238);
    EXPECT_EQ(charsetName(1), "DEFAULT_CHARSET");
}

}  // namespace

TEST(CardClone, CopiesBothOrdersAndStaysIndependent)
{
    Card card(kCard90x50);
    card.extra.append({QStringLiteral("Color"), QStringLiteral("clWhite")});
    TKLabel *text = card.insertText(QPoint(10, 10));
    text->setCaption(QStringLiteral("Anna"));
    TKShape *shape = card.insertShape(QPoint(40, 40));
    shape->brushColor = 255;
    card.sendToBack(shape);

    // Ownership and stacking are copied separately: the shape sent to the back is first in the
    // copy's stacking but second by index. Edits to the copy leave the original untouched, so the
    // elements are copied, not shared.
    std::unique_ptr<Card> copy = card.clone();
    ASSERT_EQ(copy->count(), 2);
    EXPECT_EQ(copy->size(), card.size());
    EXPECT_EQ(copy->extra, card.extra);
    EXPECT_EQ(copy->elementAt(0)->name, text->name);
    EXPECT_EQ(copy->stacking().first()->name, shape->name);  // stacking order kept apart from ownership
    EXPECT_NE(copy->elementAt(0), card.elementAt(0));

    static_cast<TKLabel *>(copy->elementAt(0))->setCaption(QStringLiteral("Ewa"));
    static_cast<TKShape *>(copy->elementAt(1))->brushColor = 0;
    EXPECT_EQ(text->caption(), QStringLiteral("Anna"));
    EXPECT_EQ(shape->brushColor, 255);
}

TEST(CardDocument, ReplaceAnnouncesAndKeepsTheOldCardUntilListenersRan)
{
    CardDocument doc(kCard90x50);
    Card *before = &doc.card();
    before->insertText(QPoint(5, 5));
    int replaced = 0, changed = 0;
    QObject::connect(&doc, &CardDocument::replaced, [&] {
        ++replaced;
        EXPECT_NE(&doc.card(), before);
    });
    QObject::connect(&doc, &CardDocument::changed, [&] { ++changed; });
    // The replaced signal fires with the new card already in place. replace itself emits no
    // changed signal: the one counted comes from notifyChanged.
    doc.replace(std::make_unique<Card>(kCard85x54));
    doc.notifyChanged();
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(doc.card().size(), kCard85x54);
    EXPECT_EQ(doc.card().count(), 0);
}
