// Drawing a busy card into a 300-dpi export image, against filling the same image.
#include "designer/render/CardPainter.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>

using namespace tessaly;

namespace {

// Grows each card dimension by 300/96 = 3.125, so a side of 96 becomes 300 in the export image.
constexpr qreal kScale = 300.0 / 96;

// Bit flags that busyCard tests with &. All is the three bits together, and 0 gives a card with
// none of them.
enum Parts { Background = 1, Texts = 2, Shapes = 4, All = 7 };

// Encodes a generated pattern as JPEG at quality 90 into memory, so the card gets a real
// compressed background without reading any file.
QByteArray backgroundJpeg()
{
    // About two megapixels with detail, so decoding and scaling do real work.
    QImage img(1732, 1155, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            row[x] = qRgb((x * 7) & 255, (y * 5) & 255, ((x ^ y) * 3) & 255);
    }
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG", 90);
    return bytes;
}

std::unique_ptr<Card> busyCard(int parts)
{
    auto card = std::make_unique<Card>(kCard90x50);
    if (parts & Background) {
        // A function-local static, so the JPEG is encoded once, for the first card that asks for a
        // background, and shared by later cards.
        static const QByteArray jpeg = backgroundJpeg();
        card->insertBackground(Picture::fromFileBytes(jpeg));
    }
    for (int i = 0; i < 20; ++i) {
        if (parts & Shapes) {
            // Twenty shapes on a five-by-four grid, 66 apart across and 46 down; i = 7 lands at
            // (132, 46). Type and fill direction cycle by modulo, so each value stays in range.
            TKShape *s = card->insertShape(QPoint((i % 5) * 66, (i / 5) * 46));
            s->shape = TjvShapeType((i * 7) % kShapeTypeCount);
            s->gradient = true;
            s->fillDirection = TjvFillDirection(i % kFillDirectionCount);
            s->setBrushColor(rgbColor(200, 30 + i * 10, 40));
            s->gradientColor = rgbColor(20, 40, 200);
        }
        if (parts & Texts) {
            // Twenty texts in four columns and five rows. Sizes run from 8 to 15 points, odd i are
            // bold, and every third (i = 0, 3, 6, ...) is outlined; all have a shadow.
            TKLabel *t = card->insertText(QPoint((i % 4) * 80 + 4, (i / 4) * 36 + 4));
            CardFont f = t->font();
            f.setSize(8 + i % 8);
            f.setStyle(fsBold, i % 2);
            t->setFont(f);
            t->setCaption(QStringLiteral("Jan Kowalski %1").arg(i));
            t->shadowDirection = drDownRight;
            t->shadowSize = 1;
            t->shadowDepth = 2;
            t->outline = i % 3 == 0;
        }
    }
    return card;
}

QImage exportImage(const Card &card)
{
    // Each side is rounded to the nearest whole pixel after scaling.
    const QSize size(int(std::lround(card.width() * kScale)), int(std::lround(card.height() * kScale)));
    return QImage(size, QImage::Format_RGB32);
}

void BM_FillExportImage(benchmark::State &state)
{
    // The empty card serves only for its size: filling the same export image is the floor under
    // drawing a card into it.
    const auto card = busyCard(0);
    QImage img = exportImage(*card);
    for (auto _ : state) {
        // The painter is opened and ended inside each iteration, so all painting completes within
        // the timed part.
        QPainter p(&img);
        p.fillRect(img.rect(), Qt::white);
        p.end();
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_FillExportImage)->Unit(benchmark::kMillisecond);

void BM_DrawCard300dpi(benchmark::State &state)
{
    // state.range(0) is one of the Parts values registered below, so the cost of each part can be
    // set against All.
    const auto card = busyCard(int(state.range(0)));
    QImage img = exportImage(*card);
    for (auto _ : state) {
        QPainter p(&img);
        drawCard(p, *card, QRectF(img.rect()));
        p.end();
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_DrawCard300dpi)
    ->Arg(All)
    ->Arg(Background)
    ->Arg(Texts)
    ->Arg(Shapes)
    ->ArgName("parts(7=all,1=background,2=texts,4=shapes)")
    ->Unit(benchmark::kMillisecond);

void BM_DrawCardScreen(benchmark::State &state)
{
    const auto card = busyCard(All);
    // The same full card at its own unscaled size, to compare with the 300-dpi run.
    QImage img(card->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&img);
        drawCard(p, *card, QRectF(img.rect()));
        p.end();
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_DrawCardScreen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    // Defaults to the offscreen platform so no display is needed, but keeps a platform already
    // chosen in the environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Runs after the application object exists and before any benchmark, outside every timed loop.
    ensureCardFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
