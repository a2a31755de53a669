// The check of a job: every card filled as its cell shows it, and what it cannot show as
// designed listed by contact and element.
#include "designer/model/Card.h"
#include "designer/qrcode/QrElement.h"
#include "printing/layout/SheetLayout.h"
#include "printing/merge/CellFill.h"
#include "printing/merge/MergeJob.h"
#include "printing/output/ShopPdf.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
SheetLayout tenUp()
{
    SheetLayout l;
    l.columns = 2;
    l.rows = 5;
    l.cardWidth = 340;
    l.cardHeight = 192;
    l.leftMargin = 40;
    l.topMargin = 20;
    l.paper = QStringLiteral("A4");
    l.orientation = QStringLiteral("0");
    return l;
}

// The name (field 1), a title that shrinks to fit (field 2), "tel. {Telefon}" (field 3) and a
// one-inch code of the contact's vCard.
struct ContactCard {
    Card card{kCard90x50};
    TKLabel *name, *title, *phone;
    TKImage *code;
    ContactCard()
    {
        name = text(QPoint(20, 20), 1);
        title = text(QPoint(20, 40), 2);
        title->shrinkMinTenths = 60;
        phone = text(QPoint(20, 60), 3);
        phone->pattern = QStringLiteral("tel. {Telefon}");
        code = insertQrCode(card, QPoint(240, 90), defaultQrSidePixels(), QrSettings{}, QByteArray());
    }
    TKLabel *text(QPoint at, int field)
    {
        TKLabel *t = card.insertText(at);
        CardFont font = t->font();
        font.name = QStringLiteral("Liberation Sans");
        font.setSize(12);
        t->setFont(font);
        t->setCaption(QStringLiteral("pole"));
        t->highlightDepth = field;
        t->showHint = true;
        return t;
    }
};

ContactTexts person(const QString &name, const QString &phone = QString(), const QString &title = QString())
{
    ContactTexts t;
    t[0] = name;
    t[1] = title;
    t[2] = phone;
    return t;
}

// Whether fontconfig knows a font with the character: the judge of "no installed font has it".
bool someFontHas(char32_t c)
{
    QProcess p;
    p.start(QStringLiteral("fc-list"), {QStringLiteral(":charset=%1").arg(uint(c), 0, 16), QStringLiteral("family")});
    EXPECT_TRUE(p.waitForFinished(30000)) << "fc-list is needed";
    return !p.readAllStandardOutput().trimmed().isEmpty();
}

QString describe(const QList<MergeFinding> &findings)
{
    QString out;
    for (const MergeFinding &f : findings)
        out += findingLine(f) + QLatin1Char('\n');
    return out;
}
}  // namespace

