#include "printing/output/ShopPdf.h"

#include "contacts/binding/CodeBinding.h"
#include "contacts/binding/FieldBinding.h"
#include "designer/model/Card.h"
#include "designer/qrcode/QrPrefetch.h"
#include "designer/render/CardPainter.h"
#include "designer/render/ShapeOutline.h"
#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "platform/core/UiTexts.h"
#include "platform/core/Units.h"
#include "platform/metafile/EmfGenerator.h"
#include "platform/metafile/MetafileRenderer.h"
#include "printing/merge/CellFill.h"
#include "printing/merge/MergeEntries.h"
#include "printing/output/CmykConversion.h"
#include "printing/output/PdfPageBoxes.h"
#include "printing/page/PrintTexts.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <climits>
#include <cmath>

namespace tessaly {
namespace {
constexpr int kWriteFault = 29;
constexpr double kPointsPerMm = 72.0 / 25.4;
// Crop marks: at least this far from the trim, always a little past the bleed, this long.
constexpr double kMarkMinOffsetMm = 3.0;
constexpr double kMarkGapMm = 1.0;
constexpr double kMarkLengthMm = 5.0;
constexpr double kMarkWidthPt = 0.25;
constexpr double kSlugFontPt = 6.0;

// The part of a picture element's box its picture covers, on the card.
QRectF visiblePicture(const TKImage &image)
{
    if (image.picture.isNull() || !image.picture.isDecoded() || image.width <= 0 || image.height <= 0)
        return {};
    const QRect dest = pictureDestRect(image.picture.size(), QSize(image.width, image.height), image.stretch,
                                       image.proportional, image.center);
    return QRectF(dest.translated(image.left, image.top)).intersected(QRectF(image.rect()));
}

// The bleed around the card, split in eight: sides and corners, each with the direction it
// lies in (-1, 0, 1 horizontally and vertically).
struct BleedPart {
    int dx, dy;
    QRectF area;
};
QList<BleedPart> bleedParts(const QRectF &card, const QRectF &bleed)
{
    QList<BleedPart> parts;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0)
                continue;
            const double x0 = dx < 0 ? bleed.left() : dx > 0 ? card.right() : card.left();
            const double x1 = dx < 0 ? card.left() : dx > 0 ? bleed.right() : card.right();
            const double y0 = dy < 0 ? bleed.top() : dy > 0 ? card.bottom() : card.top();
            const double y1 = dy < 0 ? card.top() : dy > 0 ? bleed.bottom() : card.bottom();
            if (x1 > x0 && y1 > y0)
                parts.append({dx, dy, QRectF(QPointF(x0, y0), QPointF(x1, y1))});
        }
    return parts;
}

// How far (card units) a mirrored copy reaches over the card's edge. Two pieces clipped at the
// same line each cover only part of the pixels on it, and the paper shows through between them
// as a hairline; a mirror that reaches a little under the card's own drawing leaves no seam.
constexpr double kMirrorOverlap = 1.0;

// A picture that reaches an edge continues as its own mirror image there: its pixels next to
// the edge repeat outward. The same picture is drawn again under a reflection, so the PDF
// holds it once at its own resolution. It is drawn before the picture itself, which covers
// the overlap.
void mirrorPicture(QPainter &p, const TKImage &image, const QRectF &card, const QRectF &bleed)
{
    const QRectF v = visiblePicture(image);
    if (v.isEmpty())
        return;
    const bool left = v.left() <= card.left(), right = v.right() >= card.right();
    const bool top = v.top() <= card.top(), bottom = v.bottom() >= card.bottom();
    for (const BleedPart &part : bleedParts(card, bleed)) {
        if ((part.dx < 0 && !left) || (part.dx > 0 && !right) || (part.dy < 0 && !top) || (part.dy > 0 && !bottom))
            continue;
        // Mirrored about a line half the overlap inside the edge, so the copy reaches under it.
        const double half = kMirrorOverlap / 2;
        const double ax = part.dx < 0 ? card.left() + half : card.right() - half;
        const double ay = part.dy < 0 ? card.top() + half : card.bottom() - half;
        const QTransform mirror(part.dx ? -1 : 1, 0, 0, part.dy ? -1 : 1, part.dx ? 2 * ax : 0, part.dy ? 2 * ay : 0);
        const QRectF area = part.area.adjusted(part.dx > 0 ? -kMirrorOverlap : 0, part.dy > 0 ? -kMirrorOverlap : 0,
                                               part.dx < 0 ? kMirrorOverlap : 0, part.dy < 0 ? kMirrorOverlap : 0);
        p.save();
        p.setClipRect(area, Qt::IntersectClip);
        p.setWorldTransform(mirror, true);
        drawElement(p, image, QRectF(image.rect()));
        p.restore();
    }
}

