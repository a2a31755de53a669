/*
 * Connects the shape panel's controls to the shape currently selected in the designer, and draws
 * the panel's two picture lists. Each handler changes the ShapePreview and, when shape() finds a
 * current shape, writes the same value into that shape and calls designer_.changed(); with no
 * shape, only the panel changes. The preview's renderer, toPreviewShape and previewPicture each
 * build a TKShape from the preview's settings. The combo boxes draw their open entries through
 * PictureListDelegate and their closed faces through eventFilter, both from previewPicture. The
 * fill, border and gradient swatches each carry a target flag, and those flags decide what a
 * colour picked in HexaColorPicker1 changes.
 */
#include "designer/editing/ShapePanelController.h"

#include "designer/editing/DesignerController.h"
#include "designer/render/CardPainter.h"
#include "designer/ui/ShapePanel.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace tessaly {
namespace {
// The white frame of a list picture, in logical pixels; the shape inside it is drawn in
// kPreviewBox, 4 in from the frame's top-left corner.
constexpr QSize kFrameSize(106, 45);
constexpr QRect kPreviewBox(4, 4, 45, 37);
constexpr int kEntryHeight = 46;
// The closed list shows the preview area here.
constexpr QRect kFaceArea(QPoint(3, 3), QPoint(128, 49));

// Draws each entry of a picture list as the preview with that entry's kind or layout.
class PictureListDelegate : public QStyledItemDelegate {
public:
    // kinds says what a row number means: true for the kind list (colorbox), false for the
    // gradient layout list.
    PictureListDelegate(const ShapePanelController &panel, bool kinds, QObject *parent)
        : QStyledItemDelegate(parent), panel_(panel), kinds_(kinds)
    {
    }
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        p->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        // The row number replaces one preview setting and -1 keeps the other as the preview has
        // it, so row 3 of the kind list shows kind 3 in the current colours and layout.
        const QPixmap pm = kinds_ ? panel_.previewPicture(index.row(), -1) : panel_.previewPicture(-1, index.row());
        const QRect r = option.rect.adjusted(2, 1, -2, -1);
        // The 106 x 45 picture is fitted, ratio kept, into the row less 2 pixels at each side and
        // 1 at top and bottom, then centred vertically and left-aligned.
        QSize s = pm.size().scaled(r.size(), Qt::KeepAspectRatio);
        p->drawPixmap(QRect(r.left(), r.top() + (r.height() - s.height()) / 2, s.width(), s.height()), pm);
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(kFrameSize.width(), kEntryHeight);
    }

private:
    const ShapePanelController &panel_;
    bool kinds_;
};
}  // namespace