TEST(MergeReport, NamesEachContactsCutTextsFontlessCharactersAndBlankCodes)
{
    ContactCard c;
    const QString longName = QStringLiteral("Aleksandra Konstancja Brzęczyszczykiewicz-Szczebrzeszyńska de Wąsowicz");
    ASSERT_EQ(longName.size(), 70);
    const QString longTitle = QStringLiteral("Pełnomocniczka zarządu ds. ") + QString(20, QLatin1Char('x')).replace(
                                  QLatin1Char('x'), QStringLiteral("współpracy ")).trimmed();
    const QString cuneiform = QStringLiteral("Šarru-kīn ") + QString::fromUcs4(U"\U00012000") + QStringLiteral(" Akkad");
    const QString unassigned = QStringLiteral("Ola ") + QChar(0x0378) + QStringLiteral(" Nowak");
    MergeEntries entries;
    entries.persons = {
        // A title that fits once shrunk, and one that does not fit even at the smallest size.
        person(QStringLiteral("Anna Nowak"), QStringLiteral("600 100 200"),
               QStringLiteral("Dyrektorka ds. sprzedaży i marketingu na Europę Środkową")),
        person(longName, QStringLiteral("600 100 201")),
        person(QStringLiteral("Jan Kowalski"), QString(), longTitle),  // no phone: "tel." does not stand alone
        person(cuneiform),
        person(unassigned),
        ContactTexts(),  // an entry without any field: its vCard would be empty
        person(QStringLiteral("Ewa Długa"), QString(400, QLatin1Char('5'))),  // a vCard the code cannot hold
    };
    MergeJob job(c.card, tenUp(), PageMarks(), MergeMode::PerCard, entries);
    const MergeReport &report = job.check();

    const bool cuneiformDrawable = someFontHas(0x12000);
    QList<MergeFinding> expected{
        {longName, c.name->name, FindingKind::TextCut, longName.left(59) + QChar(0x2026)},
        {QStringLiteral("Jan Kowalski"), c.title->name, FindingKind::TextShrunkCut, longTitle.left(59) + QChar(0x2026)},
        {QStringLiteral("Jan Kowalski"), c.code->name, FindingKind::CodeTooLong, QString()},
        {unassigned, c.name->name, FindingKind::MissingCharacters, QStringLiteral("U+0378 ") + QChar(0x0378)},
        {QStringLiteral("#6"), c.code->name, FindingKind::CodeEmpty, QString()},
        {QStringLiteral("Ewa Długa"), c.phone->name, FindingKind::TextCut,
         QStringLiteral("tel. ") + QString(54, QLatin1Char('5')) + QChar(0x2026)},
        {QStringLiteral("Ewa Długa"), c.code->name, FindingKind::CodeTooLong, QString()},
    };
    if (!cuneiformDrawable)
        expected.insert(2, {cuneiform, c.name->name, FindingKind::MissingCharacters,
                            QStringLiteral("U+12000 ") + QString::fromUcs4(U"\U00012000")});
    ASSERT_EQ(report.findings().size(), expected.size()) << describe(report.findings()).toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const MergeFinding &got = report.findings()[i];
        EXPECT_EQ(got.contact, expected[i].contact) << i;
        EXPECT_EQ(got.element, expected[i].element) << i;
        EXPECT_EQ(got.kind, expected[i].kind) << i;
        if (got.kind != FindingKind::CodeTooLong)
            EXPECT_EQ(got.detail, expected[i].detail) << i;
        else
            EXPECT_GT(got.detail.toInt(), 331) << got.detail.toStdString();  // the vCard's bytes, past what the code holds
    }
    // Each line names the contact and the element.
    EXPECT_TRUE(report.lines()[0].startsWith(longName + QStringLiteral(" – ") + c.name->name + QStringLiteral(": ")))
        << report.lines()[0].toStdString();
    EXPECT_EQ(job.check().findings().size(), report.findings().size());  // checked once
    EXPECT_EQ(c.code->code->modules.isNull(), true);  // the designer's card is untouched: still blank
    EXPECT_EQ(c.name->caption(), QStringLiteral("pole"));
}

TEST(MergeReport, ScriptsOfTheWorldListHaveNoFontlessCharacters)
{
    ContactCard c;
    MergeEntries entries;
    entries.persons = readMergeFile(QStringLiteral(TESSALY_SOURCE_DIR "/tests/contacts/fixtures/world.vcf"), ContactKind::Person);
    ASSERT_GE(entries.persons.size(), 10u);
    MergeJob job(c.card, tenUp(), PageMarks(), MergeMode::PerCard, entries);
    for (const MergeFinding &f : job.check().findings())
        EXPECT_NE(f.kind, FindingKind::MissingCharacters) << findingLine(f).toStdString();
}

TEST(MergeReport, ThePrintShopJobAndTheCardAsItStandsAreCheckedAlike)
{
    ContactCard c;
    MergeEntries entries;
    entries.persons = {person(QStringLiteral("Anna Nowak")), ContactTexts()};
    const ShopJob merged(c.card, nullptr, entries);
    ASSERT_EQ(merged.report().findings().size(), 1);
    EXPECT_EQ(merged.report().findings()[0].contact, QStringLiteral("#2"));
    EXPECT_EQ(merged.report().findings()[0].kind, FindingKind::CodeEmpty);

    // Unmerged: the card's own code is still blank (no contact shown), and says so.
    const ShopJob plain(c.card, nullptr);
    ASSERT_EQ(plain.report().findings().size(), 1);
    EXPECT_TRUE(plain.report().findings()[0].contact.isEmpty());
    EXPECT_EQ(plain.report().findings()[0].kind, FindingKind::CodeEmpty);
    MergeJob sheet(c.card, tenUp(), PageMarks(), MergeMode::Off, MergeEntries());
    EXPECT_EQ(sheet.check().findings(), plain.report().findings());
}