// A shape whose box reaches an edge continues past it: it is drawn again with its box grown
// over the bleed on those sides, outside the card only. The kinds drawn as a square in their
// box grow as the plain kind on that square, so the grown copy keeps their size and place.
void extendShape(QPainter &p, const TKShape &shape, const QRectF &card, const QRectF &bleed)
{
    QRectF box(shape.rect());
    TjvShapeType kind = shape.shape;
    if (kind == jstSquare || kind == jstRoundSquare || kind == jstCircle) {
        const int pen = shape.penStyle == psClear ? 0 : std::max(0, shape.penWidth);
        const double inset = pen > 0 ? pen / 2.0 : 0;
        box = shapeDrawingBox(kind, box, pen).adjusted(-inset, -inset, inset, inset);
        kind = kind == jstSquare ? jstRectangle : kind == jstRoundSquare ? jstRoundRect : jstEllipse;
    }
    const bool left = box.left() <= card.left(), right = box.right() >= card.right();
    const bool top = box.top() <= card.top(), bottom = box.bottom() >= card.bottom();
    if (!left && !right && !top && !bottom)
        return;
    QRectF grown = box;
    if (left)
        grown.setLeft(std::min(box.left(), std::floor(bleed.left()) - 1));
    if (right)
        grown.setRight(std::max(box.right(), std::ceil(bleed.right()) + 1));
    if (top)
        grown.setTop(std::min(box.top(), std::floor(bleed.top()) - 1));
    if (bottom)
        grown.setBottom(std::max(box.bottom(), std::ceil(bleed.bottom()) + 1));
    const QRect whole = grown.toAlignedRect();
    std::unique_ptr<Element> copy = shape.clone();
    auto &grownShape = static_cast<TKShape &>(*copy);
    grownShape.shape = kind;
    grownShape.setRect(whole);
    QPainterPath outside;
    outside.setFillRule(Qt::OddEvenFill);
    outside.addRect(bleed);
    outside.addRect(card);
    p.save();
    p.setClipPath(outside, Qt::IntersectClip);
    drawShape(p, grownShape, QRectF(whole));
    p.restore();
}

// A text goes onto the page the way it goes onto every sheet: recorded as a picture of the
// card at screen resolution and played back, so each glyph keeps the place the screen's
// metrics gave it (a PDF lays text out again with the font's own metrics, which runs wider or
// narrower than the card shows). It stays text, with its font embedded.
void drawTextAsOnCard(QPainter &p, const TKLabel &label, QSize canvas)
{
    EmfGenerator recording;
    recording.setSize(canvas);
    recording.setResolution(units::S);
    recording.setFrame(QRect(0, 0, units::toHundredthsMm(canvas.width()), units::toHundredthsMm(canvas.height())));
    QPainter recorder;
    MetafileRenderer player;
    if (recorder.begin(&recording)) {
        drawElement(recorder, label, QRectF(label.rect()), canvas);
        recorder.end();
        if (player.load(recording.data())) {
            player.render(&p, QRectF(QPointF(0, 0), QSizeF(canvas)));
            return;
        }
    }
    drawElement(p, label, QRectF(label.rect()), canvas);
}

void drawCropMarks(QPainter &p, const ShopPageGeometry &g)
{
    p.save();
    QPen pen(Qt::black, kMarkWidthPt);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    const QRectF &t = g.trim;
    const double o = g.markOffset, n = g.markLength;
    for (const double x : {t.left(), t.right()}) {
        p.drawLine(QPointF(x, t.top() - o), QPointF(x, t.top() - o - n));
        p.drawLine(QPointF(x, t.bottom() + o), QPointF(x, t.bottom() + o + n));
    }
    for (const double y : {t.top(), t.bottom()}) {
        p.drawLine(QPointF(t.left() - o, y), QPointF(t.left() - o - n, y));
        p.drawLine(QPointF(t.right() + o, y), QPointF(t.right() + o + n, y));
    }
    p.restore();
}

