// Nothing of a card draws outside it: a name far wider than the card, on a ten-up sheet, on
// every page output, and on the print-shop PDF within its bleed.
#include "PrintCheck.h"
#include "designer/model/Card.h"
#include "printing/layout/SheetLayout.h"
#include "printing/output/PageExport.h"
#include "printing/output/PdfExport.h"
#include "printing/output/ShopPdf.h"
#include "printing/page/PageComposer.h"
#include "support/TempDir.h"

#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <emf2svg.h>

using namespace tessaly;

namespace {
constexpr int kDpi = 100;
const QString kName = QStringLiteral("Aleksandra Magdalena Wielkopolska-Żółtowska-Przybyszewska de Fernández");

std::unique_ptr<Card> longNameCard(const QString &name = kName)
{
    auto card = std::make_unique<Card>(kCard90x50);
    TKLabel *text = card->insertText(QPoint(20, 40));
    CardFont font = text->font();
    font.setSize(16);
    font.color = clBlack;
    text->setFont(font);
    text->setCaption(name);
    text->left = 20;  // the name runs from here past the card's right edge
    return card;
}

SheetLayout tenUp()
{
    // Two columns of five, cards edge to edge, as on perforated stock.
    return toPixels(SheetLayout{QStringLiteral("ten"), 9000, 5080, 5, 2, 2150, 1500, 0, 0, QStringLiteral("A4"),
                                QStringLiteral("0"), {}, {}});
}

const Paper kA4{PaperType::A4, Orientation::Portrait, Paper::sizeFor(PaperType::A4, Orientation::Portrait)};

// Dark pixels of a sheet picture at kDpi anywhere but where a cell's own name may lie: from
// the text's left edge to its card's right edge, in the text's rows.
int darkOutsideOwnCards(const QImage &sheet, const Card &card, const SheetLayout &layout, QPoint *first)
{
    const Element &text = *card.elementAt(0);
    QRegion allowed;
    const double s = kDpi / 96.0;
    for (int c = 0; c < layout.columns; ++c)
        for (int r = 0; r < layout.rows; ++r) {
            const QPoint o = cellOrigin(layout, c, r);
            const QRectF units(o.x() + text.left - 2, o.y() + text.top - 2, card.width() - text.left + 2, text.height + 4);
            // A device pixel the card covers in part is the card's.
            allowed += QRectF(units.topLeft() * s, units.size() * s).toAlignedRect();
        }
    int dark = 0;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            if (qGray(sheet.pixel(x, y)) < 128 && !allowed.contains(QPoint(x, y)) && dark++ == 0)
                *first = QPoint(x, y);
    return dark;
}

// The stored page as another EMF reader sees it: its SVG, whose own scale follows the page's
// bounds.
QString svgOfPage(const QByteArray &page)
{
    generatorOptions opts{};
    opts.nameSpace = const_cast<char *>("");
    opts.svgDelimiter = true;
    opts.imgWidth = 827;
    char *out = nullptr;
    size_t outLen = 0;
    if (emf2svg(const_cast<char *>(page.data()), size_t(page.size()), &out, &outLen, &opts) == 0 || !out)
        return {};
    const QString svg = QString::fromUtf8(out, qsizetype(outLen));
    free(out);
    return svg;
}
}  // namespace

TEST(CardBounds, ALongNameStaysInsideItsCardOnEveryPageOutput)
{
    ASSERT_TRUE(printcheck::havePoppler());
    ASSERT_EQ(kName.size(), 70);
    const auto card = longNameCard();
    ASSERT_GT(card->elementAt(0)->width, 2 * card->width()) << "the name must reach across the next card";
    const SheetLayout layout = tenUp();
    ASSERT_EQ(cellCount(layout), 10);
    const QByteArray page = composePage(*card, layout, PageMarks(false), kA4);
    TempDir dir;

    exportPage(page, card->width(), dir.file(QStringLiteral("sheet.bmp")), kDpi);
    writePdf({page}, kA4, dir.file(QStringLiteral("sheet.pdf")));
    // The printer gets the page drawn straight onto its own painter.
    QImage printer(kA4.size * kDpi / 96, QImage::Format_RGB32);
    printer.fill(Qt::white);
    {
        QPainter p(&printer);
        p.setTransform(pageToDevice(kDpi, kDpi, QPoint()));
        drawPage(p, *card, layout, PageMarks(false));
    }
    const struct {
        const char *output;
        QImage sheet;
    } outputs[] = {
        {"sheet picture", QImage(dir.file(QStringLiteral("sheet.bmp"))).convertToFormat(QImage::Format_RGB32)},
        {"preview", printcheck::renderStoredPage(page, kA4.size, kDpi)},
        {"PDF", printcheck::renderPdf(dir.file(QStringLiteral("sheet.pdf")), kDpi)},
        {"printer", printer},
    };
    for (const auto &o : outputs) {
        SCOPED_TRACE(o.output);
        ASSERT_FALSE(o.sheet.isNull());
        // The names are there...
        const QPoint cell = cellOrigin(layout, 1, 2) * kDpi / 96;
        EXPECT_FALSE(printcheck::inkBox(o.sheet, QRect(cell, card->size() * kDpi / 96)).isNull());
        // ...and none reaches into the next card or the sheet's margin.
        QPoint first;
        EXPECT_EQ(darkOutsideOwnCards(o.sheet, *card, layout, &first), 0) << "the first at " << first.x() << "," << first.y();
    }
}

