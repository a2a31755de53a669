// The code's own pieces: the vCard, the encoding and its limits, the text form kept in the Hint,
// the drawing on the device's grid, and how bound codes follow contacts.
#include "contacts/binding/CodeBinding.h"
#include "designer/qrcode/QrElement.h"
#include "designer/qrcode/VCard.h"
#include "designer/render/CardPainter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {
ContactFieldTexts fields(std::initializer_list<std::pair<int, const char *>> set)
{
    ContactFieldTexts f;
    for (const auto &[number, text] : set)
        f[size_t(number - 1)] = QString::fromUtf8(text);
    return f;
}

QByteArray lines(std::initializer_list<const char *> body)
{
    QByteArray out = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    for (const char *l : body)
        out += QByteArray(l) + "\r\n";
    return out + "END:VCARD\r\n";
}
}  // namespace

TEST(VCardPayload, BuildsEachPropertyFromItsFieldAndLeavesEmptyOnesOut)
{
    struct Case {
        const char *what;
        ContactFieldTexts in;
        QByteArray out;
    };
    const Case cases[] = {
        {"name and phone only; blanks count as empty",
         fields({{1, "Łukasz Żółć"}, {3, "+48 600 100 200"}, {4, "   "}}),
         lines({"N:Żółć;Łukasz;;;", "FN:Łukasz Żółć", "TEL;TYPE=WORK,VOICE:+48 600 100 200"})},
        {"every field",
         fields({{1, "Anna Maria Nowak"}, {2, "Dyrektor"}, {3, "22 1"}, {4, "600 2"}, {5, "a@b.pl"}, {6, "x"},
                 {7, "y"}, {8, "Firma"}, {9, "ul. Długa 5"}, {10, "00-950 Warszawa"}, {11, "22 3"}, {12, "not used"}}),
         lines({"N:Nowak;Anna Maria;;;", "FN:Anna Maria Nowak", "ORG:Firma", "TITLE:Dyrektor",
                "TEL;TYPE=WORK,VOICE:22 1", "TEL;TYPE=CELL:600 2", "TEL;TYPE=WORK:22 3", "EMAIL;TYPE=INTERNET:a@b.pl",
                "ADR;TYPE=WORK:;;ul. Długa 5;00-950 Warszawa;;;", "URL:x", "NOTE:y"})},
        {"escaping of comma, semicolon, backslash and line breaks",
         fields({{1, "Kowalski"}, {2, "a,b;c\\d"}, {7, "one\r\ntwo\nthree\rfour"}}),
         lines({"N:Kowalski;;;;", "FN:Kowalski", "TITLE:a\\,b\\;c\\\\d", "NOTE:one\\ntwo\\nthree\\nfour"})},
        {"a company alone", fields({{8, "Firma; S.A."}, {10, "Kraków"}}),
         lines({"ORG:Firma\\; S.A.", "ADR;TYPE=WORK:;;;Kraków;;;"})},
        {"nothing", fields({{12, "company data is not part of it"}}), QByteArray()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vCardPayload(c.in), c.out) << c.what;
}

TEST(QrEncoding, SizeAndLevelBoundWhatFitsAndATooLongPayloadIsRefused)
{
    // The smallest side allows a symbol; a side under it may allow none.
    EXPECT_GE(maxQrVersionForSide(minQrSidePixels()), 5);
    EXPECT_EQ(maxQrVersionForSide(20), 0);
    EXPECT_EQ(maxQrVersionForSide(10000), kQrMaxVersion);

    QrModules m;
    EXPECT_EQ(encodeQr(QByteArray(), QrLevel::M, 40, &m), QrFault::Empty);
    EXPECT_EQ(encodeQr(QByteArray(3000, 'x'), QrLevel::L, 40, &m), QrFault::TooLong);  // beyond any symbol
    EXPECT_TRUE(m.isNull());
    // 120 bytes: version 6 at L, version 9 at H.
    const QByteArray text(120, 'a');
    EXPECT_EQ(encodeQr(text, QrLevel::L, 6, &m), QrFault::None);
    EXPECT_EQ(m.width, 17 + 4 * 6);
    EXPECT_EQ(encodeQr(text, QrLevel::H, 6, &m), QrFault::TooLong);
    EXPECT_EQ(m.width, 17 + 4 * 6);  // untouched by the refusal

    // An element keeps its last good code when the new one does not fit its size.
    TKImage image;
    image.width = image.height = minQrSidePixels();
    QrSettings s;
    s.content = QrContent::Text;
    ASSERT_EQ(setQrCode(image, s, "short"), QrFault::None);
    const auto good = image.code;
    const Picture goodPicture = image.picture;
    EXPECT_TRUE(goodPicture.isMetafile());
    EXPECT_EQ(setQrCode(image, s, QByteArray(400, 'z')), QrFault::TooLong);
    EXPECT_EQ(image.code, good);
    EXPECT_TRUE(image.picture == goodPicture);
}

TEST(QrEncoding, EncodingAheadGivesWhatEncodingInPlaceGives)
{
    // Asked ahead, asked twice, never asked, too long, and pushed out of a small store; the
    // same bytes at another level or another largest version are another code (or none).
    struct Ask {
        QByteArray payload;
        QrLevel level;
        int maxVersion;
    };
    const std::vector<Ask> asks = {{"https://example.com/a", QrLevel::M, 40}, {QByteArray(200, 'b'), QrLevel::H, 40},
                                   {"https://example.com/a", QrLevel::H, 40}, {QByteArray(300, 'c'), QrLevel::L, 5},
                                   {"https://example.com/a", QrLevel::M, 1},  {"Zażółć", QrLevel::Q, 40},
                                   {"https://example.com/e", QrLevel::L, 40}, {QByteArray(), QrLevel::M, 40}};
    for (int keep : {1, 16}) {
        SCOPED_TRACE(keep);
        QrPrefetch ahead(keep);
        for (size_t i = 0; i + 1 < asks.size(); ++i)
            ahead.request(asks[i].payload, asks[i].level, asks[i].maxVersion);
        ahead.request(asks[0].payload, asks[0].level, asks[0].maxVersion);
        for (size_t i = asks.size(); i-- > 0;) {
            QrModules expected, got;
            const QrFault fault = encodeQr(asks[i].payload, asks[i].level, asks[i].maxVersion, &expected);
            EXPECT_EQ(ahead.take(asks[i].payload, asks[i].level, asks[i].maxVersion, &got), fault) << i;
            EXPECT_TRUE(got == expected) << i;
        }
    }
    // Going away with encodings still queued waits for them.
    QrPrefetch leftBehind(64);
    for (int i = 0; i < 40; ++i)
        leftBehind.request(QByteArray(150, char('a' + i % 26)) + QByteArray::number(i), QrLevel::M, 40);
}

TEST(QrHint, RoundTripsAndTellsOtherAndDamagedHintsApart)
{
    QrCode code;
    code.settings = {QrContent::Url, QStringLiteral("example.com/żółw"), QrLevel::Q, rgbColor(0, 0, 128), clWhite};
    code.payload = fixedPayload(code.settings);
    EXPECT_EQ(code.payload, "https://example.com/%C5%BC%C3%B3%C5%82w");
    ASSERT_EQ(encodeQr(code.payload, code.settings.level, 40, &code.modules), QrFault::None);
    QrCode back;
    ASSERT_EQ(readQrHint(qrHint(code), &back), QrHintRead::Code);
    EXPECT_EQ(back.settings, code.settings);
    EXPECT_EQ(back.payload, code.payload);
    EXPECT_EQ(back.modules, code.modules);

    QrCode vcard;
    vcard.payload = vCardPayload(fields({{1, "Łukasz Żółć"}, {6, "a\nb"}}));
    ASSERT_EQ(readQrHint(qrHint(vcard), &back), QrHintRead::Code);
    EXPECT_EQ(back.payload, vcard.payload);  // line breaks and letters of the data survive

    // Codes without data yet (a vCard before any contact, an address not typed) stay live codes.
    for (QrContent content : {QrContent::VCard, QrContent::Url, QrContent::Text}) {
        QrCode blank;
        blank.settings.content = content;
        blank.settings.level = QrLevel::H;
        ASSERT_EQ(readQrHint(qrHint(blank), &back), QrHintRead::Code) << int(content);
        EXPECT_EQ(back.settings, blank.settings);
        EXPECT_TRUE(back.payload.isEmpty());
        EXPECT_TRUE(back.modules.isNull());
    }

    EXPECT_EQ(readQrHint(QStringLiteral("Kliknij, aby powiększyć"), &back), QrHintRead::NotACode);
    const QString good = qrHint(code);
    const QString damaged[] = {
        QStringLiteral("QR-Code/1"),
        QString(good).replace(QStringLiteral("level=Q"), QStringLiteral("level=X")),
        QString(good).replace(QStringLiteral("dark=8388608"), QStringLiteral("dark=navy")),
        QString(good).remove(QStringLiteral("content=URL\n")),
        QString(good).replace(QStringLiteral("data="), QStringLiteral("daten=")),
        QStringLiteral("QR-Code/1\ncontent=Text\nlevel=H\ndark=0\nlight=16777215\ndata=") + QString(2000, QLatin1Char('x')),
    };
    for (const QString &d : damaged)
        EXPECT_EQ(readQrHint(d, &back), QrHintRead::Damaged) << d.left(80).toStdString();
}

TEST(QrDrawing, ModulesKeepWholeDevicePixelsWhereTheSizeAllows)
{
    QrModules m;
    ASSERT_EQ(encodeQr("https://example.com", QrLevel::M, 40, &m), QrFault::None);
    const int n = m.sideWithQuietZone();  // 33
    // A box of 100.6 x 100.6 pixels at an odd place: 3 whole pixels a module, centred.
    QImage img(140, 140, QImage::Format_RGB32);
    img.fill(Qt::gray);
    {
        // Part of the offset comes after the world transform, as a widget's place in its window does.
        QPainter p(&img);
        p.setViewport(10, 12, 140, 140);
        p.setWindow(0, 0, 140, 140);
        p.translate(0.3, 0.7);
        p.scale(1.006, 1.006);
        drawQrModules(p, m, QRectF(0, 0, 100, 100), Qt::black, Qt::white);
    }
    int left = -1, top = -1;
    for (int y = 0; y < img.height() && top < 0; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == qRgb(0, 0, 0)) {
                top = y;
                break;
            }
    for (int x = 0; x < img.width() && left < 0; ++x)
        for (int y = 0; y < img.height(); ++y)
            if (img.pixel(x, y) == qRgb(0, 0, 0)) {
                left = x;
                break;
            }
    ASSERT_GE(left, 0);
    const int module = 100 / n;  // floor(100.6 / 33)
    ASSERT_EQ(module, 3);
    for (int y = 0; y < m.width; ++y)
        for (int x = 0; x < m.width; ++x)
            for (int dy = 0; dy < module; ++dy)
                for (int dx = 0; dx < module; ++dx)
                    ASSERT_EQ(img.pixel(left + x * module + dx, top + y * module + dy),
                              m.at(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                        << x << "," << y;
    // The ground fills the whole box, whatever the symbol leaves.
    EXPECT_EQ(img.pixel(11, 14), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(109, 111), qRgb(255, 255, 255));

    // 1.5 pixels a module: whole modules would leave a third of the box empty, so each edge
    // takes the nearest pixel line; the symbol keeps its size and no pixel is grey.
    QImage small(50, 50, QImage::Format_RGB32);
    {
        QPainter p(&small);
        drawQrModules(p, m, QRectF(0, 0, 50, 50), Qt::black, Qt::white);
    }
    int first = 50, last = -1;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const QRgb c = small.pixel(x, y);
            ASSERT_TRUE(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255)) << x << "," << y;
            if (c == qRgb(0, 0, 0)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    EXPECT_NEAR(last + 1 - first, m.width * 50.0 / n, 1.0);
}

TEST(BoundCodes, FollowTheContactAndTurnBlankRatherThanShowAnotherContact)
{
    Card card(kCard90x50);
    TKImage *vcard = insertQrCode(card, QPoint(0, 0), minQrSidePixels(), QrSettings{}, QByteArray());
    QrSettings url;
    url.content = QrContent::Url;
    url.text = QStringLiteral("example.com");
    TKImage *fixed = insertQrCode(card, QPoint(200, 0), minQrSidePixels(), url, fixedPayload(url));
    const auto fixedCode = fixed->code;

    const ContactFieldTexts anna = fields({{1, "Anna Nowak"}, {3, "600"}});
    EXPECT_EQ(RefreshBoundCodes(card, anna), 1);
    EXPECT_EQ(vcard->code->payload, vCardPayload(anna));
    EXPECT_EQ(fixed->code, fixedCode);
    EXPECT_EQ(RefreshBoundCodes(card, anna), 0);               // the same contact changes nothing
    EXPECT_EQ(RefreshBoundCodes(card, ContactFieldTexts()), 0);  // no entry shown: kept
    const auto annas = vcard->code;

    // A copy for a merge entry whose vCard would be empty: blank, not Anna's.
    {
        std::unique_ptr<Card> copy = card.clone();
        auto *copied = static_cast<TKImage *>(copy->findByName(vcard->name));
        EXPECT_EQ(RefreshBoundCodes(*copy, fields({{12, "not in a vCard"}}), CodeRefresh::Merge), 1);
        EXPECT_TRUE(copied->code->modules.isNull());
        EXPECT_TRUE(copied->code->payload.isEmpty());
        EXPECT_TRUE(copied->code->refused.isEmpty());
        EXPECT_EQ(vcard->code, annas);  // the card itself is untouched
    }

    // A contact whose vCard the small code cannot hold: blank on a merged copy, which is only
    // drawn (its picture is left), and blank on the designer's card too, its picture recorded
    // again, so that Anna's vCard never stands beside another name.
    ContactFieldTexts big = anna;
    for (int f = 2; f <= 11; ++f)
        big[size_t(f - 1)] = QString(40, QLatin1Char('k'));
    EXPECT_EQ(boundCodeFault(*vcard, big), QrFault::TooLong);
    std::unique_ptr<Card> copy = card.clone();
    auto *copied = static_cast<TKImage *>(copy->findByName(vcard->name));
    const Picture picture = copied->picture;
    EXPECT_EQ(RefreshBoundCodes(*copy, big, CodeRefresh::Merge), 1);
    EXPECT_TRUE(copied->code->modules.isNull());
    EXPECT_EQ(copied->code->refused, vCardPayload(big));
    EXPECT_TRUE(copied->picture == picture);

    EXPECT_EQ(RefreshBoundCodes(card, big), 1);
    EXPECT_TRUE(vcard->code->modules.isNull());
    EXPECT_EQ(vcard->code->refused, vCardPayload(big));
    EXPECT_FALSE(vcard->picture == picture);
    EXPECT_EQ(RefreshBoundCodes(card, big), 0);  // already blank: no change to announce
    EXPECT_EQ(RefreshBoundCodes(card, anna), 1);
    EXPECT_FALSE(vcard->code->modules.isNull());
}

TEST(BoundCodes, ACodeDrawsTheSameOnTheCardAndWhenItsModulesAreScaled)
{
    Card card(kCard90x50);
    QrSettings text;
    text.content = QrContent::Text;
    text.text = QStringLiteral("Zażółć gęślą jaźń");
    text.dark = rgbColor(0, 0, 128);
    TKImage *image = insertQrCode(card, QPoint(10, 10), 96, text, fixedPayload(text));
    ASSERT_FALSE(image->code->modules.isNull());
    const QrModules &modules = image->code->modules;
    // The card drawn at two scales: each time the element's box holds the light ground and the
    // symbol centred in it with its quiet zone, every module where the code has it, and nothing
    // of the code lies outside the box.
    for (const double dpi : {300.0, 600.0}) {
        SCOPED_TRACE(dpi);
        const double scale = dpi / 96;
        const QImage drawn = renderCard(card, scale);
        const QRect box(qRound(10 * scale), qRound(10 * scale), qRound(96 * scale), qRound(96 * scale));
        QRect ink;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb c = drawn.pixel(x, y);
                if (!box.contains(x, y)) {
                    ASSERT_EQ(c, qRgb(255, 255, 255)) << "outside the box at " << x << "," << y;
                    continue;
                }
                ASSERT_TRUE(c == qRgb(0, 0, 128) || c == qRgb(255, 255, 255)) << x << "," << y;
                if (c == qRgb(0, 0, 128))
                    ink |= QRect(x, y, 1, 1);
            }
        // The finder patterns put dark modules in three corners: the ink spans the symbol.
        const double module = double(ink.width()) / modules.width;
        EXPECT_NEAR(ink.height(), ink.width(), 1);
        EXPECT_NEAR(ink.left() - box.left(), box.right() - ink.right(), 1.5);
        EXPECT_NEAR(ink.top() - box.top(), box.bottom() - ink.bottom(), 1.5);
        EXPECT_GE(ink.left() - box.left(), kQrQuietZone * module - 1);
        int wrong = 0;
        for (int my = 0; my < modules.width; ++my)
            for (int mx = 0; mx < modules.width; ++mx) {
                const QPoint centre(int(ink.left() + (mx + 0.5) * module), int(ink.top() + (my + 0.5) * module));
                wrong += (drawn.pixel(centre) == qRgb(0, 0, 128)) != modules.at(mx, my);
            }
        EXPECT_EQ(wrong, 0);
    }
}
