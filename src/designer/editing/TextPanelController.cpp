/*
 * Connects the text panel's controls to the label currently selected in the designer. Each handler
 * fetches the label through label(), changes it, usually fits it back into the card and reports
 * designer_.changed(). label() returns null while loading_ is set, so the field updates made by
 * load and showText do not write back into the label. When the text is bound to a field and
 * something listens to boundTextEdited, the edited text goes out through that signal instead of
 * being stored. The width warning is worked out again after every document change and after a
 * load, and a frameless sample label previews fonts beside the open font list.
 */
#include "designer/editing/TextPanelController.h"

#include "designer/editing/DesignerController.h"
#include "designer/editing/SelectionTool.h"
#include "designer/render/TextFit.h"
#include "designer/ui/TextPanel.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QSignalBlocker>

namespace tessaly {
namespace {
// The font size field accepts 6 to 72, and the shadow depth field 0 to 10.
constexpr int kMaxSize = 72;
constexpr int kMinSize = 6;
constexpr int kMaxDepth = 10;
}  // namespace

TextPanelController::TextPanelController(DesignerController &designer, TextPanel &panel)
    : designer_(designer), panel_(panel)
{
    using T = TextPanelController;
    connect(panel_.sEdit2, &QLineEdit::textChanged, this, &T::sEdit2Change);
    connect(panel_.jvFontComboBox1, &QFontComboBox::currentFontChanged, this, &T::JvFontComboBox1Change);
    connect(panel_.sEdit1, &QLineEdit::textChanged, this, &T::sEdit1Change);
    // While the font list is open a 240 x 60 sample shows the highlighted font beside it.
    fontPreview_ = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    fontPreview_->setObjectName(QStringLiteral("jvFontComboBox1Preview"));
    fontPreview_->setFixedSize(240, 60);
    fontPreview_->setAlignment(Qt::AlignCenter);
    fontPreview_->setStyleSheet(QStringLiteral("background: white; color: black; border: 1px solid #808080;"));
    connect(panel_.jvFontComboBox1, qOverload<int>(&QComboBox::highlighted), this, &T::previewFont);
    // The filter on the list's popup window hides the sample when the list closes.
    panel_.jvFontComboBox1->view()->window()->installEventFilter(this);
    connect(panel_.sBitBtn8, &QAbstractButton::clicked, this, &T::sBitBtn8Click);
    connect(panel_.sBitBtn9, &QAbstractButton::clicked, this, &T::sBitBtn9Click);
    connect(panel_.sBitBtn10, &QAbstractButton::clicked, this, &T::sBitBtn10Click);
    connect(panel_.sBitBtn11, &QAbstractButton::clicked, this, &T::sBitBtn11Click);
    connect(panel_.sBitBtn12, &QAbstractButton::clicked, this, &T::sBitBtn12Click);
    connect(panel_.sBitBtn13, &QAbstractButton::clicked, this, &T::sBitBtn13Click);
    connect(panel_.sBitBtn23, &QAbstractButton::clicked, this, &T::sBitBtn23Click);
    connect(panel_.dopasuj, &QAbstractButton::clicked, this, &T::dopasujClick);
    connect(panel_.HexaColorPicker2, &HexaColorPicker::colorPicked, this, &T::HexaColorPicker2Change);
    connect(panel_.Shape2, &ColorSwatch::pressed, this, &T::Shape2MouseDown);
    connect(panel_.Shape1, &ColorSwatch::pressed, this, &T::Shape1MouseDown);
    connect(panel_.supleft, &QAbstractButton::clicked, this, &T::supleftClick);
    connect(panel_.sup, &QAbstractButton::clicked, this, &T::supClick);
    connect(panel_.supright, &QAbstractButton::clicked, this, &T::suprightClick);
    connect(panel_.sleft, &QAbstractButton::clicked, this, &T::sleftClick);
    connect(panel_.sright, &QAbstractButton::clicked, this, &T::srightClick);
    connect(panel_.sdownleft, &QAbstractButton::clicked, this, &T::sdownleftClick);
    connect(panel_.sdown, &QAbstractButton::clicked, this, &T::sdownClick);
    connect(panel_.sdownright, &QAbstractButton::clicked, this, &T::sdownrightClick);
    connect(panel_.sEdit4, &QLineEdit::textChanged, this, &T::sEdit4Change);
    connect(panel_.sBitBtn1, &QAbstractButton::clicked, this, &T::sBitBtn1Click);
    connect(panel_.sBitBtn2, &QAbstractButton::clicked, this, &T::sBitBtn2Click);
    connect(panel_.sButton2, &QAbstractButton::clicked, this, &T::sButton2Click);
    // Whatever changed the text (typing, a font, a contact chosen), the warning follows.
    connect(&designer_.document(), &CardDocument::changed, this, &T::showWidthWarning);
    connect(&designer_.document(), &CardDocument::replaced, this, &T::showWidthWarning);
}

TextPanelController::~TextPanelController()
{
    delete fontPreview_;
}

void TextPanelController::previewFont(int index)
{
    QFontComboBox *box = panel_.jvFontComboBox1;
    QWidget *popup = box->view()->window();
    // A negative index or a closed popup hides the sample.
    if (index < 0 || !popup->isVisible()) {
        fontPreview_->hide();
        return;
    }
    QFont f(box->itemText(index));
    f.setPixelSize(28);
    fontPreview_->setFont(f);
    fontPreview_->setText(QStringLiteral("AaBbĄąŻż"));
    const QRect r = popup->geometry();
    // The popup and the sample are both top-level windows, so the popup's geometry places the
    // sample 4 pixels to its right, level with its top.
    fontPreview_->move(r.right() + 4, r.top());
    fontPreview_->show();
}

bool TextPanelController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched == panel_.jvFontComboBox1->view()->window())
        fontPreview_->hide();
    // The filter only watches, and the event still goes on.
    return QObject::eventFilter(watched, event);
}