ShapePanelController::ShapePanelController(DesignerController &designer, ShapePanel &panel)
    : designer_(designer), panel_(panel)
{
    using T = ShapePanelController;
    // The preview draws itself through this renderer, which sizes the card shape to the drawing
    // rectangle; a clear brush turns the gradient off, as in toPreviewShape.
    panel_.jvShape1->setRenderer([](QPainter &p, const ShapePreview &preview, const QRect &r) {
        TKShape s;
        s.width = r.width();
        s.height = r.height();
        s.shape = TjvShapeType(preview.kind());
        s.fillDirection = TjvFillDirection(preview.fillDirection());
        s.brushColor = fromQColor(preview.brushColor());
        s.brushStyle = preview.brushClear() ? bsClear : bsSolid;
        s.gradient = preview.gradient() && !preview.brushClear();
        s.gradientColor = fromQColor(preview.gradientColor());
        s.penColor = fromQColor(preview.penColor());
        s.setPenWidth(preview.penWidth());
        drawShape(p, s, QRectF(r));
    });
    lists_[0] = panel_.colorbox;
    lists_[1] = panel_.comboboxgr1;
    // Each list gets a delegate parented to the list, and this controller filters the list's
    // events to paint its closed face; the destructor undoes both for any list still alive.
    for (QComboBox *list : {panel_.colorbox, panel_.comboboxgr1}) {
        list->setItemDelegate(new PictureListDelegate(*this, list == panel_.colorbox, list));
        list->installEventFilter(this);
    }
    connect(panel_.jvShape1, &ShapePreview::drawn, this, &T::jvShape1UserDraw);
    connect(panel_.colorbox, &QComboBox::activated, this, &T::colorboxChange);
    connect(panel_.comboboxgr1, &QComboBox::activated, this, &T::comboboxgr1Click);
    connect(panel_.HexaColorPicker1, &HexaColorPicker::colorPicked, this, &T::HexaColorPicker1Change);
    connect(panel_.Shape3, &ColorSwatch::pressed, this, &T::Shape3MouseDown);
    connect(panel_.Shape4, &ColorSwatch::pressed, this, &T::Shape4MouseDown);
    connect(panel_.Shape5, &ColorSwatch::pressed, this, &T::Shape5MouseDown);
    connect(panel_.sEdit3, &QLineEdit::textChanged, this, &T::sEdit3Change);
    connect(panel_.scst, &QCheckBox::toggled, this, &T::scstClick);
    connect(panel_.scgrad, &QCheckBox::toggled, this, &T::scgradClick);
    connect(panel_.sBitBtn6, &QAbstractButton::clicked, this, &T::sBitBtn6Click);
    connect(panel_.sBitBtn7, &QAbstractButton::clicked, this, &T::sBitBtn7Click);
    connect(panel_.sButton4, &QAbstractButton::clicked, this, &T::sButton4Click);
    // The swatches start with the colours of a new shape.
    designer_.setSwatch(panel_.Shape3, clRed);
    designer_.setSwatch(panel_.Shape4, clBlack);
    designer_.setSwatch(panel_.Shape5, clBlack);
}

ShapePanelController::~ShapePanelController()
{
    for (const QPointer<QComboBox> &list : lists_)
        if (list) {
            list->removeEventFilter(this);
            // The old delegate refers to this controller; a plain delegate lets a list that
            // outlives the controller go on drawing its entries.
            list->setItemDelegate(new QStyledItemDelegate(list));
        }
}

TKShape *ShapePanelController::shape() const
{
    // The handlers test this for null and then leave the card untouched.
    return designer_.current<TKShape>(ElementKind::Shape);
}

void ShapePanelController::toPreviewShape(TKShape &s, int kind, int fillDirection, QSize size) const
{
    const ShapePreview &pv = *panel_.jvShape1;
    s.width = size.width();
    s.height = size.height();
    s.shape = TjvShapeType(kind < 0 ? pv.kind() : kind);
    s.fillDirection = TjvFillDirection(fillDirection < 0 ? pv.fillDirection() : fillDirection);
    s.brushColor = fromQColor(pv.brushColor());
    s.brushStyle = pv.brushClear() ? bsClear : bsSolid;
    s.gradient = pv.gradient() && !pv.brushClear();
    s.gradientColor = fromQColor(pv.gradientColor());
    s.penColor = fromQColor(pv.penColor());
    s.setPenWidth(pv.penWidth());
}

