#include "contacts/binding/FieldBinding.h"
#include "designer/model/Card.h"
#include "contacts/TextWidths.h"

#include <gtest/gtest.h>

using namespace tessaly;

namespace {
TKLabel *boundLabel(Card &card, int field, bool takes, const QString &caption, int left = 100)
{
    TKLabel *l = card.insertText(QPoint(left, 50));
    l->setCaption(caption);
    l->left = left;
    l->highlightDepth = field;
    l->showHint = takes;
    return l;
}
}  // namespace

TEST(FieldBinding, CentredTextKeepsItsCentreTruncatingTheHalvedChange)
{
    CardFont font;
    QString narrow, wide;
    ASSERT_TRUE(textsOfWidths(20, 31, &font, &narrow, &wide)) << "no texts of 20 and 31 pixels";
    struct Case {
        TAlignment alignment;
        QString from, to;
        int move;
    } cases[] = {
        {taCenter, narrow, wide, -5},  // (31 - 20) / 2 = 5
        {taCenter, wide, narrow, 5},   // (20 - 31) / 2 = -5, not -6
        {taLeftJustify, narrow, wide, 0},
    };
    for (const Case &c : cases) {
        Card card;
        TKLabel *l = boundLabel(card, 1, true, QString());
        l->setFont(font);
        l->alignment = c.alignment;
        l->setCaption(c.from);
        l->left = 100;
        ASSERT_EQ(l->width, c.from == narrow ? 20 : 31);
        setBoundText(card, *l, c.to);
        EXPECT_EQ(l->left, 100 + c.move) << c.from.toStdString() << " -> " << c.to.toStdString();
        EXPECT_EQ(l->caption(), c.to);
    }
}

TEST(FieldBinding, NewTextIsFittedIntoTheCanvas)
{
    Card card;
    TKLabel *l = boundLabel(card, 1, true, QStringLiteral("a"), 0);
    l->alignment = taCenter;
    setBoundText(card, *l, QStringLiteral("WWWWWWWW"));
    EXPECT_EQ(l->left, 0);  // re-centring moved it past the canvas edge; the clamp brings it back
}

TEST(FieldBinding, RefreshAppliesEveryBoundTextThatTakesItsField)
{
    Card card;
    ContactFieldTexts fields;
    for (int i = 0; i < 14; ++i)
        fields[size_t(i)] = QStringLiteral("pole %1").arg(i + 1);
    fields[6].clear();  // field 7 is empty

    struct Case {
        int field;
        bool takes;
        QString expected;
    } cases[] = {
        {1, true, "pole 1"},   {4, true, "pole 4"},  {8, true, "pole 8"}, {14, true, "pole 14"},
        {7, true, ""},         // an empty field empties the text
        {4, false, "own"},     // bound but not taking the field keeps its own text
        {0, true, "own"},      // never bound
        {15, true, "own"},     // out of range numbers from a template count as unbound
        {-1, true, "own"},
    };
    std::vector<TKLabel *> labels;
    for (const Case &c : cases)
        labels.push_back(boundLabel(card, c.field, c.takes, QStringLiteral("own")));
    card.insertShape(QPoint(5, 5));

    EXPECT_EQ(RefreshBoundTexts(card, fields), 5);
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i]->caption(), cases[i].expected) << "field " << cases[i].field;
        EXPECT_EQ(labels[i]->highlightDepth, cases[i].field);  // the number stays as it was
    }
    EXPECT_EQ(labels[7]->boundField(), 0);
    EXPECT_EQ(labels[8]->boundField(), 0);
}
