/*
 * Keeps a card's elements in two lists: owned_ holds them in insertion order and owns them, while
 * stacking_ holds the same pointers in drawing order. add, remove and clone keep both lists
 * holding the same elements. The insert methods give a new element a free name and default values,
 * then clamp it into the canvas. The free functions clamp boxes, widen the clickable box of an
 * empty label and measure labels against the canvas width.
 */
#include "designer/model/Card.h"

#include "designer/model/TextMetrics.h"
#include "platform/core/UiTexts.h"

#include <algorithm>

namespace tessaly {

Card::Card(QSize size) : size_(size) {}
Card::~Card() = default;

// The copy's stacking order is rebuilt by index, so it points at the copy's own elements and never
// at this card's. This needs every stacked element to also be in owned_.
std::unique_ptr<Card> Card::clone() const
{
    auto copy = std::make_unique<Card>(size_);
    copy->canvasLeft = canvasLeft;
    copy->canvasTop = canvasTop;
    copy->extra = extra;
    copy->owned_.reserve(owned_.size());
    for (const auto &e : owned_)
        copy->owned_.push_back(e->clone());
    for (Element *e : stacking_)
        copy->stacking_.append(copy->owned_[size_t(indexOf(e))].get());
    return copy;
}

Element *Card::elementAt(int index) const
{
    return index >= 0 && index < count() ? owned_[size_t(index)].get() : nullptr;
}

int Card::indexOf(const Element *e) const
{
    for (int i = 0; i < count(); ++i)
        if (owned_[size_t(i)].get() == e)
            return i;
    return -1;
}

// Names are compared without case, and the first match in insertion order wins.
Element *Card::findByName(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    for (const auto &e : owned_)
        if (e->name.compare(name, Qt::CaseInsensitive) == 0)
            return e.get();
    return nullptr;
}

// Takes the first number not in use. With KLabel1 and klabel2 on the card, the result is KLabel3,
// because findByName ignores case.
QString Card::nextFreeName(const QString &prefix) const
{
    for (int n = 1;; ++n) {
        const QString candidate = prefix + QString::number(n);
        if (!findByName(candidate))
            return candidate;
    }
}

// A new element goes on top of the stacking order. A null element adds nothing and returns
// nullptr.
Element *Card::add(std::unique_ptr<Element> e)
{
    Element *raw = e.get();
    if (!raw)
        return nullptr;
    owned_.push_back(std::move(e));
    stacking_.append(raw);
    return raw;
}

// The stacking entry is dropped before the erase destroys the element. A pointer the card does not
// own changes nothing.
void Card::remove(Element *e)
{
    const int i = indexOf(e);
    if (i < 0)
        return;
    stacking_.removeOne(e);
    owned_.erase(owned_.begin() + i);
}

void Card::removeAll()
{
    stacking_.clear();
    owned_.clear();
}

// Only an element already in stacking_ moves; any other pointer is ignored.
void Card::bringToFront(Element *e)
{
    if (stacking_.removeOne(e))
        stacking_.append(e);
}

void Card::sendToBack(Element *e)
{
    if (stacking_.removeOne(e))
        stacking_.prepend(e);
}

void Card::keepBackgroundAtBottom()
{
    if (TKImage2 *bg = background())
        sendToBack(bg);
}

TKImage2 *Card::background() const
{
    for (const auto &e : owned_)
        if (e->kind() == ElementKind::Background)
            return static_cast<TKImage2 *>(e.get());
    return nullptr;
}

void applyInsertionValues(TKLabel &label)
{
    CardFont font;  // the designer window's font: 8-point Tahoma in the window text colour
    label.showAccelChar = false;
    label.transparent = true;
    label.shadowStyle = ssCustom;
    label.shadowDepth = 1;
    label.highlightColor = clBlack;
    label.setWordWrap(false);
    label.setFont(font);
    label.setCaption(uiText(UiText::NewText));
}

void applyInsertionValues(TKShape &shape)
{
    shape.width = 65;
    shape.height = 65;
    shape.shape = jstRectangle;
    shape.setBrushColor(clRed);
    shape.penColor = clBlack;
    shape.setPenWidth(1);
    shape.gradient = false;
    shape.gradientColor = clBlack;
    shape.fillDirection = jgdUp;
    shape.byUser = true;
    shape.captionX = 0;
    shape.captionY = 0;
    shape.captionCentered = true;
    shape.captionAngle = 0;
}

void applyInsertionValues(TKImage &image)
{
    image.stretch = true;
    image.proportional = false;
}

TKLabel *Card::insertText(QPoint at)
{
    auto label = std::make_unique<TKLabel>();
    label->name = nextFreeName(QStringLiteral("KLabel"));
    label->left = at.x();
    label->top = at.y();
    applyInsertionValues(*label);
    TKLabel *raw = add(std::move(label));
    fitInCanvas(*raw);
    return raw;
}

TKShape *Card::insertShape(QPoint at)
{
    auto shape = std::make_unique<TKShape>();
    shape->name = nextFreeName(QStringLiteral("KShape"));
    applyInsertionValues(*shape);
    shape->left = at.x();
    shape->top = at.y();
    TKShape *raw = add(std::move(shape));
    fitInCanvas(*raw);
    return raw;
}

TKImage *Card::insertPicture(const Picture &picture, QPoint at)
{
    auto image = std::make_unique<TKImage>();
    image->name = nextFreeName(QStringLiteral("KImage"));
    applyInsertionValues(*image);
    image->picture = picture;
    image->left = at.x();
    image->top = at.y();
    // A null picture leaves the image at TKImage's own default size.
    if (!picture.isNull()) {
        image->width = qMax(1, picture.width());
        image->height = qMax(1, picture.height());
    }
    TKImage *raw = add(std::move(image));
    fitPictureInCanvas(*raw);
    return raw;
}

// A card has at most one background, so a second call returns nullptr. The new background covers
// the whole canvas from the origin and is moved under everything else.
TKImage2 *Card::insertBackground(const Picture &picture)
{
    if (background())
        return nullptr;
    auto bg = std::make_unique<TKImage2>();
    applyInsertionValues(*bg);
    bg->picture = picture;
    bg->setRect(QRect(QPoint(0, 0), size_));
    TKImage2 *raw = add(std::move(bg));
    keepBackgroundAtBottom();
    return raw;
}

namespace {
// The ordered clamps; pictures have their height cut to the canvas before the vertical steps,
// texts and shapes keep theirs and end at the top.
QRect clampIntoCanvas(QRect box, QSize canvas, bool cutHeight)
{
    // The order of the steps matters. On a 100-wide canvas, l=30 and w=150 first give l=-50, then
    // w=100, then l=0. Without cutHeight, h=150 on a 100-high canvas keeps its height: t becomes
    // -50 and then 0.
    int l = box.left(), t = box.top(), w = box.width(), h = box.height();
    const int cw = canvas.width(), ch = canvas.height();
    if (l + w > cw)
        l = cw - w;
    if (w > cw)
        w = cw;
    if (l < 0)
        l = 0;
    if (cutHeight && h > ch)
        h = ch;
    if (t + h > ch)
        t = ch - h;
    if (t < 0)
        t = 0;
    return QRect(l, t, w, h);
}
}  // namespace

QRect fitInCanvas(QRect box, QSize canvas) { return clampIntoCanvas(box, canvas, false); }

QRect fitPictureInCanvas(QRect box, QSize canvas) { return clampIntoCanvas(box, canvas, true); }

bool showsNoText(const TKLabel &label)
{
    return label.caption().trimmed().isEmpty();
}

// A label with no visible text gets a box at least twice as wide as it is high, so it can still be
// pressed. A right-aligned label keeps its right edge and a centred one keeps its centre.
QRect pressBox(const Element &e, QSize canvas)
{
    QRect box = e.rect();
    if (e.kind() != ElementKind::Label || !showsNoText(static_cast<const TKLabel &>(e)))
        return box;
    // For example, left 10, width 4 and height 13 give width 26. Centred, left becomes 10-11 = -1,
    // and fitInCanvas then moves it to 0.
    const int width = std::max(box.width(), 2 * box.height());
    switch (static_cast<const TKLabel &>(e).alignment) {
    case taRightJustify: box.setLeft(box.right() + 1 - width); break;
    case taCenter: box.setLeft(box.left() - (width - box.width()) / 2); break;
    default: break;
    }
    box.setWidth(width);
    return fitInCanvas(box, canvas);
}

// The text is measured with the label's wrapping, width and accelerator setting.
bool widerThanCanvas(const TKLabel &label, QSize canvas)
{
    return measureText(label.caption(), label.font(), label.wordWrap(), label.width, label.showAccelChar).width() >
           canvas.width();
}

void Card::fitInCanvas(Element &e) const
{
    e.setRect(tessaly::fitInCanvas(e.rect(), size_));
}

void Card::fitPictureInCanvas(Element &e) const
{
    e.setRect(tessaly::fitPictureInCanvas(e.rect(), size_));
}

}  // namespace tessaly