// One line under the card, between the crop marks.
void drawSlug(QPainter &p, const ShopPageGeometry &g, const QString &text)
{
    if (text.isEmpty())
        return;
    p.save();
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(int(kSlugFontPt));
    p.setFont(font);
    p.setPen(Qt::black);
    const double margin = 2 * kPointsPerMm;
    const QRectF band(g.trim.left() + margin, g.trim.bottom() + g.markOffset, g.trim.width() - 2 * margin, g.markLength);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideMiddle, band.width());
    p.drawText(band, Qt::AlignCenter | Qt::TextSingleLine, shown);
    p.restore();
}

QString sideName(bool back) { return uiText(back ? UiText::ShopSideBack : UiText::ShopSideFront); }

QPageLayout pageLayoutFor(const ShopPageGeometry &g)
{
    const QSizeF mm(g.page.width() / kPointsPerMm, g.page.height() / kPointsPerMm);
    return QPageLayout(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                       QMarginsF());
}

void checkBleed(double bleedMm)
{
    if (!(bleedMm >= 0 && bleedMm <= kShopBleedMaxMm))
        throw IoError(0, uiText(UiText::ShopBleedRange).arg(QString::number(bleedMm)));
}
}  // namespace

ShopJob::ShopJob(const Card &front, const Card *back)
{
    cards_.append(ShopCard{&front, back});
    report_.add(checkCard(front, QString()));
    if (back)
        report_.add(checkCard(*back, QString()));
}

ShopJob::ShopJob(const Card &front, const Card *back, const MergeEntries &entries)
{
    // Codes that follow the contact are encoded on worker threads while the copies are filled.
    std::unique_ptr<QrPrefetch> codes;
    if (hasBoundCodes(front) || (back && hasBoundCodes(*back))) {
        codes = std::make_unique<QrPrefetch>(int(std::min<size_t>(entries.persons.size() * 2 + 1, INT_MAX)));
        for (size_t i = 0; i < entries.persons.size(); ++i) {
            const ContactFieldTexts fields = entries.fieldsFor(i);
            prefetchBoundCodes(front, fields, *codes);
            if (back)
                prefetchBoundCodes(*back, fields, *codes);
        }
    }
    for (size_t i = 0; i < entries.persons.size(); ++i) {
        const ContactFieldTexts fields = entries.fieldsFor(i);
        const QString contact = contactName(fields, qsizetype(i));
        ShopCard card;
        for (const Card *side : {&front, back}) {
            if (!side)
                continue;
            FilledCard f = fillCard(*side, fields, contact, codes.get(), true);
            report_.add(f.findings);
            filled_.push_back(std::move(f.card));
            (side == back ? card.back : card.front) = filled_.back().get();
        }
        cards_.append(card);
    }
}

ShopJob::~ShopJob() = default;

int ShopJob::pageCount() const
{
    int pages = 0;
    for (const ShopCard &c : cards_)
        pages += (c.front ? 1 : 0) + (c.back ? 1 : 0);
    return pages;
}

QSizeF shopTrimMm(QSize canvas)
{
    if (canvas.width() == kCard85x54.width())
        return QSizeF(85, 54);
    if (canvas.width() == kCard90x50.width())
        return QSizeF(90, 50);
    return QSizeF(canvas) * 25.4 / units::S;
}

ShopPageGeometry shopPageGeometry(QSize canvas, double bleedMm, bool marks)
{
    ShopPageGeometry g;
    const QSizeF trimMm = shopTrimMm(canvas);
    const double bleed = bleedMm * kPointsPerMm;
    if (marks) {
        g.markOffset = std::max(kMarkMinOffsetMm, bleedMm + kMarkGapMm) * kPointsPerMm;
        g.markLength = kMarkLengthMm * kPointsPerMm;
    }
    // The page's margin around the trim: the bleed, or the marks and a little air past them.
    const double margin = marks ? g.markOffset + g.markLength + kMarkGapMm * kPointsPerMm : bleed;
    g.trim = QRectF(margin, margin, trimMm.width() * kPointsPerMm, trimMm.height() * kPointsPerMm);
    g.page = QSizeF(g.trim.width() + 2 * margin, g.trim.height() + 2 * margin);
    g.bleed = g.trim.adjusted(-bleed, -bleed, bleed, bleed);
    const double scale = canvas.width() > 0 ? g.trim.width() / canvas.width() : 1;
    const double height = canvas.height() * scale;
    g.card = QRectF(g.trim.left(), g.trim.center().y() - height / 2, g.trim.width(), height);
    return g;
}

