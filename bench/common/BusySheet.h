#pragma once
// The sheet the page benchmarks share: a busy card on a ten-up A4 stock.
#include "designer/model/Card.h"
#include "printing/layout/SheetLayout.h"
#include "printing/page/Paper.h"

#include <QFile>

#include <memory>

namespace tessaly::bench {
// A file of the shipped assets.
inline QByteArray asset(const char *name)
{
    QFile f(QStringLiteral(TESSALY_SOURCE_DIR "/assets/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A card with a background, a photo, a drawing, six shapes and six texts, one with a shadow.
inline std::unique_ptr<Card> busyCard()
{
    auto card = std::make_unique<Card>(kCard90x50);
    // A shipped background, a photo and a drawing from the clip art.
    card->insertBackground(Picture::fromFileBytes(asset("backgrounds/fale.jpg")));
    card->insertPicture(Picture::fromFileBytes(asset("clipart/globus.jpg")), QPoint(8, 100))->setRect(QRect(8, 100, 80, 80));
    card->insertPicture(Picture::fromFileBytes(asset("clipart/telefon.emf")), QPoint(280, 140))->setRect(QRect(280, 140, 40, 40));
    for (int i = 0; i < 6; ++i) {
        TKShape *s = card->insertShape(QPoint(10 + (i % 3) * 110, 10 + (i / 3) * 90));
        s->shape = TjvShapeType((i * 7) % kShapeTypeCount);
        s->gradient = i % 2 == 0;
        s->fillDirection = TjvFillDirection(i % kFillDirectionCount);
        s->setBrushColor(rgbColor(200, 30 + i * 30, 40));
        s->gradientColor = rgbColor(20, 40, 200);
    }
    const char *lines[] = {"Jan Kowalski", "Dyrektor handlowy", "tel. 601 234 567", "jan.kowalski@firma.pl",
                           "ul. Długa 15, 00-001 Warszawa", "www.firma.pl"};
    for (int i = 0; i < 6; ++i) {
        TKLabel *t = card->insertText(QPoint(120, 12 + i * 28));
        CardFont f = t->font();
        f.setSize(i == 0 ? 14 : 9);
        f.setStyle(fsBold, i == 0);
        t->setFont(f);
        t->transparent = true;
        t->setCaption(QString::fromUtf8(lines[i]));
        if (i == 0) {
            t->shadowDirection = drDownRight;
            t->shadowStyle = ssCustom;
            t->shadowSize = 1;
            t->shadowDepth = 2;
        }
    }
    return card;
}

// A4 portrait, two columns of five 90 x 50 mm cards.
inline SheetLayout tenUp()
{
    return toPixels(SheetLayout{QStringLiteral("ten"), 9000, 5080, 5, 2, 2150, 1500, 0, 0, QStringLiteral("A4"),
                                QStringLiteral("0"), {}, {}});
}

// The paper of that stock.
inline Paper a4Portrait() { return Paper{PaperType::A4, Orientation::Portrait, Paper::sizeFor(PaperType::A4, Orientation::Portrait)}; }
// A text bound to contact field `field`, set as the field binding sets it.
inline TKLabel *boundText(Card &card, QPoint at, int field, int points, bool bold = false)
{
    TKLabel *t = card.insertText(at);
    CardFont f = t->font();
    f.name = QStringLiteral("DejaVu Sans");
    f.setSize(points);
    f.setStyle(fsBold, bold);
    t->setFont(f);
    t->transparent = true;
    t->setCaption(QStringLiteral("pole"));
    t->highlightDepth = field;
    t->showHint = true;
    t->parentShowHint = false;  // as "Dane z tabeli" sets it, so the template keeps it
    return t;
}

}  // namespace tessaly::bench
