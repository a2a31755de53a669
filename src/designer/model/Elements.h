#pragma once
#include "designer/model/CardFont.h"
#include "designer/model/Colors.h"
#include "designer/model/Enums.h"
#include "designer/model/Picture.h"

#include <QList>
#include <QPair>
#include <QRect>
#include <QString>
#include <QVariant>

#include <memory>

namespace tessaly {

class Card;
struct QrCode;

enum class ElementKind { Label, Shape, Image, Background };

// Properties a template carries that the card does not interpret (Tag, Hint, Cursor,
// Anchors, Constraints.*, DragMode, ...), kept by name in file order so that a template read
// and saved again keeps them.
using PropertyBag = QList<QPair<QString, QVariant>>;

// What every element of a card has. Values of a freshly constructed element are the class
// defaults, i.e. what an element read from a template holds before its property lines are
// applied; insertion values are set by Card::insert*().
class Element {
public:
    virtual ~Element() = default;
    Element &operator=(const Element &) = delete;
    // A deep copy of the element (pictures are implicitly shared, so copies are cheap).
    virtual std::unique_ptr<Element> clone() const = 0;

    ElementKind kind() const { return kind_; }
    // "TKLabel", "TKShape", "TKImage", "TKImage2".
    QString className() const;

    QString name;
    int left = 0;
    int top = 0;
    int width = 65;
    int height = 65;
    bool visible = true;
    bool enabled = true;
    bool showHint = false;
    bool parentShowHint = true;
    PropertyBag extra;

    QRect rect() const { return QRect(left, top, width, height); }
    void setRect(const QRect &r);

protected:
    explicit Element(ElementKind kind) : kind_(kind) {}
    Element(const Element &) = default;

private:
    ElementKind kind_;
};

// A text: one caption drawn with an optional offset shadow and an optional black outline.
// With autoSize its box follows the text: caption, font and wordWrap go through setters that
// measure the box again.
class TKLabel : public Element {
public:
    TKLabel();
    std::unique_ptr<Element> clone() const override;

    const QString &caption() const { return caption_; }
    void setCaption(const QString &text);
    const CardFont &font() const { return font_; }
    // Also clears parentFont, as an explicit font does.
    void setFont(const CardFont &font);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    // Measures the box from the text again (when autoSize), keeping the left edge, or the
    // right edge of a right-aligned text.
    void adjustBounds();
    // While a template is read, properties arrive one by one (the caption before WordWrap,
    // the stored Width before both), so measuring waits; endLoading() measures once.
    void beginLoading() { loading_ = true; }
    void endLoading()
    {
        loading_ = false;
        adjustBounds();
    }

    TAlignment alignment = taLeftJustify;
    bool transparent = false;
    bool showAccelChar = false;  // class default true, but every creation turns it off
    TShadowStyle shadowStyle = ssNone;
    TDirection shadowDirection = drNone;
    int shadowDepth = 0;  // 0..1280
    int shadowSize = 0;   // 0..1280
    TColor shadowColor = clBtnShadow;
    int outline = 0;
    // The contact field the text is bound to (1..14); 0, and any number outside 1..14 a
    // template may hold, means unbound. Kept as read so that a template saves it back.
    int highlightDepth = 0;
    TColor highlightColor = clBtnHighlight;
    TDirection highlightDirection = drNone;
    int angle = 0;  // degrees, counter-clockwise
    int offsetX = 0;
    int offsetY = 0;
    TVerticalAlignment verticalAlignment = vaTop;
    TColor color = clWindow;
    bool parentColor = true;
    bool parentFont = true;

    // Field binding over the two stored properties: the bound contact field (0 when none)
    // and whether the text follows that field (the stored ShowHint).
    static constexpr int kContactFieldCount = 14;
    int boundField() const { return highlightDepth >= 1 && highlightDepth <= kContactFieldCount ? highlightDepth : 0; }
    bool takesFieldText() const { return showHint; }
    // The words a bound text keeps around its field's value, the value's place marked by the
    // field's name in braces ("tel. {Telefon}"); empty when the value is the whole text.
    // Templates carry it as the element's Hint. A hint that marks no place of the bound field
    // (one written by another program) is kept as read and never applied.
    QString pattern;