// The clip is in the stored page itself: another EMF reader clips every name to its card.
TEST(CardBounds, AnotherEmfReaderClipsEveryNameToItsCard)
{
    const auto card = longNameCard();
    const QString svg = svgOfPage(composePage(*card, tenUp(), PageMarks(false), kA4));
    ASSERT_FALSE(svg.isEmpty());
    static const QRegularExpression clipDef(QStringLiteral(
        "<clipPath id=\"([^\"]+)\"><path d=\"M ([\\d.]+),([\\d.]+) L ([\\d.]+),[\\d.]+ L [\\d.]+,([\\d.]+) L"));
    QHash<QString, QRectF> clips;
    for (auto it = clipDef.globalMatch(svg); it.hasNext();) {
        const auto m = it.next();
        clips.insert(m.captured(1), QRectF(QPointF(m.captured(2).toDouble(), m.captured(3).toDouble()),
                                           QPointF(m.captured(4).toDouble(), m.captured(5).toDouble())));
    }
    static const QRegularExpression text(QStringLiteral("<text\\s+clip-path=\"url\\(#([^)]+)\\)\"[^>]*><!\\[CDATA\\[([^\\]]*)"));
    QSet<QString> cells;
    for (auto it = text.globalMatch(svg); it.hasNext();) {
        const auto m = it.next();
        EXPECT_EQ(m.captured(2).trimmed(), kName);
        ASSERT_TRUE(clips.contains(m.captured(1)));
        const QRectF clip = clips.value(m.captured(1));
        // The card's own shape, one for each cell.
        EXPECT_NEAR(clip.width() / clip.height(), double(card->width()) / card->height(), 0.01);
        cells.insert(QStringLiteral("%1,%2").arg(qRound(clip.left())).arg(qRound(clip.top())));
    }
    EXPECT_EQ(cells.size(), 10) << svg.left(2000).toStdString();
}

TEST(CardBounds, OnThePrintShopPdfALongNameStaysWithinTheBleed)
{
    ASSERT_TRUE(printcheck::havePoppler());
    const auto longCard = longNameCard();
    const auto shortCard = longNameCard(QStringLiteral("Jan"));
    TempDir dir;
    ShopPdfOptions options;
    options.marks = true;
    options.bleedMm = 3;
    options.date = QDate(2026, 1, 1);
    writeShopPdf({ShopCard{longCard.get(), nullptr}}, options, dir.file(QStringLiteral("long.pdf")));
    writeShopPdf({ShopCard{shortCard.get(), nullptr}}, options, dir.file(QStringLiteral("short.pdf")));
    const QImage a = printcheck::renderPdf(dir.file(QStringLiteral("long.pdf")), kDpi);
    const QImage b = printcheck::renderPdf(dir.file(QStringLiteral("short.pdf")), kDpi);
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.size(), b.size());
    const ShopPageGeometry g = shopPageGeometry(longCard->size(), options.bleedMm, options.marks);
    const double s = kDpi / 72.0;
    const QRect bleed = QRectF(g.bleed.topLeft() * s, g.bleed.size() * s).toAlignedRect().adjusted(-1, -1, 1, 1);
    // The marks and the slug are the same on both; the long name adds nothing outside the bleed.
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!bleed.contains(x, y) && std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64)
                ++differ;
    EXPECT_EQ(differ, 0);
    EXPECT_FALSE(printcheck::inkBox(a, bleed).isNull());
}
