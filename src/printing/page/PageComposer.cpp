#include "printing/page/PageComposer.h"

#include "designer/model/Card.h"
#include "designer/render/CardPainter.h"
#include "platform/core/Units.h"
#include "platform/metafile/EmfGenerator.h"
#include "printing/layout/SheetLayout.h"

#include <QHash>
#include <QPainter>

#include <set>

namespace tessaly {
namespace {
const QColor kMarkOutline(192, 192, 192);  // clSilver
const QColor kMarkFill(0, 0, 0);

// The card as it goes on paper: a copy whose texts carry one trailing space (their boxes
// measured again for it). Everything else is drawn exactly as the canvas draws it, pictures
// included (a proportional one keeps its ratio, a PNG its transparency).
struct PrintCard {
    std::unique_ptr<Card> card;

    explicit PrintCard(const Card &live) : card(live.clone())
    {
        for (Element *e : card->stacking()) {
            if (e->visible && e->kind() == ElementKind::Label) {
                auto *label = static_cast<TKLabel *>(e);
                // The box grows by the space; the anchor a bound text was laid out from stays.
                TKLabel::Anchor &a = label->anchor;
                const bool anchored = a.set && a.laid == label->rect() && a.alignment == label->alignment;
                label->setCaption(label->caption() + QLatin1Char(' '));
                if (anchored)
                    a.laid = label->rect();
            }
        }
    }
};

void drawCell(QPainter &p, const PrintCard &print, QPoint cell, bool cornerMarks)
{
    const Card &card = *print.card;
    if (cornerMarks)
        drawCutMarks(p, cell, card.size());
    // Nothing of a card draws on its neighbours: a text wider than the card is cut at its
    // edge, as the canvas cuts it.
    p.save();
    p.setClipRect(QRect(cell, card.size()), Qt::IntersectClip);
    for (const Element *e : card.stacking())
        if (e->visible)
            drawElement(p, *e, e->rect().translated(cell), card.size());
    p.restore();
}
}  // namespace

QPoint cellOrigin(const SheetLayout &layout, int column, int row)
{
    return QPoint(column * (layout.cardWidth + layout.columnGap) + layout.leftMargin,
                  layout.topMargin + row * (layout.cardHeight + layout.rowGap));
}

QList<QRect> cutMarkRects(QPoint cell, QSize card)
{
    const int x = cell.x(), y = cell.y(), w = card.width(), h = card.height();
    auto ltrb = [](int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); };
    return {
        ltrb(x - 1, y - 1, x + 3, y),         ltrb(x - 1, y - 1, x, y + 3),                  // top left
        ltrb(x + w - 3, y - 1, x + w + 1, y), ltrb(x + w, y, x + w + 1, y + 3),              // top right
        ltrb(x - 1, y + h, x + 3, y + h + 1), ltrb(x - 1, y + h - 3, x, y + h + 1),          // bottom left
        ltrb(x + w - 3, y + h, x + w + 1, y + h + 1), ltrb(x + w, y + h - 3, x + w + 1, y + h + 1),  // bottom right
    };
}

void drawCutMarks(QPainter &p, QPoint cell, QSize card)
{
    // Filled, not stroked: QPainter's outlined rectangle would be one unit larger and its pen
    // centred on the edge.
    for (const QRect &r : cutMarkRects(cell, card)) {
        p.fillRect(r, kMarkOutline);
        const QRect inner = r.adjusted(1, 1, -1, -1);
        if (!inner.isEmpty())
            p.fillRect(inner, kMarkFill);
    }
}