TKLabel *TextPanelController::label() const
{
    return loading_ ? nullptr : designer_.current<TKLabel>(ElementKind::Label);
}

void TextPanelController::load(TKLabel &l)
{
    // The fields show the element's own values; their handlers would only write them back.
    loading_ = true;
    DesignerController::setTarget(panel_.Shape2, true);
    DesignerController::setTarget(panel_.Shape1, false);
    panel_.HexaColorPicker2->setSelectedColor(toQColor(l.font().color));
    designer_.setSwatch(panel_.Shape2, l.font().color);
    designer_.setSwatch(panel_.Shape1, l.shadowColor);
    showDirections(l.shadowDirection);
    panel_.sEdit4->setText(QString::number(l.shadowDepth));
    panel_.sEdit2->setText(l.caption());
    panel_.sEdit1->setText(QString::number(l.font().size()));
    panel_.jvFontComboBox1->setCurrentFont(QFont(l.font().name));
    panel_.sBitBtn8->setOn(l.font().hasStyle(fsBold));
    panel_.sBitBtn9->setOn(l.font().hasStyle(fsItalic));
    panel_.sBitBtn10->setOn(l.font().hasStyle(fsUnderline));
    panel_.sBitBtn11->setOn(l.alignment == taLeftJustify);
    panel_.sBitBtn12->setOn(l.alignment == taCenter);
    panel_.sBitBtn13->setOn(l.alignment == taRightJustify);
    {
        const QSignalBlocker block(panel_.ztab);
        panel_.ztab->setChecked(l.showHint);
    }
    {
        const QSignalBlocker block(panel_.dopasuj);
        panel_.dopasuj->setChecked(l.shrinkToFit());
    }
    panel_.sBitBtn23->setOn(l.outline == 1);
    loading_ = false;
    // Runs after loading_ is cleared, so the loaded label counts as current.
    showWidthWarning();
}

void TextPanelController::showText(const QString &text)
{
    // The field takes the text without sEdit2Change writing it into the label.
    loading_ = true;
    panel_.sEdit2->setText(text);
    loading_ = false;
}

void TextPanelController::showWidthWarning()
{
    const TKLabel *l = designer_.current<TKLabel>(ElementKind::Label);
    // A text that shrinks to fit is too wide only when even its smallest size does not fit.
    const bool wide = l && (l->shrinkToFit() ? fitText(designer_.card(), *l).cut : widerThanCanvas(*l, designer_.card().size()));
    panel_.zaszeroki->setVisible(wide);
}

void TextPanelController::refit(TKLabel &l)
{
    designer_.card().fitInCanvas(l);
    designer_.changed();
}