    // Where a bound text is laid out from each time it receives a new text: the box it had
    // when it was placed or bound, by its alignment (left edge, centre or right edge), never
    // the box a clamp into the card left it. `laid` is the box the last layout gave it: a box
    // that differs from it has been placed anew (moved, resized, refitted, realigned) and
    // becomes the anchor. Not compared; a template stores it with a bound text that stands
    // elsewhere than its anchor, so a text clamped at saving lays out from its own place again.
    struct Anchor {
        bool set = false;
        int left = 0;
        int width = 0;
        QRect laid;
        TAlignment alignment = taLeftJustify;
    };
    Anchor anchor;

    // Shrink to fit: while positive, the text is drawn smaller (down to this many tenths of a
    // point) until it fits between its anchor and the card's safe margin. Templates carry it
    // as the element's Tag, which no other part of the card uses; 0 (off) is not written, so a
    // template without it keeps its bytes. A value read that is not positive is kept as read.
    int shrinkMinTenths = 0;
    static constexpr int kDefaultShrinkMinTenths = 60;
    bool shrinkToFit() const { return shrinkMinTenths > 0; }
    // The smallest size a shrinking text is drawn at, in points (never below 1).
    double shrinkMinPoints() const { return shrinkMinTenths < 10 ? 1.0 : shrinkMinTenths / 10.0; }

    // The text as laid out: an empty caption measures and draws as one space.
    QString layoutText() const;

private:
    QString caption_;
    CardFont font_;
    bool wordWrap_ = false;
    bool autoSize_ = true;
    bool loading_ = false;
};

// One of 61 outlines, filled with a colour, with nothing, or with a two-colour blend.
class TKShape : public Element {
public:
    TKShape();
    std::unique_ptr<Element> clone() const override;

    TjvShapeType shape = jstRectangle;
    TColor brushColor = clWhite;
    TBrushStyle brushStyle = bsSolid;
    TColor penColor = clBlack;
    TPenMode penMode = pmCopy;
    TPenStyle penStyle = psSolid;
    int penWidth = 1;
    bool gradient = false;
    TColor gradientColor = clBlack;
    TjvFillDirection fillDirection = jgdUp;
    bool byUser = true;
    QString caption;
    int captionX = 0;
    int captionY = 0;
    bool captionCentered = true;
    int captionAngle = 0;
    CardFont font;
    bool parentFont = true;

    // A fill colour always makes a transparent brush solid again.
    void setBrushColor(TColor c);
    // The pen is clear exactly when its width is 0.
    void setPenWidth(int w);
};

// A picture drawn into its box; the background TKImage2 has the same properties.
class TKImage : public Element {
public:
    TKImage();
    std::unique_ptr<Element> clone() const override;

    Picture picture;
    bool stretch = false;
    bool proportional = false;
    bool center = false;
    bool transparent = false;
    bool autoSize = false;
    bool incrementalDisplay = false;
    // A picture made from a QR code: what the code encodes and its modules, drawn in place of the
    // picture (which holds the same symbol for other readers of the template); null otherwise.
    // Shared between copies; a change of the code is a new one.
    std::shared_ptr<const QrCode> code;

protected:
    explicit TKImage(ElementKind kind) : Element(kind) {}
};

class TKImage2 : public TKImage {
public:
    TKImage2();
    std::unique_ptr<Element> clone() const override;
};

// A new element of the class with this name ("TKLabel", "TKShape", "TKImage", "TKImage2",
// exact spelling), holding the class defaults; null for any other name.
std::unique_ptr<Element> createElement(const QString &className);

}  // namespace tessaly
