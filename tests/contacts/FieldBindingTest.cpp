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

// A text clamped into the card, or cut to its width, comes back to where it was placed as soon
// as it fits again: the clamp moves what is drawn, never the anchor.
TEST(FieldBinding, TextsAreLaidOutFromTheirAnchorNotFromTheClamp)
{
    CardFont font;
    QString narrow, wide;
    ASSERT_TRUE(textsOfWidths(20, 31, &font, &narrow, &wide));
    const QString huge(120, QLatin1Char('W'));
    struct Case {
        TAlignment alignment;
        int placedLeft;
        int wideLeft;  // 31 pixels wide after 20
    } cases[] = {
        {taLeftJustify, 315, 315},  // 315 + 31 > 340: drawn at 309, anchored at 315
        {taCenter, 100, 95},
        {taRightJustify, 5, -6},    // right edge 25: drawn at 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.alignment));
        Card card(kCard90x50);
        TKLabel *l = boundLabel(card, 1, true, narrow, c.placedLeft);
        l->setFont(font);
        l->alignment = c.alignment;
        ASSERT_EQ(l->width, 20);
        setBoundText(card, *l, wide);
        EXPECT_EQ(l->left, qBound(0, c.wideLeft, card.width() - 31));
        setBoundText(card, *l, huge);
        EXPECT_EQ(l->rect().left(), 0);
        EXPECT_EQ(l->width, card.width());
        EXPECT_TRUE(widerThanCanvas(*l, card.size()));
        for (int round = 0; round < 2; ++round) {
            setBoundText(card, *l, narrow);
            EXPECT_EQ(l->left, c.placedLeft);
            EXPECT_FALSE(widerThanCanvas(*l, card.size()));
            setBoundText(card, *l, huge);
        }

        // Moved by the user, it is anchored where it was put.
        setBoundText(card, *l, narrow);
        l->left = 50;
        setBoundText(card, *l, wide);
        EXPECT_EQ(l->left, c.alignment == taLeftJustify ? 50 : c.alignment == taCenter ? 45 : 39);
        setBoundText(card, *l, narrow);
        EXPECT_EQ(l->left, 50);
    }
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
        {7, true, ""},         // the entry's field is empty: so is the text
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

// With no entry on a side (an empty list, or an entry being added before it has a name), the
// texts bound to that side keep what they show: a design's sample texts are never emptied.
TEST(FieldBinding, ASideWithoutAnEntryLeavesItsTextsAsTheyAre)
{
    Card card;
    TKLabel *person = boundLabel(card, 2, true, QStringLiteral("Dyrektor ds. sprzedaży"));
    TKLabel *company = boundLabel(card, 9, true, QStringLiteral("ul. Próbna 1"));
    ContactFieldTexts fields;
    fields[1] = QStringLiteral("left from the last entry");  // only the name tells an entry
    EXPECT_EQ(RefreshBoundTexts(card, fields), 0);
    EXPECT_EQ(person->caption(), "Dyrektor ds. sprzedaży");
    EXPECT_EQ(company->caption(), "ul. Próbna 1");

    fields[7] = QStringLiteral("Drukarnia");
    fields[8] = QStringLiteral("ul. Długa 5");
    EXPECT_EQ(RefreshBoundTexts(card, fields), 1);
    EXPECT_EQ(person->caption(), "Dyrektor ds. sprzedaży");
    EXPECT_EQ(company->caption(), "ul. Długa 5");
}

TEST(FieldBinding, PatternsKeepTheWordsAroundTheValue)
{
    struct Fill {
        QString pattern;
        int field;
        QString value, text;
    } fills[] = {
        {"tel. {Telefon}", 3, "+48 600 100 200", "tel. +48 600 100 200"},
        {"tel. {Telefon}", 11, "12 345", "tel. 12 345"},            // the company's phone has the same name
        {"{Nazwisko} / {Nazwisko}", 1, "Jan", "Jan / Jan"},
        {"tel. {Telefon}", 3, "", ""},                               // no value: the words go too
        {"", 3, "12", "12"},                                         // no pattern: the bare value
        {"Wpisz numer", 3, "12", "12"},                              // a hint that marks no place
        {"tel. {Telefon kom.}", 3, "12", "12"},                      // nor one for another field
        {"{Phone}: {Telefon}", 3, "12", "{Phone}: 12"},
    };
    for (const Fill &f : fills)
        EXPECT_EQ(fillPattern(f.pattern, f.field, f.value), f.text) << f.pattern.toStdString();

    // The panel shows an entry in each side; a row's own value goes into its new field.
    ContactFieldTexts shown;
    shown[0] = QStringLiteral("Jan Kowalski");
    shown[2] = QStringLiteral("22 111");
    shown[7] = QStringLiteral("Kowalski");
    struct Bind {
        QString caption;
        bool takes;
        int oldField;
        QString oldPattern;
        int field;
        QString value, pattern;
        qsizetype cursor = -1;
        QString shownName = QString();
    } binds[] = {
        {"tel. +48 600 100 200", false, 0, "", 3, "+48 600 100 200", "tel. {Telefon}"},
        {"tel. +48 600 100 200", true, 0, "", 3, "+48 600 100 200", "tel. {Telefon}"},
        {"Anna Nowak", true, 0, "", 1, "Anna Nowak", ""},             // the whole text
        // No field's value in the text: the words stay, the place goes at the end ...
        {"tel. +48 600 100 200", true, 0, "", 4, "601 222 333", "tel. +48 600 100 200 {Telefon kom.}"},
        {"tekst", true, 0, "", 1, "Anna Nowak", "tekst {Nazwisko}"},
        {"tel. ", false, 0, "", 4, "601", "tel. {Telefon kom.}"},
        // ... or where the panel's cursor stands.
        {"tel. , fax 12", false, 0, "", 4, "601", "tel. {Telefon kom.}, fax 12", 5},
        // A place written into the text, by the stored or the shown name.
        {"Tył dla {Nazwisko}", true, 0, "", 1, "Anna Nowak", "Tył dla {Nazwisko}"},
        {"Back for {Surname}", false, 0, "", 1, "Anna Nowak", "Back for {Nazwisko}", -1, "Surname"},
        {"tel. 22 111", true, 3, "tel. {Telefon}", 4, "600", "tel. {Telefon kom.}"},  // words move over
        {"tel. 22 111", false, 3, "tel. {Telefon}", 4, "600", "tel. {Telefon kom.}"},  // the old value's part
        {"kom. 600 100", false, 3, "tel. {Telefon}", 4, "600 100", "kom. {Telefon kom.}"},  // own text wins
        {"22 111", true, 3, "Wpisz numer", 4, "600", ""},            // a foreign hint gives way
        // Words typed over a bound value without its place are the text's own.
        {"tel. +48 600 100 200", true, 3, "", 4, "601", "tel. +48 600 100 200 {Telefon kom.}"},
        // A shown value that happens to hold the new field's value is still all the old field's.
        {"Jan Kowalski", true, 1, "", 8, "Kowalski", ""},
        {"Pan Jan Kowalski", true, 1, "Pan {Nazwisko}", 8, "Kowalski", "Pan {Nazwa}"},
    };
    for (const Bind &b : binds) {
        Card card;
        TKLabel *l = boundLabel(card, b.oldField, b.takes, b.caption);
        l->pattern = b.oldPattern;
        ContactFieldTexts fields = shown;
        fields[size_t(b.field - 1)] = b.value;
        EXPECT_EQ(patternWhenBound(*l, b.field, fields, b.shownName, b.cursor), b.pattern)
            << b.caption.toStdString() << " -> " << b.field;
    }
}

// The panel names the place as the contact panel does in the interface's language; the stored
// pattern keeps the program's own name, so templates read the same in every language.
TEST(FieldBinding, PatternsAreShownAndTypedInTheInterfacesNames)
{
    Card card;
    TKLabel *l = boundLabel(card, 3, true, QStringLiteral("tel. 12"));
    l->pattern = QStringLiteral("tel. {Telefon}");
    EXPECT_EQ(patternShown(*l, QStringLiteral("Phone")), "tel. {Phone}");
    EXPECT_EQ(patternShown(*l, QStringLiteral("Telefon")), "tel. {Telefon}");
    l->pattern.clear();
    EXPECT_EQ(patternShown(*l, QStringLiteral("Phone")), "{Phone}");

    ContactFieldTexts entry, none;
    entry[0] = QStringLiteral("Anna Nowak");
    entry[2] = QStringLiteral("22 111");
    struct Typed {
        QString typed;
        const ContactFieldTexts &fields;
        QString pattern, text;
    } cases[] = {
        {"tel. {Phone}", entry, "tel. {Telefon}", "tel. 22 111"},
        {"tel. {Telefon}", entry, "tel. {Telefon}", "tel. 22 111"},  // the stored name works too
        {"{Phone}", entry, "", "22 111"},
        {"tel. {Pho", entry, "", "tel. {Pho"},                       // no place: shown as typed
        {"", entry, "", ""},
        {"tel. {Phone}", none, "tel. {Telefon}", "tel. {Phone}"},    // no entry to fill it with
    };
    for (const Typed &c : cases) {
        const TypedText t = patternTyped(c.typed, 3, QStringLiteral("Phone"), c.fields);
        EXPECT_EQ(t.pattern, c.pattern) << c.typed.toStdString();
        EXPECT_EQ(t.text, c.text) << c.typed.toStdString();
    }
}