void TextPanelController::reselect(TKLabel &l)
{
    // Hands the label to the selection tool again after its box changed; by the tool's
    // declaration, each of these calls hides the handles.
    SelectionTool &tool = designer_.sort1();
    tool.setActive(false);
    tool.setSelectControl(&l);
    tool.setActive(true);
}

void TextPanelController::sEdit2Change()
{
    TKLabel *l = label();
    if (!l)
        return;
    // A bound label whose text comes from its field is changed only by a listener of
    // boundTextEdited; with no listener, the text is stored as the caption like any other.
    if (l->boundField() != 0 && l->takesFieldText() &&
        isSignalConnected(QMetaMethod::fromSignal(&TextPanelController::boundTextEdited))) {
        emit boundTextEdited(*l, panel_.sEdit2->text());
        return;
    }
    // Left and width are taken before the caption changes, for the centring below.
    const int left = l->left, width = l->width;
    l->setCaption(panel_.sEdit2->text());
    reselect(*l);
    // A centred text keeps its centre (to the pixel the halving allows).
    if (l->alignment == taCenter)
        l->left = left - (l->width - width) / 2;
    // For the centring above, left 50 with width 100 growing to 131 gives left 50 - 15 = 35,
    // moving the centre from 100 to 100.5. refit then keeps the box inside the card.
    refit(*l);
}

void TextPanelController::JvFontComboBox1Change()
{
    TKLabel *l = label();
    if (!l)
        return;
    CardFont f = l->font();
    // Only the family changes; size, style and colour stay as they were.
    f.name = panel_.jvFontComboBox1->currentFont().family();
    l->setFont(f);
    refit(*l);
}

void TextPanelController::sEdit1Change()
{
    TKLabel *l = label();
    if (!l)
        return;
    bool ok = false;
    const int n = panel_.sEdit1->text().trimmed().toInt(&ok);
    // A non-number restores the label's size; that text runs this slot again and reapplies the
    // same size.
    if (!ok) {
        panel_.sEdit1->setText(QString::number(l->font().size()));
        return;
    }
    if (n > kMaxSize) {
        // Too large a number becomes 72, which the re-entered slot then applies.
        panel_.sEdit1->setText(QString::number(kMaxSize));
        return;
    }
    // A number below the smallest size is a number still being typed ("1" on the way to
    // "12"): the text keeps its size until the field holds a size it can take.
    if (n < kMinSize)
        return;
    CardFont f = l->font();
    f.setSize(n);
    l->setFont(f);
    // Here the fit comes before reselect, so the label is already fitted when it is handed to the
    // tool.
    designer_.card().fitInCanvas(*l);
    reselect(*l);
    designer_.changed();
}

BitBtn *TextPanelController::styleButton(TFontStyle style) const
{
    switch (style) {
    case fsBold: return panel_.sBitBtn8;
    case fsItalic: return panel_.sBitBtn9;
    // Any style other than bold or italic maps to the underline button.
    default: return panel_.sBitBtn10;
    }
}

void TextPanelController::toggleStyle(TFontStyle style)
{
    TKLabel *l = label();
    if (!l)
        return;
    BitBtn *b = styleButton(style);
    // The font follows the flipped button, so button and label stay in step only if they started
    // in step.
    const bool on = !b->isOn();
    b->setOn(on);
    CardFont f = l->font();
    f.setStyle(style, on);
    l->setFont(f);
    refit(*l);
    panel_.setFocus();
}

void TextPanelController::alignment(TAlignment a)
{
    TKLabel *l = label();
    if (!l)
        return;
    BitBtn *left = panel_.sBitBtn11, *centre = panel_.sBitBtn12, *right = panel_.sBitBtn13;
    BitBtn *pressed = a == taLeftJustify ? left : a == taCenter ? centre : right;
    // Pressing an unlit button lights it alone and sets its alignment.
    if (!pressed->isOn()) {
        left->setOn(a == taLeftJustify);
        centre->setOn(a == taCenter);
        right->setOn(a == taRightJustify);
        l->alignment = a;
    } else {
        // Switching an alignment off falls back to left alignment; only the left button's own
        // press leaves no button on.
        centre->setOn(false);
        right->setOn(false);
        left->setOn(a != taLeftJustify);
        // With centre lit, pressing centre gives left alignment with the left button lit. With
        // left lit, pressing left gives left alignment with no button lit.
        l->alignment = taLeftJustify;
    }
    refit(*l);
    panel_.setFocus();
}