PdfPageBoxes shopPdfBoxes(const ShopPageGeometry &g)
{
    // PDF pages count y upward from their bottom edge.
    const auto flip = [&g](const QRectF &r) { return QRectF(r.left(), g.page.height() - r.bottom(), r.width(), r.height()); };
    return {QRectF(QPointF(0, 0), g.page), flip(g.bleed), flip(g.trim)};
}

void drawShopSide(QPainter &p, const Card &card, const ShopPageGeometry &g, bool marks, const QString &slug)
{
    if (card.width() <= 0 || card.height() <= 0)
        return;
    p.save();
    p.setClipRect(g.bleed, Qt::IntersectClip);
    p.fillRect(g.bleed, Qt::white);
    const double scale = g.card.width() / card.width();
    p.translate(g.card.topLeft());
    p.scale(scale, scale);
    const QRectF cardArea(0, 0, card.width(), card.height());
    const QRectF bleed((g.bleed.left() - g.card.left()) / scale, (g.bleed.top() - g.card.top()) / scale,
                       g.bleed.width() / scale, g.bleed.height() / scale);
    // Element by element, bottom first, each with its extension: what lies above an element on
    // the card lies above its extension in the bleed too.
    for (const Element *e : card.stacking()) {
        if (!e->visible)
            continue;
        if (e->kind() == ElementKind::Image || e->kind() == ElementKind::Background)
            mirrorPicture(p, static_cast<const TKImage &>(*e), cardArea, bleed);
        p.save();
        p.setClipRect(cardArea, Qt::IntersectClip);
        if (e->kind() == ElementKind::Label)
            drawTextAsOnCard(p, static_cast<const TKLabel &>(*e), card.size());
        else
            drawElement(p, *e, QRectF(e->rect()));
        p.restore();
        switch (e->kind()) {
        case ElementKind::Shape: extendShape(p, static_cast<const TKShape &>(*e), cardArea, bleed); break;
        case ElementKind::Image:
        case ElementKind::Background: break;  // mirrored before it was drawn
        case ElementKind::Label: break;       // a text cut at the edge is the designer's choice
        }
    }
    p.restore();
    if (marks) {
        drawCropMarks(p, g);
        drawSlug(p, g, slug);
    }
}

QStringList shopWarnings(const QList<ShopCard> &cards)
{
    QStringList out;
    for (const ShopCard &c : cards)
        for (const Card *card : {c.front, c.back}) {
            if (!card || card->width() <= 0)
                continue;
            const double mmPerUnit = shopTrimMm(card->size()).width() / card->width();
            for (const Element *e : card->stacking()) {
                if (!e->visible || (e->kind() != ElementKind::Image && e->kind() != ElementKind::Background))
                    continue;
                const auto &image = static_cast<const TKImage &>(*e);
                if (image.picture.isMetafile() || visiblePicture(image).isEmpty())
                    continue;
                const QRect dest = pictureDestRect(image.picture.size(), QSize(image.width, image.height),
                                                   image.stretch, image.proportional, image.center);
                const double dpiX = image.picture.width() * 25.4 / (dest.width() * mmPerUnit);
                const double dpiY = image.picture.height() * 25.4 / (dest.height() * mmPerUnit);
                const double dpi = std::min(dpiX, dpiY);
                if (dpi >= kShopMinPictureDpi)
                    continue;
                const QString text = uiText(UiText::ShopLowResolution).arg(e->kind() == ElementKind::Background ? uiText(UiText::ShopBackground) : e->name, sideName(card == c.back)).arg(int(std::lround(dpi)));
                if (!out.contains(text))
                    out << text;
            }
        }
    return out;
}

void checkShopOptions(const ShopPdfOptions &o)
{
    checkBleed(o.bleedMm);
    if (o.cmyk && !o.profile.isEmpty())
        readIccOutputProfile(o.profile);
}