QPixmap ShapePanelController::previewPicture(int kind, int fillDirection) const
{
    // Drawn at a device pixel ratio of 2, so the 106 x 45 logical picture holds 212 x 90 pixels.
    const qreal dpr = 2.0;
    QPixmap pm(kFrameSize * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(Qt::black);
    // The half-unit offset and the width less one keep the frame line inside the picture, running
    // from 0.5 to 105.5 across.
    p.drawRect(QRectF(0.5, 0.5, kFrameSize.width() - 1, kFrameSize.height() - 1));
    TKShape s;
    toPreviewShape(s, kind, fillDirection, kPreviewBox.size());
    drawShape(p, s, QRectF(kPreviewBox));
    return pm;
}

bool ShapePanelController::eventFilter(QObject *watched, QEvent *event)
{
    // qobject_cast gives null for any watched object that is not a combo box, and those events
    // pass on untouched.
    auto *list = qobject_cast<QComboBox *>(watched);
    if (list && event->type() == QEvent::Paint) {
        // The closed list shows the preview as it stands instead of an entry's text.
        QStylePainter p(list);
        QStyleOptionComboBox opt;
        opt.initFrom(list);
        opt.editable = false;
        opt.frame = true;
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        // previewPicture(-1, -1) shows the preview with its own kind and layout, drawn into
        // kFaceArea.
        p.drawPixmap(kFaceArea, previewPicture(-1, -1));
        // Returning true stops the combo box's own painting, so only the frame drawn here and the
        // preview picture appear.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ShapePanelController::jvShape1UserDraw()
{
    // Runs whenever the preview redraws, so both faces follow its new colours and shape.
    panel_.colorbox->update();
    panel_.comboboxgr1->update();
}

void ShapePanelController::resetLists()
{
    panel_.colorbox->setCurrentIndex(0);
    panel_.comboboxgr1->setCurrentIndex(0);
}

void ShapePanelController::load(TKShape &s)
{
    // After loading, the fill swatch Shape3 is the colour picker's only target.
    DesignerController::setTarget(panel_.Shape3, true);
    DesignerController::setTarget(panel_.Shape4, false);
    DesignerController::setTarget(panel_.Shape5, false);
    ShapePreview &pv = *panel_.jvShape1;
    pv.setBrushColor(toQColor(s.brushColor));
    pv.setGradientColor(toQColor(s.gradientColor));
    pv.setKind(s.shape);
    pv.setFillDirection(s.fillDirection);
    // The preview's transparency and gradient follow the boxes, which follow the shape.
    pv.setBrushClear(panel_.scst->isChecked());
    pv.setGradient(panel_.scgrad->isChecked());
    designer_.showPanel(&panel_);
    panel_.HexaColorPicker1->setSelectedColor(toQColor(s.brushColor));
    // The swatches are set before the check boxes below, because the box handlers read the fill
    // colour back from Shape3.
    designer_.setSwatch(panel_.Shape3, s.brushColor);
    designer_.setSwatch(panel_.Shape4, s.penColor);
    designer_.setSwatch(panel_.Shape5, s.gradientColor);
    // The boxes' handlers run for a change of state: a stored shape that is both transparent
    // and blended comes out transparent, as the panel cannot show both.
    panel_.scst->setChecked(s.brushStyle == bsClear);
    panel_.scgrad->setChecked(s.gradient);
    // Setting a different text runs sEdit3Change, which applies the width to the current shape.
    panel_.sEdit3->setText(QString::number(s.penWidth));
    // A width of 0 means no border; otherwise the border takes the Shape4 swatch, which now holds
    // s.penColor.
    if (s.penWidth == 0) {
        s.penStyle = psClear;
    } else {
        s.penStyle = psSolid;
        s.penColor = designer_.swatchColor(panel_.Shape4);
    }
    designer_.changed();
}

void ShapePanelController::colorboxChange(int index)
{
    // A negative index names no entry and is ignored.
    if (index < 0)
        return;
    panel_.jvShape1->setKind(index);
    if (TKShape *s = shape()) {
        // Kind and layout are read back from the preview, so the shape stores the pair the preview
        // shows.
        s->shape = TjvShapeType(panel_.jvShape1->kind());
        s->fillDirection = TjvFillDirection(panel_.jvShape1->fillDirection());
        designer_.changed();
    }
    jvShape1UserDraw();
}

void ShapePanelController::comboboxgr1Click(int index)
{
    if (index < 0)
        return;
    panel_.jvShape1->setFillDirection(index);
    if (TKShape *s = shape()) {
        s->fillDirection = TjvFillDirection(panel_.jvShape1->fillDirection());
        s->shape = TjvShapeType(panel_.jvShape1->kind());
        designer_.changed();
    }
    jvShape1UserDraw();
}

void ShapePanelController::targetOnly(QObject *swatch)
{
    // Only the pressed swatch ends up targeted.
    for (ColorSwatch *s : {panel_.Shape3, panel_.Shape4, panel_.Shape5})
        DesignerController::setTarget(s, s == swatch);
}

void ShapePanelController::Shape3MouseDown() { targetOnly(panel_.Shape3); }
void ShapePanelController::Shape4MouseDown() { targetOnly(panel_.Shape4); }
void ShapePanelController::Shape5MouseDown() { targetOnly(panel_.Shape5); }

void ShapePanelController::HexaColorPicker1Change(const QColor &color)
{
    TKShape *s = shape();
    if (!s)
        return;
    const TColor c = fromQColor(color);
    // Rewrites the width field from the shape; the check at the end of this method reads this
    // text.
    panel_.sEdit3->setText(QString::number(s->penWidth));
    if (DesignerController::isTarget(panel_.Shape3)) {
        s->setBrushColor(c);
        designer_.setSwatch(panel_.Shape3, c);
        panel_.jvShape1->setBrushColor(toQColor(c));
        // If the transparency box was checked, unchecking it runs scstClick(false), which fills
        // with the Shape3 swatch; that swatch already holds c, so the fill stays c.
        panel_.scst->setChecked(false);
    }
    if (DesignerController::isTarget(panel_.Shape4)) {
        s->penColor = c;
        designer_.setSwatch(panel_.Shape4, c);
    }
    if (DesignerController::isTarget(panel_.Shape5)) {
        designer_.setSwatch(panel_.Shape5, c);
        s->gradientColor = c;
        panel_.jvShape1->setGradientColor(toQColor(c));
    }
    // Without a border its colour follows the fill; a width above 0 takes the border swatch.
    if (panel_.sEdit3->text() == QLatin1String("0"))
        s->penColor = s->brushColor;
    designer_.changed();
}

void ShapePanelController::sEdit3Change()
{
    // Clearing the field writes "0". Its textChanged runs this slot again and applies width 0, so
    // this pass stops here.
    if (panel_.sEdit3->text().isEmpty()) {
        panel_.sEdit3->setText(QStringLiteral("0"));
        return;
    }
    TKShape *s = shape();
    if (!s)
        return;
    bool ok = false;
    const int width = panel_.sEdit3->text().trimmed().toInt(&ok);
    if (!ok)
        return;
    s->setPenWidth(width);
    // penWidth is tested after setPenWidth stored it; a positive width takes the border swatch's
    // colour.
    if (s->penWidth > 0)
        s->penColor = designer_.swatchColor(panel_.Shape4);
    designer_.changed();
}

void ShapePanelController::scstClick(bool checked)
{
    TKShape *s = shape();
    if (checked) {
        if (s) {
            s->brushStyle = bsClear;
            s->gradient = false;
        }
        // Transparency and gradient exclude each other; if the gradient box was checked,
        // unchecking it runs scgradClick(false).
        panel_.scgrad->setChecked(false);
        panel_.jvShape1->setBrushClear(true);
        panel_.jvShape1->setGradient(false);
    } else {
        // Turning transparency off restores a solid fill in the Shape3 swatch colour.
        const TColor fill = designer_.swatchColor(panel_.Shape3);
        if (s) {
            s->brushColor = fill;
            s->brushStyle = bsSolid;
        }
        panel_.jvShape1->setBrushClear(false);
        panel_.jvShape1->setBrushColor(toQColor(fill));
    }
    designer_.changed();
}

void ShapePanelController::scgradClick(bool checked)
{
    TKShape *s = shape();
    if (checked) {
        // If the transparency box was checked, clearing it runs scstClick(false) before the
        // gradient settings below are applied.
        panel_.scst->setChecked(false);
        const TColor fill = designer_.swatchColor(panel_.Shape3);
        if (s) {
            s->setBrushColor(fill);
            s->brushStyle = bsSolid;
            s->gradient = true;
        }
        panel_.jvShape1->setBrushClear(false);
        panel_.jvShape1->setGradient(true);
        panel_.jvShape1->setBrushColor(toQColor(fill));
    } else {
        if (s)
            s->gradient = false;
        // Unchecking leaves the fill colour and brush style as they were.
        panel_.jvShape1->setGradient(false);
    }
    designer_.changed();
}

void ShapePanelController::sBitBtn6Click()
{
    // Layer order and deletion act only while a shape is the current element.
    if (shape())
        designer_.bringCurrentToFront();
}

void ShapePanelController::sBitBtn7Click()
{
    if (shape())
        designer_.sendCurrentToBack();
}

void ShapePanelController::sButton4Click()
{
    if (shape())
        designer_.deleteCurrent();
}
}  // namespace tessaly