void TextPanelController::sBitBtn23Click()
{
    TKLabel *l = label();
    if (!l)
        return;
    const bool on = !panel_.sBitBtn23->isOn();
    panel_.sBitBtn23->setOn(on);
    // outline is 1 with the button lit and 0 otherwise; load lights the button only when outline
    // is 1.
    l->outline = on ? 1 : 0;
    refit(*l);
    panel_.setFocus();
}

void TextPanelController::dopasujClick()
{
    TKLabel *l = label();
    if (!l)
        return;
    // Switched on here, a text shrinks down to 6 pt; a script may choose another minimum.
    l->shrinkMinTenths = panel_.dopasuj->isChecked() ? TKLabel::kDefaultShrinkMinTenths : 0;
    designer_.changed();
    showWidthWarning();
}

void TextPanelController::Shape2MouseDown()
{
    DesignerController::setTarget(panel_.Shape2, true);
    DesignerController::setTarget(panel_.Shape1, false);
}

void TextPanelController::Shape1MouseDown()
{
    DesignerController::setTarget(panel_.Shape1, true);
    DesignerController::setTarget(panel_.Shape2, false);
}

void TextPanelController::HexaColorPicker2Change(const QColor &color)
{
    TKLabel *l = label();
    if (!l)
        return;
    const TColor c = fromQColor(color);
    if (DesignerController::isTarget(panel_.Shape2)) {
        CardFont f = l->font();
        f.color = c;
        l->setFont(f);
        designer_.setSwatch(panel_.Shape2, c);
    } else {
        l->shadowColor = c;
        designer_.setSwatch(panel_.Shape1, c);
    }
    designer_.changed();
}

BitBtn *TextPanelController::directionButton(TDirection d) const
{
    switch (d) {
    case drUp: return panel_.sup;
    case drDown: return panel_.sdown;
    case drLeft: return panel_.sleft;
    case drRight: return panel_.sright;
    case drUpLeft: return panel_.supleft;
    case drUpRight: return panel_.supright;
    case drDownLeft: return panel_.sdownleft;
    case drDownRight: return panel_.sdownright;
    // Any value outside the eight directions, drNone included, has no button.
    default: return nullptr;
    }
}

void TextPanelController::showDirections(TDirection d)
{
    // Lights only the button of d; with drNone, every button goes dark.
    for (int i = drUp; i <= drDownRight; ++i)
        directionButton(TDirection(i))->setOn(i == d);
}

void TextPanelController::shadow(TDirection d)
{
    TKLabel *l = label();
    if (!l)
        return;
    // Pressing an unlit direction gives a shadow of size 1 that way; pressing the lit one removes
    // the shadow.
    if (!directionButton(d)->isOn()) {
        l->shadowSize = 1;
        l->shadowDirection = d;
    } else {
        l->shadowSize = 0;
        l->shadowDirection = drNone;
    }
    showDirections(l->shadowDirection);
    designer_.changed();
    panel_.setFocus();
}

void TextPanelController::sEdit4Change()
{
    TKLabel *l = label();
    if (!l)
        return;
    bool ok = false;
    const int n = panel_.sEdit4->text().trimmed().toInt(&ok);
    // A non-number restores the stored depth.
    if (!ok) {
        panel_.sEdit4->setText(QString::number(l->shadowDepth));
        return;
    }
    // Distances are cut to 0..10, as the up/down cuts its larger steps.
    if (n > kMaxDepth || n < 0) {
        // The clamped text runs this slot again and is stored: -3 becomes 0, and 15 becomes 10.
        panel_.sEdit4->setText(QString::number(n < 0 ? 0 : kMaxDepth));
        return;
    }
    l->shadowDepth = n;
    designer_.changed();
}

void TextPanelController::sBitBtn1Click()
{
    // These act only while a label is current and no load is running.
    if (label())
        designer_.bringCurrentToFront();
}

void TextPanelController::sBitBtn2Click()
{
    if (label())
        designer_.sendCurrentToBack();
}

void TextPanelController::sButton2Click()
{
    if (label())
        designer_.deleteCurrent();
}
}  // namespace tessaly