QByteArray shopPdfBytes(const QList<ShopCard> &cards, const ShopPdfOptions &o)
{
    checkBleed(o.bleedMm);
    struct Side {
        const Card *card;
        bool back;
    };
    QList<Side> sides;
    for (const ShopCard &c : cards) {
        if (c.front)
            sides.append({c.front, false});
        if (c.back)
            sides.append({c.back, true});
    }
    if (sides.isEmpty())
        throw IoError(0, uiText(UiText::MergeNoEntries));
    const QString date = (o.date.isValid() ? o.date : QDate::currentDate()).toString(Qt::ISODate);
    const QString dash = QStringLiteral(" \u2013 ");

    QByteArray out;
    QList<PdfPageBoxes> boxes;
    {
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Tessaly"));
        writer.setTitle(o.name);
        writer.setResolution(kShopPdfDpi);
        writer.setPageLayout(pageLayoutFor(shopPageGeometry(sides.front().card->size(), o.bleedMm, o.marks)));
        QPainter p;
        if (!p.begin(&writer))
            throw IoError(kWriteFault, QString());
        // Pictures go in as their pixels, not recompressed as JPEG: a print shop gets every
        // pixel as the card has it.
        p.setRenderHint(QPainter::LosslessImageRendering, true);
        for (qsizetype i = 0; i < sides.size(); ++i) {
            const ShopPageGeometry g = shopPageGeometry(sides[i].card->size(), o.bleedMm, o.marks);
            if (i > 0) {
                writer.setPageLayout(pageLayoutFor(g));
                writer.newPage();
            }
            // The writer's page is a whole number of points high and its drawing hangs from
            // that height; the page box set afterwards is the exact height, so the drawing is
            // moved by the difference.
            const double writerHeight = writer.pageLayout().fullRectPoints().height();
            p.save();
            p.scale(kShopPdfDpi / 72.0, kShopPdfDpi / 72.0);
            p.translate(0, writerHeight - g.page.height());
            QStringList slug;
            if (!o.name.isEmpty())
                slug << o.name;
            slug << sideName(sides[i].back) << date;
            drawShopSide(p, *sides[i].card, g, o.marks, slug.join(dash));
            p.restore();
            boxes.append(shopPdfBoxes(g));
        }
        p.end();
    }
    return setPdfPageBoxes(out, boxes, true);
}

int writeShopPdf(const QList<ShopCard> &cards, const ShopPdfOptions &o, const QString &fileName)
{
    checkBleed(o.bleedMm);
    // Read once, before the drawing: the conversion uses the very bytes that were checked, and
    // the file names the very profile its colours went through, Ghostscript's default too.
    const QByteArray profile = !o.cmyk             ? QByteArray()
                               : o.profile.isEmpty() ? ghostscriptDefaultCmykProfile()
                                                     : readIccOutputProfile(o.profile);
    QByteArray pdf;
    try {
        pdf = shopPdfBytes(cards, o);
    } catch (const IoError &e) {
        throw IoError(e.code(), e.text().isEmpty() ? printtexts::pdfNotWritten(QFileInfo(fileName).fileName()) : e.text());
    }
    if (o.cmyk) {
        const QString profileName = o.profile.isEmpty() ? QStringLiteral("default_cmyk.icc") : QFileInfo(o.profile).fileName();
        pdf = convertPdfToCmyk(pdf, profile, profileName);
        // A print shop's preflight takes the CMYK file as PDF/X-4.
        PdfX4Marks marks;
        marks.title = o.name.isEmpty() ? QFileInfo(fileName).completeBaseName() : o.name;
        marks.creator = QStringLiteral("Tessaly");
        marks.profile = profile;
        marks.outputCondition = iccProfileDescription(profile);
        if (marks.outputCondition.isEmpty())
            marks.outputCondition = profileName;
        marks.created = QDateTime::currentDateTimeUtc();
        pdf = markPdfX4(pdf, marks);
    }
    writeFileAtomic(fileName, pdf);
    int pages = 0;
    for (const ShopCard &c : cards)
        pages += (c.front ? 1 : 0) + (c.back ? 1 : 0);
    return pages;
}
}  // namespace tessaly
