#include "designer/editing/DesignerController.h"

#include "designer/canvas/CardCanvas.h"
#include "designer/editing/CodePanelController.h"
#include "designer/editing/DesignAids.h"
#include "designer/editing/ElementMenu.h"
#include "designer/editing/HistoryController.h"
#include "designer/editing/PictureFile.h"
#include "designer/editing/PicturePanelController.h"
#include "designer/editing/SelectionTool.h"
#include "designer/editing/ShapePanelController.h"
#include "designer/editing/TextPanelController.h"
#include "designer/model/CardHistory.h"
#include "designer/model/TextEditingPort.h"
#include "designer/ui/TForm1.h"
#include "platform/dialogs/Dialogs.h"
#include "shell/settings/FileFolders.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScopeGuard>

namespace tessaly {
namespace {
// The designer's side of TextEditingPort, over its own controllers.
class DesignerTextEditing final : public TextEditingPort {
public:
    explicit DesignerTextEditing(DesignerController &designer) : designer_(designer)
    {
        connect(&designer_.textPanel(), &TextPanelController::boundTextEdited, this,
                &TextEditingPort::boundTextEdited);
        connect(&designer_.history(), &CardHistory::restored, this, &TextEditingPort::cardRestored);
    }

    TKLabel *currentText() const override { return designer_.current<TKLabel>(ElementKind::Label); }
    bool picking() const override { return designer_.mode() == DesignerMode::PickField; }
    void startPicking() override { designer_.setMode(DesignerMode::PickField); }
    void endPicking() override { designer_.setMode(DesignerMode::PickDone); }
    void reloadText() override
    {
        if (TKLabel *label = currentText())
            designer_.textPanel().load(*label);
    }
    void showPanelText(const QString &text) override { designer_.textPanel().showText(text); }
    int panelCursor() const override { return designer_.form().sPanel1->sEdit2->cursorPosition(); }
    void textBoxChanged(TKLabel &label) override
    {
        SelectionTool &tool = designer_.sort1();
        if (designer_.currentElement() != &label || !tool.isActive())
            return;
        tool.setActive(false);
        tool.setSelectControl(&label);
        tool.setActive(true);
    }

private:
    DesignerController &designer_;
};
}  // namespace

DesignerController::DesignerController(TForm1 &form, CardDocument &document, QObject *parent)
    : QObject(parent), form_(form), canvas_(form.ScrollBox1), document_(document)
{
    setObjectName(QStringLiteral("DesignerController"));
    form_.ScrollBox1->setCard(&document_.card());
    form_.ScrollBox1->installEventFilter(this);
    // A click on the card takes the keys from the field or grid used before: a size typed
    // there is entered first, and Delete or the arrows then act on the card.
    form_.ScrollBox1->setFocusPolicy(Qt::ClickFocus);
    // The canvas follows the document, whoever changed it.
    connect(&document_, &CardDocument::changed, form_.ScrollBox1, &CardCanvas::cardChanged);
    connect(&document_, &CardDocument::replaced, this, [this] {
        sort1_->setCard(&document_.card());
        if (canvas_)
            form_.ScrollBox1->setCard(&document_.card());
        cardReset();
    });
    // The other side takes the canvas; what was held or shown in a panel stays on its side, and
    // typing on this side never merges with typing on the other.
    connect(&document_, &CardDocument::sideShown, this, [this] {
        history().breakMerge();
        sort1_->setCard(&document_.card());
        if (canvas_)
            form_.ScrollBox1->setCard(&document_.card());
        letGo();
    });
    // The switch asks for a side and shows the one the document shows (a new card: the front).
    SideSwitch *sides = form_.sideSwitch;
    connect(sides, &SideSwitch::sideChosen, this, [this](bool back) {
        // What was typed on this side is its step, recorded before the other side shows.
        commitSizeFields();
        history().flush();
        document_.showSide(back ? CardSide::Back : CardSide::Front);
    });
    for (auto signal : {&CardDocument::sideShown, &CardDocument::replaced})
        connect(&document_, signal, sides, [this, sides] { sides->setBackShown(document_.side() == CardSide::Back); });

    sort1_ = new SelectionTool(&form_, form_.ScrollBox1, &document_.card(), this);
    sort1_->onBeforeSelect = [this](Element &e) { sort1BeforeSelect(e); };
    sort1_->onCanMove = [this](Element &e) { sort1CanMove(e); };
    sort1_->onCanResize = [this](Element &e) { sort1CanResize(e); };
    sort1_->onChanged = [this] { changed(); };
    // The help view lies over the card: the handles must not show through it or take presses.
    helpView_ = form_.red1;
    form_.red1->installEventFilter(this);

    text_ = std::make_unique<TextPanelController>(*this, *form_.sPanel1);
    shape_ = std::make_unique<ShapePanelController>(*this, *form_.sPanel3);
    picture_ = std::make_unique<PicturePanelController>(*this, *form_.sPanel4);
    code_ = std::make_unique<CodePanelController>(*this, *form_.sPanelQr);

    Toolbar *bar = form_.sPanel2;
    connect(bar->sBitBtn3, &QAbstractButton::clicked, this, &DesignerController::sBitBtn3Click);
    connect(bar->sBitBtn4, &QAbstractButton::clicked, this, &DesignerController::sBitBtn4Click);
    connect(bar->sBitBtn5, &QAbstractButton::clicked, this, &DesignerController::sBitBtn5Click);
    connect(bar->sBitBtn14, &QAbstractButton::clicked, this, &DesignerController::sBitBtn14Click);
    connect(bar->sBitBtnQr, &QAbstractButton::clicked, this, &DesignerController::sBitBtnQrClick);
    // The settings button ends every click mode too.
    connect(form_.sBitBtn18, &QAbstractButton::clicked, this, [this] { setMode(DesignerMode::None); });
    connect(form_.scox, &QLineEdit::textChanged, this, &DesignerController::scoxChange);
    connect(form_.scoy, &QLineEdit::textChanged, this, &DesignerController::scoyChange);
    connect(form_.scow, &QLineEdit::editingFinished, this, &DesignerController::scowChange);
    connect(form_.scoh, &QLineEdit::editingFinished, this, &DesignerController::scohChange);
    // A position typed outside the card stays in its field only while it is being typed.
    for (QLineEdit *field : {form_.scox, form_.scoy})
        connect(field, &QLineEdit::editingFinished, this, [this] { refreshFields(true); });
    // Whatever changed the held element (a drag, an arrow, a new text), its fields follow.
    connect(&document_, &CardDocument::changed, this, [this] { refreshFields(); });
    history_ = std::make_unique<HistoryController>(*this);
    aids_ = std::make_unique<DesignAids>(*this);
    menu_ = std::make_unique<ElementMenu>(*this);
    sort1_->snapMove = [this](const QRect &box) { return aids_->snapMove(box); };
    sort1_->snapResize = [this](QPoint p, int k) { return aids_->snapResize(p, k); };
    sort1_->onEnded = [this] { aids_->gestureOver(); };
    textEditing_ = std::make_unique<DesignerTextEditing>(*this);
    // Showing the other side of the card is a card of its own to the selection.
    connect(&document_, &CardDocument::sideShown, this, [this] {
        sort1_->setCard(&document_.card());
        if (canvas_)
            form_.ScrollBox1->setCard(&document_.card());
        cardReset();
    });
}

DesignerController::~DesignerController()
{
    textEditing_.reset();
    menu_.reset();
    aids_.reset();
    history_.reset();
    // Owned by the window, the controller may outlive the canvas as the window closes.
    if (canvas_) {
        canvas_->removeEventFilter(this);
        form_.ScrollBox1->setCard(nullptr);
    }
}

Element *DesignerController::currentElement() const
{
    return card().elementAt(current_);
}

void DesignerController::changed()
{
    document_.notifyChanged();
}

namespace {
bool isInsertMode(DesignerMode mode)
{
    return mode == DesignerMode::InsertText || mode == DesignerMode::InsertShape || mode == DesignerMode::InsertPicture ||
           mode == DesignerMode::InsertBackground || mode == DesignerMode::InsertCode;
}
}  // namespace

Element *DesignerController::elementAt(QPoint p) const
{
    const QList<Element *> &stack = card().stacking();
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        if ((*it)->visible && pressBox(**it, card().size()).contains(p))
            return *it;
    return nullptr;
}

bool DesignerController::eventFilter(QObject *watched, QEvent *event)
{
    if (helpView_ && watched == helpView_.data() && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        sort1_->setCovered(event->type() == QEvent::Show);
        return QObject::eventFilter(watched, event);
    }
    // Compared through the guarded pointer: while the window is torn down, form_ is no
    // longer a whole TForm1.
    if (!canvas_ || watched != canvas_.data())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(event);
        // The handles lie on the view; the card is found in its own units.
        const QPoint view = me->position().toPoint();
        const QPoint p = form_.ScrollBox1->toCardPoint(view);
        if (aids_->isBusy()) {
            if (me->buttons() & Qt::LeftButton)
                return true;
            aids_->abortGesture();  // its release went astray
        }
        if (sort1_->isDragging() || sort1_->isResizing()) {
            if (me->buttons() & Qt::LeftButton)
                return true;  // another button during a gesture: the tool keeps the mouse
            // The left button is up, so its release went astray: that gesture is over.
            sort1_->isResizing() ? sort1_->endResize() : sort1_->endDrag();
            gestureEnded();
        }
        if (aids_->press(me, p))
            return true;
        // The handles lie over the card: a press at a handle's place resizes.
        if (const int k = sort1_->handleAt(view); k >= 0) {
            if (me->button() == Qt::LeftButton) {
                sort1_->beginResize(k, me->globalPosition().toPoint());
                gestureBegun();
            }
            return true;
        }
        Element *hit = elementAt(p);
        if (hit && hit->kind() == ElementKind::Background && event->type() == QEvent::MouseButtonDblClick &&
            mode_ == DesignerMode::None) {
            // Where only the background is, a press lets go; a double click takes the background.
            select(hit);
            return true;
        }
        if (hit && sort1_->takesPressOn(hit)) {
            // Every press on the held element belongs to the tool; only the left button drags.
            if (me->button() == Qt::LeftButton) {
                sort1_->beginDrag(me->globalPosition().toPoint());
                gestureBegun();
            }
        } else {
            const bool bare = mode_ == DesignerMode::None && (!hit || hit->kind() == ElementKind::Background);
            const bool inserting = isInsertMode(mode_);
            if (hit)
                CntrlMouseDown({hit, nullptr}, me->button(), me->modifiers(), p - QPoint(hit->left, hit->top));
            else
                CntrlMouseDown({nullptr, form_.ScrollBox1}, me->button(), me->modifiers(), p);
            if (bare && me->button() == Qt::LeftButton && event->type() == QEvent::MouseButtonPress) {
                // A drag from the bare card draws a selection rectangle.
                aids_->beginBand(p);
            } else if (!inserting && hit && me->button() == Qt::LeftButton && sort1_->takesPressOn(hit)) {
                // The press that selected an element also grabs it: press and drag moves it at once.
                sort1_->beginDrag(me->globalPosition().toPoint());
                gestureBegun();
            }
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (aids_->move(me, form_.ScrollBox1->toCardPoint(me->position().toPoint())))
            return true;
        // Alt held lets the element go where the pointer puts it.
        sort1_->snapping = !(me->modifiers() & Qt::AltModifier);
        if (sort1_->isResizing())
            sort1_->resizeTo(me->globalPosition().toPoint());
        else if (sort1_->isDragging())
            sort1_->dragTo(me->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        // The gesture ends with the left button; another button let go changes nothing.
        if (me->button() != Qt::LeftButton)
            return true;
        if (aids_->release(me, form_.ScrollBox1->toCardPoint(me->position().toPoint())))
            return true;
        if (sort1_->isResizing())
            sort1_->endResize();
        else if (sort1_->isDragging())
            sort1_->endDrag();
        gestureEnded();
        return true;
    }
    case QEvent::ContextMenu: {
        auto *ce = static_cast<QContextMenuEvent *>(event);
        const Element *e = currentElement();
        // From the keyboard the menu opens over the current element, wherever the pointer is.
        if (ce->reason() == QContextMenuEvent::Keyboard && e && e->kind() != ElementKind::Background)
            contextMenu(e->rect().center(),
                        form_.ScrollBox1->mapToGlobal(form_.ScrollBox1->toView(QPointF(e->rect().center())).toPoint()));
        else
            contextMenu(form_.ScrollBox1->toCardPoint(ce->pos()), ce->globalPos());
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

void DesignerController::gestureBegun()
{
    // A drag or resize is one step from press to release, however many moves it takes.
    if (!gestureHeld_ && (sort1_->isDragging() || sort1_->isResizing() || aids_->isBusy())) {
        gestureHeld_ = true;
        history_->history().hold();
    }
}

void DesignerController::gestureEnded()
{
    if (gestureHeld_) {
        gestureHeld_ = false;
        history_->history().release();
    }
}

CardHistory &DesignerController::history() const
{
    return history_->history();
}

void DesignerController::setMode(DesignerMode mode)
{
    mode_ = mode;
    // The insert buttons look pressed while their mode waits for a click on the card.
    Toolbar *bar = form_.sPanel2;
    const std::pair<BitBtn *, DesignerMode> buttons[] = {{bar->sBitBtn3, DesignerMode::InsertText},
                                                         {bar->sBitBtn4, DesignerMode::InsertShape},
                                                         {bar->sBitBtn5, DesignerMode::InsertPicture},
                                                         {bar->sBitBtn14, DesignerMode::InsertBackground},
                                                         {bar->sBitBtnQr, DesignerMode::InsertCode}};
    for (const auto &[button, m] : buttons) {
        button->setCheckable(true);
        button->setChecked(m == mode);
    }
}

void DesignerController::elementMoved(Element &e)
{
    // The handles follow the element.
    if (sort1_->selectControl() == &e && sort1_->isActive()) {
        sort1_->setActive(false);
        sort1_->setActive(true);
    }
    changed();
}

QPoint DesignerController::toCanvas(const PressSender &sender, QPoint xy) const
{
    if (sender.element)
        return QPoint(sender.element->left, sender.element->top) + xy;
    if (sender.widget && sender.widget != form_.ScrollBox1)
        return form_.ScrollBox1->toCardPoint(form_.ScrollBox1->mapFromGlobal(sender.widget->mapToGlobal(xy)));
    return xy;
}

void DesignerController::CntrlMouseDown(PressSender sender, Qt::MouseButton button, Qt::KeyboardModifiers,
                                        QPoint xy)
{
    commitSizeFields();
    sort1_->setSelectControl(nullptr);
    if (sort1_->isActive())
        sort1_->setActive(false);
    showPositionFields(false);

    if (isInsertMode(mode_)) {
        // An insertion is one step, even when a file dialog runs the event loop halfway.
        history_->history().hold();
        const auto releaseHistory = qScopeGuard([this] { history_->history().release(); });
        if (button == Qt::LeftButton) {
            const DesignerMode mode = mode_;
            guarded(&form_, [&] {
                switch (mode) {
                case DesignerMode::InsertText: insertText(toCanvas(sender, xy)); break;
                case DesignerMode::InsertShape: insertShape(toCanvas(sender, xy)); break;
                case DesignerMode::InsertPicture: insertPicture(toCanvas(sender, xy)); break;
                case DesignerMode::InsertBackground: insertBackground(); break;
                case DesignerMode::InsertCode: code_->insertAt(toCanvas(sender, xy)); break;
                default: break;
                }
            });
        }
    } else if (sender.element && sender.element->kind() != ElementKind::Background) {
        // Also right after a contact field was chosen: the press that ends the pick selects.
        select(sender.element);
    } else if (sender.widget == form_.ScrollBox1 || sender.element) {
        letGo();
    }
    setMode(DesignerMode::None);
    changed();
}

void DesignerController::letGo()
{
    aids_->dropGroup();
    sort1_->setSelectControl(nullptr);
    sort1_->setActive(false);
    showPositionFields(false);
    current_ = -1;
    form_.sPanel6->rama->hide();
    showSettingsPanel();
    changed();
}

void DesignerController::contextMenu(QPoint canvasPoint, QPoint global)
{
    // The press before it chose what the menu is for: the element under the pointer when it
    // became current, the empty card otherwise (paste only).
    Element *hit = elementAt(canvasPoint);
    const QList<Element *> chosen = aids_->selection();
    if (hit && hit->kind() != ElementKind::Background && !chosen.contains(hit))
        return;
    menu_->popup(global, hit && chosen.contains(hit));
}

void DesignerController::showPanel(QWidget *panel)
{
    for (QWidget *p : {static_cast<QWidget *>(form_.sPanel1), static_cast<QWidget *>(form_.sPanel3),
                       static_cast<QWidget *>(form_.sPanel4), static_cast<QWidget *>(form_.sPanelQr),
                       static_cast<QWidget *>(form_.sPanel7)})
        if (p != panel)
            p->hide();
    panel->show();
}

void DesignerController::showSettingsPanel()
{
    showPanel(form_.sPanel7);
}

void DesignerController::showPositionFields(bool show)
{
    for (QWidget *w : {static_cast<QWidget *>(form_.cox), static_cast<QWidget *>(form_.coy),
                       static_cast<QWidget *>(form_.cow), static_cast<QWidget *>(form_.coh),
                       static_cast<QWidget *>(form_.scox), static_cast<QWidget *>(form_.scoy),
                       static_cast<QWidget *>(form_.scow), static_cast<QWidget *>(form_.scoh)})
        w->setVisible(show);
    if (!show)
        fieldsFor_ = nullptr;
}

void DesignerController::refreshFields(bool force)
{
    const Element *e = sort1_->selectControl();
    if (!e) {
        showPositionFields(false);
        return;
    }
    // A field being typed into keeps its text while the same element is shown.
    const bool other = e != fieldsFor_;
    fieldsFor_ = e;
    const std::pair<QLineEdit *, int> fields[] = {
        {form_.scox, e->left}, {form_.scoy, e->top}, {form_.scow, e->width}, {form_.scoh, e->height}};
    for (const auto &[field, value] : fields) {
        if (!force && !other && field->hasFocus())
            continue;
        const QSignalBlocker block(field);
        field->setText(QString::number(value));
    }
    showPositionFields(true);
    fieldsFor_ = e;
}

void DesignerController::select(Element *element)
{
    if (!element)
        return;
    aids_->dropGroup();
    switch (element->kind()) {
    case ElementKind::Label: {
        auto &label = static_cast<TKLabel &>(*element);
        sort1_->setActive(true);
        sort1_->setSelectControl(&label);
        current_ = card().indexOf(&label);
        showPanel(form_.sPanel1);
        text_->load(label);
        form_.sPanel6->rama->hide();
        emit textEditing_->textSelected(label);
        refreshFields();
        break;
    }
    case ElementKind::Shape: {
        form_.sPanel6->rama->hide();
        sort1_->setActive(true);
        sort1_->setSelectControl(element);
        current_ = card().indexOf(element);
        shape_->load(static_cast<TKShape &>(*element));
        refreshFields();
        break;
    }
    case ElementKind::Image: {
        form_.sPanel6->rama->hide();
        sort1_->setActive(true);
        sort1_->setSelectControl(element);
        current_ = card().indexOf(element);
        if (static_cast<TKImage &>(*element).code)
            code_->load(static_cast<TKImage &>(*element));
        else
            picture_->loadPicture(static_cast<TKImage &>(*element));
        refreshFields();
        break;
    }
    case ElementKind::Background: {
        form_.sPanel6->rama->hide();
        sort1_->setActive(false);
        sort1_->setSelectControl(nullptr);
        showPositionFields(false);
        current_ = card().indexOf(element);
        picture_->loadBackground(static_cast<TKImage2 &>(*element));
        break;
    }
    }
    changed();
}

void DesignerController::sBitBtn3Click()
{
    setMode(DesignerMode::InsertText);
    sort1_->setActive(false);
}

void DesignerController::sBitBtn4Click()
{
    setMode(DesignerMode::InsertShape);
    sort1_->setActive(false);
    form_.sPanel3->jvShape1->update();
}

void DesignerController::sBitBtn5Click()
{
    setMode(DesignerMode::InsertPicture);
    sort1_->setActive(false);
}

void DesignerController::sBitBtn14Click()
{
    // A card has one background: the button then takes it, since a press on the card where
    // only the background lies lets go instead.
    if (TKImage2 *bg = card().background()) {
        commitSizeFields();
        setMode(DesignerMode::None);
        sort1_->setSelectControl(nullptr);
        sort1_->setActive(false);
        select(bg);
        return;
    }
    setMode(DesignerMode::InsertBackground);
    CntrlMouseDown({nullptr, form_.sPanel2->sBitBtn14}, Qt::LeftButton, Qt::NoModifier, QPoint(0, 0));
}

void DesignerController::sBitBtnQrClick()
{
    setMode(DesignerMode::InsertCode);
    sort1_->setActive(false);
}

void DesignerController::insertText(QPoint at)
{
    TKLabel *label = card().insertText(at);
    setMode(DesignerMode::None);
    sort1_->setActive(true);
    form_.sPanel2->setFocus();
    select(label);
    sort1_->setActive(false);
}

void DesignerController::insertShape(QPoint at)
{
    TKShape *shape = card().insertShape(at);
    shape_->resetLists();
    setMode(DesignerMode::None);
    sort1_->setActive(true);
    form_.sPanel2->setFocus();
    select(shape);
    sort1_->setActive(false);
}

QString DesignerController::askPictureFile(const QString &directory)
{
    const QString chosen = openFileFor(FolderKind::Pictures, &form_, form_.OpenPictureDialog1->title(),
                                       form_.programFile(directory), dialogFilter(QLatin1String(kPictureFilter)));
    form_.sPanel2->update();
    // A cancelled dialog, or a name that names no file, inserts nothing.
    return !chosen.isEmpty() && QFileInfo(chosen).isFile() ? chosen : QString();
}

void DesignerController::insertPicture(QPoint at)
{
    const QString file = askPictureFile(QStringLiteral("clipart"));
    if (file.isEmpty())
        return;
    // Read before anything is created: a file that is no picture leaves the card as it was
    // (an empty box would stay invisible on the card and catch clicks).
    Picture picture = readPictureFile(file);
    auto created = std::make_unique<TKImage>();
    created->name = card().nextFreeName(QStringLiteral("KImage"));
    applyInsertionValues(*created);
    created->setRect(QRect(at, QSize(50, 50)));
    TKImage *image = card().add(std::move(created));
    setMode(DesignerMode::None);
    sort1_->setActive(true);
    changed();

    image->picture = std::move(picture);
    // A new picture lands in the middle of the card at its own ratio, small enough to leave
    // the design around it visible, and on top with its handles, ready to be placed.
    image->setRect(insertedPictureBox(image->picture.size(), card().size()));
    card().fitPictureInCanvas(*image);
    showInEffectsPreview(image->picture);
    form_.sPanel2->update();
    select(image);
    sort1_->showHandles();
}

void DesignerController::insertBackground()
{
    if (card().findByName(QStringLiteral("KItlo1")))
        return;
    const QString file = askPictureFile(QStringLiteral("backgrounds"));
    if (file.isEmpty())
        return;
    Picture picture = readPictureFile(file);
    TKImage2 *bg = card().insertBackground(Picture());
    setMode(DesignerMode::None);
    sort1_->setActive(true);
    card().sendToBack(bg);
    changed();

    bg->picture = std::move(picture);
    showInEffectsPreview(bg->picture);
    card().fitInCanvas(*bg);
    form_.sPanel2->update();
    select(bg);
}

void DesignerController::showInEffectsPreview(const Picture &picture)
{
    QLabel *preview = form_.sPanel4->ProEffectImage;
    const QImage &img = picture.image();
    // A metafile (or a picture that did not decode) leaves no earlier picture in the preview.
    if (picture.isMetafile() || img.isNull())
        preview->clear();
    else
        preview->setPixmap(QPixmap::fromImage(img.scaled(preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    emit effectsPictureChanged(picture);
}

void DesignerController::cardReset()
{
    if (aids_)
        aids_->dropGroup();
    sort1_->setSelectControl(nullptr);
    sort1_->setActive(false);
    showPositionFields(false);
    current_ = -1;
    changed();
}

void DesignerController::bringCurrentToFront()
{
    Element *e = currentElement();
    if (!e || e->kind() == ElementKind::Background)
        return;
    card().bringToFront(e);
    changed();
}

void DesignerController::sendCurrentToBack()
{
    Element *e = currentElement();
    if (!e)
        return;
    card().sendToBack(e);
    card().keepBackgroundAtBottom();
    changed();
}

void DesignerController::deleteCurrent()
{
    if (aids_->deleteGroup())
        return;
    Element *e = currentElement();
    sort1_->setActive(false);
    sort1_->setSelectControl(nullptr);
    if (e)
        card().remove(e);
    // The index would now name another element, which hidden panels must not edit.
    current_ = -1;
    showSettingsPanel();
    changed();
}

void DesignerController::setSwatch(ColorSwatch *swatch, TColor color)
{
    swatchColors_[swatch] = color;
    swatch->setColor(toQColor(color));
}

TColor DesignerController::swatchColor(ColorSwatch *swatch) const
{
    const auto it = swatchColors_.constFind(swatch);
    if (it != swatchColors_.constEnd() && toQColor(*it) == swatch->color())
        return *it;
    return fromQColor(swatch->color());
}

bool DesignerController::isTarget(const ColorSwatch *swatch)
{
    return swatch->borderWidth() == 2;
}

void DesignerController::setTarget(ColorSwatch *swatch, bool target)
{
    if (target)
        swatch->setBorder(Qt::red, 2);
    else
        swatch->setBorder(Qt::black, 1);
}

void DesignerController::sort1BeforeSelect(Element &e)
{
    referenceSize = QSize(e.width, e.height);
    refreshFields(true);
}

void DesignerController::sort1CanMove(Element &)
{
    // The fields follow each step once it is made (refreshFields on the card's change).
}

void DesignerController::sort1CanResize(Element &e)
{
    if (auto *image = current<TKImage>(ElementKind::Image)) {
        if (image == &e && image->proportional)
            applyProportionalRule(*image);
        card().fitPictureInCanvas(*image);
    }
}

void DesignerController::applyProportionalRule(TKImage &image)
{
    const int pw = image.picture.width(), ph = image.picture.height();
    if (image.picture.isNull() || pw <= 0 || ph <= 0)
        return;
    const int w = image.width, h = image.height;
    if (h != referenceSize.height())
        image.width = qMax(1, mulDivBankers(h, pw, ph));
    if (w != referenceSize.width())
        image.height = qMax(1, mulDivBankers(w, ph, pw));
    referenceSize = QSize(image.width, image.height);
}

void DesignerController::scoxChange()
{
    positionChange(true);
}

void DesignerController::scoyChange()
{
    positionChange(false);
}

void DesignerController::positionChange(bool x)
{
    Element *e = sort1_->selectControl();
    if (!e)
        return;
    QLineEdit *field = x ? form_.scox : form_.scoy;
    bool ok = false;
    const int n = field->text().trimmed().toInt(&ok);
    if (!ok) {
        field->setText(QString::number(x ? e->left : e->top));
        return;
    }
    const int room = x ? card().width() - e->width : card().height() - e->height;
    if (n >= 0 && n <= room) {
        const int by = n - (x ? e->left : e->top);
        // A group follows its first element, as one.
        if (aids_->isGroup())
            moveElements(card(), aids_->selection(), x ? QPoint(by, 0) : QPoint(0, by));
        else
            (x ? e->left : e->top) = n;
        changed();
    }
    // While the mouse drags or resizes, the fields only follow it: re-toggling the tool would
    // take the handles from under the pointer.
    if (sort1_->isDragging() || sort1_->isResizing())
        return;
    sort1_->setActive(false);
    sort1_->setActive(true);
}

void DesignerController::scowChange()
{
    sizeChange(true);
}

void DesignerController::scohChange()
{
    sizeChange(false);
}

void DesignerController::commitSizeFields()
{
    if (form_.scow->isModified())
        sizeChange(true);
    if (form_.scoh->isModified())
        sizeChange(false);
}

void DesignerController::sizeChange(bool width)
{
    Element *e = sort1_->selectControl();
    QLineEdit *field = width ? form_.scow : form_.scoh;
    field->setModified(false);
    if (!e)
        return;
    bool ok = false;
    const int n = field->text().trimmed().toInt(&ok);
    const QRect before = e->rect();
    if (ok && n >= 1) {
        const int cw = card().width(), ch = card().height();
        auto *image = e->kind() == ElementKind::Image ? static_cast<TKImage *>(e) : nullptr;
        const int pw = image ? image->picture.width() : 0, ph = image ? image->picture.height() : 0;
        if (image && image->proportional && !image->picture.isNull() && pw > 0 && ph > 0) {
            // The other side follows; a box too large for the card shrinks whole.
            int w = width ? n : mulDivBankers(n, pw, ph);
            int h = width ? mulDivBankers(n, ph, pw) : n;
            if (w > cw) {
                w = cw;
                h = mulDivBankers(cw, ph, pw);
            }
            if (h > ch) {
                h = ch;
                w = mulDivBankers(ch, pw, ph);
            }
            e->width = qMax(1, w);
            e->height = qMax(1, h);
            referenceSize = QSize(e->width, e->height);
        } else {
            (width ? e->width : e->height) = qMin(n, width ? cw : ch);
        }
        if (image)
            card().fitPictureInCanvas(*e);
        else
            card().fitInCanvas(*e);
    }
    if (e->rect() != before) {
        // Each size entered is an undo step of its own, even typed twice into one field.
        history_->separateStep();
        changed();
        if (sort1_->isActive() && !sort1_->isDragging() && !sort1_->isResizing()) {
            sort1_->setActive(false);
            sort1_->setActive(true);
        }
    }
    // The field shows what the element became: a size cut to the card, or the old one.
    refreshFields(true);
}
}  // namespace tessaly