QList<QRectF> marginMarkRects(const SheetLayout &layout, QSize card)
{
    if (layout.columns <= 0 || layout.rows <= 0)
        return {};
    // Every edge of every card is a cut; cards that touch share theirs.
    std::set<int> xs, ys;
    for (int c = 0; c < layout.columns; ++c) {
        const int x = cellOrigin(layout, c, 0).x();
        xs.insert({x, x + card.width()});
    }
    for (int r = 0; r < layout.rows; ++r) {
        const int y = cellOrigin(layout, 0, r).y();
        ys.insert({y, y + card.height()});
    }
    const double left = *xs.begin(), right = *xs.rbegin(), top = *ys.begin(), bottom = *ys.rbegin();
    const double unitsPerMm = units::S / 25.4;
    const double length = kMarginMarkMm * unitsPerMm, gap = kMarginMarkGapMm * unitsPerMm;
    const double half = kMarginMarkWidth / 2;
    QList<QRectF> out;
    for (int x : xs) {
        out.append(QRectF(x - half, top - gap - length, kMarginMarkWidth, length));
        out.append(QRectF(x - half, bottom + gap, kMarginMarkWidth, length));
    }
    for (int y : ys) {
        out.append(QRectF(left - gap - length, y - half, length, kMarginMarkWidth));
        out.append(QRectF(right + gap, y - half, length, kMarginMarkWidth));
    }
    return out;
}

void drawMarginMarks(QPainter &p, const SheetLayout &layout, QSize card)
{
    for (const QRectF &r : marginMarkRects(layout, card))
        p.fillRect(r, kMarkFill);
}

int cellCount(const SheetLayout &layout)
{
    return layout.columns > 0 && layout.rows > 0 ? layout.columns * layout.rows : 0;
}

void drawPage(QPainter &p, const Card &card, const SheetLayout &layout, PageMarks marks)
{
    CellPrinter().drawPage(p, layout, marks, [&card](int) { return &card; });
}

struct CellPrinter::Impl {
    QHash<const Card *, std::shared_ptr<const PrintCard>> cards;
};

CellPrinter::CellPrinter() : impl_(std::make_unique<Impl>()) {}
CellPrinter::~CellPrinter() = default;

void CellPrinter::drawPage(QPainter &p, const SheetLayout &layout, PageMarks marks,
                           const std::function<const Card *(int cell)> &cardForCell)
{
    // Cards are known by their address only within one page.
    impl_->cards.clear();
    p.save();
    if (marks.margin) {
        // The sheet's lines go first, so that no card can be drawn under one of them.
        for (int cell = 0, cells = cellCount(layout); cell < cells; ++cell)
            if (const Card *card = cardForCell(cell)) {
                drawMarginMarks(p, layout, card->size());
                break;
            }
    }
    int cell = 0;
    for (int c = 0; c < layout.columns; ++c)
        for (int r = 0; r < layout.rows; ++r, ++cell) {
            const Card *card = cardForCell(cell);
            if (!card)
                continue;
            // One prepared copy per card on the page: a card repeated over the sheet is
            // prepared once.
            auto &print = impl_->cards[card];
            if (!print)
                print = std::make_shared<const PrintCard>(*card);
            drawCell(p, *print, cellOrigin(layout, c, r), marks.corners);
        }
    impl_->cards.clear();
    p.restore();
}

QTransform pageToDevice(int dpiX, int dpiY, QPoint physicalOffset)
{
    return QTransform::fromScale(double(dpiX) / units::S, double(dpiY) / units::S)
        * QTransform::fromTranslate(-physicalOffset.x(), -physicalOffset.y());
}

PageRecorder::PageRecorder(const Paper &paper) : device_(std::make_unique<EmfGenerator>())
{
    if (paper.size.isEmpty())
        return;
    device_->setSize(paper.size);
    device_->setResolution(units::S);
    device_->setFrame(QRect(QPoint(0, 0), paper.sizeInHundredthsMm()));
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(device_.get()))
        painter_.reset();
}

PageRecorder::~PageRecorder()
{
    if (painter_ && painter_->isActive())
        painter_->end();
}

QPainter *PageRecorder::painter() const { return painter_.get(); }

QByteArray PageRecorder::finish()
{
    if (!painter_)
        return {};
    if (painter_->isActive())
        painter_->end();
    return device_->data();
}

QByteArray composePage(const Card &card, const SheetLayout &layout, PageMarks marks, const Paper &paper)
{
    PageRecorder recorder(paper);
    if (QPainter *p = recorder.painter())
        drawPage(*p, card, layout, marks);
    return recorder.finish();
}
}  // namespace tessaly
