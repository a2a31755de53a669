#include "printing/page/PageComposer.h"

#include "designer/model/Card.h"
#include "designer/render/CardPainter.h"
#include "platform/core/Units.h"
#include "platform/metafile/EmfGenerator.h"
#include "platform/metafile/GdiConstants.h"
#include "printing/layout/SheetLayout.h"

#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <set>

namespace tessaly {
namespace {
const QColor kMarkOutline(192, 192, 192);  // clSilver
const QColor kMarkFill(0, 0, 0);

// Pictures made opaque for a printer are drawn at least this fine.
constexpr double kFlattenDpi = 300;
constexpr double kFlattenMaxDpi = 1200;

// Whether a picture has pixels that are neither opaque nor fully clear. A picture of clear and
// opaque pixels only goes to a printer as a picture with a stencil mask, which PostScript
// printers take as it is.
bool partlySeeThrough(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (const int a = qAlpha(line[x]); a != 0 && a != 255)
                return true;
    }
    return false;
}

// Whether an enhanced metafile blends anything: an alpha-blend record with see-through pixels
// or a constant alpha below opaque (how recorded logos keep their soft parts).
bool metafileBlends(const QByteArray &bytes)
{
    const auto u32 = [&bytes](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    qsizetype at = 0;
    if (bytes.size() < 48 || u32(0) != gdi::EMR_HEADER || bytes.mid(40, 4) != " EMF")
        return false;
    while (at + 8 <= bytes.size()) {
        const quint32 type = u32(at), size = u32(at + 4);
        if (size < 8 || size % 4 != 0 || size > quint32(bytes.size() - at))
            return false;
        // The blend function's constant alpha and alpha format follow the record's bounds and
        // its destination.
        if (type == gdi::EMR_ALPHABLEND && size >= 44) {
            const uchar constantAlpha = uchar(bytes[at + 42]), alphaFormat = uchar(bytes[at + 43]);
            if (constantAlpha != 255 || alphaFormat != 0)
                return true;
        }
        if (type == gdi::EMR_EOF)
            break;
        at += size;
    }
    return false;
}

bool seeThrough(const Picture &picture)
{
    return picture.isMetafile() ? metafileBlends(picture.bytes()) : partlySeeThrough(picture.image());
}

// The card as it goes on paper: a copy whose texts carry one trailing space (their boxes
// measured again for it). Everything else is drawn exactly as the canvas draws it, pictures
// included (a proportional one keeps its ratio, a PNG its transparency).
//
// For a printer, a partly see-through picture becomes an opaque picture of what the card shows
// in its box: the picture over everything beneath it. A page with any transparency reaches a
// PostScript printer as one bitmap of the whole page (its print filter cannot blend), texts
// included; without it the page stays vector. What lies under such a picture, inside its box,
// is printed as part of that picture's pixels.
struct PrintCard {
    std::unique_ptr<Card> card;

    PrintCard(const Card &live, bool forPrinter) : card(live.clone())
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
        if (forPrinter)
            flattenSeeThroughPictures();
    }

private:
    void flattenSeeThroughPictures()
    {
        const auto elements = card->stacking();
        // The drawings made opaque, put in place only when all are made: each is made from
        // the card as it was.
        QList<std::pair<TKImage *, std::pair<QRect, QImage>>> flat;
        for (size_t i = 0; i < size_t(elements.size()); ++i) {
            Element *e = elements[i];
            if (!e->visible || (e->kind() != ElementKind::Image && e->kind() != ElementKind::Background))
                continue;
            auto *image = static_cast<TKImage *>(e);
            if (image->code || image->picture.isNull() || !image->picture.isDecoded() || image->width <= 0
                || image->height <= 0 || !seeThrough(image->picture))
                continue;
            const QRect dest = pictureDestRect(image->picture.size(), QSize(image->width, image->height), image->stretch,
                                               image->proportional, image->center);
            const QRect box = dest.translated(image->left, image->top).intersected(image->rect()).intersected(
                QRect(QPoint(0, 0), card->size()));
            if (box.isEmpty())
                continue;
            // As fine as the printer's usual resolution, or the picture's own when finer; a
            // drawing's edges and letters at twice that.
            const double own = image->picture.isMetafile() ? 2 * kFlattenDpi / units::S
                                                            : double(image->picture.size().width()) / std::max(1, dest.width());
            const double scale = std::clamp(own, kFlattenDpi / units::S, kFlattenMaxDpi / units::S);
            QImage pixels(int(std::ceil(box.width() * scale)), int(std::ceil(box.height() * scale)), QImage::Format_RGB32);
            if (pixels.isNull())
                continue;
            pixels.fill(Qt::white);  // the paper
            {
                QPainter p(&pixels);
                p.setRenderHint(QPainter::Antialiasing, true);
                p.setRenderHint(QPainter::TextAntialiasing, true);
                p.scale(double(pixels.width()) / box.width(), double(pixels.height()) / box.height());
                p.translate(-box.topLeft());
                p.setClipRect(box);
                for (size_t j = 0; j <= i; ++j)
                    if (elements[j]->visible)
                        drawElement(p, *elements[j], elements[j]->rect());
            }
            flat.append({image, {box, pixels}});
        }
        for (auto &[image, drawn] : flat) {
            image->picture = Picture::fromImage(drawn.second);
            image->setRect(drawn.first);
            image->stretch = true;
            image->proportional = false;
            image->center = false;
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
    const bool forPrinter = p.device() && p.device()->devType() == QInternal::Printer;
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
                print = std::make_shared<const PrintCard>(*card, forPrinter);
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
