/*
 * Connects the card history to the designer window: undo and redo come from the two toolbar
 * buttons or from keys, and a merge key decides which successive changes fold into one step. An
 * application-wide event filter watches presses and key presses inside the designer form, and each
 * one records the control used; a change of control breaks merging in the history. Keys that no
 * editing control takes become designer commands: undo and redo, clipboard actions, zoom, select
 * all, arrow moves, Delete and Escape. restore() clones both card sides before undoing, so that
 * afterwards it can find and select the element the step changed.
 */
#include "designer/editing/HistoryController.h"

#include "designer/editing/DesignAids.h"
#include "designer/editing/DesignerController.h"
#include "designer/editing/ElementMenu.h"
#include "designer/editing/SelectionTool.h"
#include "designer/ui/TForm1.h"
#include "platform/widgets/UpDown.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextEdit>

namespace tessaly {
namespace {
// Controls that take the keys themselves: typing, arrows and Delete belong to them.
bool editsKeys(const QWidget *w)
{
    // Any of these widget kinds claims the keys, lists and sliders included; a null widget gives
    // false, since qobject_cast of null is null.
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w) ||
           qobject_cast<const QAbstractSlider *>(w);
}

// Controls whose repeated use is one step: a text field typed into, an up-down held down.
bool mergesSteps(const QWidget *w)
{
    // A cleared control never merges, so stepKey gives it an empty key.
    if (!w)
        return false;
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
        qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
        return true;
    // The walk starts at the widget itself and climbs its parents, so a child of an UpDown, such
    // as one of its buttons, counts as the UpDown.
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (qobject_cast<const UpDown *>(p))
            return true;
    return false;
}
}  // namespace

HistoryController::HistoryController(DesignerController &designer, QObject *parent)
    : QObject(parent), designer_(designer), history_(designer.document(), this)
{
    setObjectName(QStringLiteral("HistoryController"));
    // The history asks this controller for the merge key of each change it records.
    history_.stepKey = [this] { return stepKey(); };
    Toolbar *bar = designer_.form().sPanel2;
    connect(bar->sBitBtnUndo, &QAbstractButton::clicked, this, &HistoryController::undo);
    connect(bar->sBitBtnRedo, &QAbstractButton::clicked, this, &HistoryController::redo);
    connect(&history_, &CardHistory::stateChanged, this, &HistoryController::updateButtons);
    // Installed on the application, the filter sees events for every widget; eventFilter narrows
    // them to the designer form, and the destructor removes the filter again.
    qApp->installEventFilter(this);
    // Sets the buttons for the history's state at start, before any stateChanged arrives.
    updateButtons();
}

HistoryController::~HistoryController()
{
    qApp->removeEventFilter(this);
}

void HistoryController::undo()
{
    restore(false);
}

void HistoryController::redo()
{
    restore(true);
}

void HistoryController::restore(bool forward)
{
    // The name is kept, not the pointer: the restored card holds other element objects, and the
    // name finds the counterpart.
    const Element *current = designer_.currentElement();
    const QString name = current ? current->name : QString();
    CardDocument &document = designer_.document();
    const CardSide side = document.side();
    // Clones of both sides as they were before the step, so the old side can be compared with the
    // restored one even when the step changes which side is shown.
    const std::unique_ptr<Card> front = document.front().clone(), back = document.back().clone();
    // The restored card replaces the old one, which takes the current element with it. The
    // current element stays current when its side is still shown; otherwise the element the
    // step changed becomes it.
    bool done = false;
    {
        // restoring_ is true only during the undo or redo call, and the rollback resets it on
        // leaving the scope, also when the call throws.
        const QScopedValueRollback<bool> restoring(restoring_, true);
        done = forward ? history_.redo() : history_.undo();
    }
    // Nothing to undo or redo: selection and merge state stay as they were.
    if (!done)
        return;
    const Card &before = document.side() == CardSide::Front ? *front : *back;
    // The name is looked up only when the same side is shown; on the other side the lookup is
    // skipped.
    Element *again = document.side() == side ? designer_.card().findByName(name) : nullptr;
    if (!again)
        again = designer_.card().findByName(changedElement(before, designer_.card()));
    if (again)
        designer_.select(again);
    else
        designer_.showSettingsPanel();
    // Reloading the panel writes the same values back: nothing to record.
    history_.flush();
    // After a restore the next change starts a fresh step: neither the control nor an arrow run
    // carries over.
    control_.clear();
    arrowRun_ = false;
}

void HistoryController::updateButtons()
{
    Toolbar *bar = designer_.form().sPanel2;
    bar->sBitBtnUndo->setEnabled(history_.canUndo());
    bar->sBitBtnRedo->setEnabled(history_.canRedo());
}

// Changes with equal non-empty keys merge. An arrow run keys on the element alone, e.g.
// "arrows:Text1"; a merging control keys on its address and the element, so typing in one field
// for two elements gives two steps; anything else gives an empty key.
QString HistoryController::stepKey() const
{
    const Element *e = designer_.currentElement();
    const QString element = e ? e->name : QString();
    if (arrowRun_)
        return QStringLiteral("arrows:") + element;
    if (!mergesSteps(control_))
        return QString();
    return QString::number(quintptr(control_.data())) + QLatin1Char(':') + element;
}

// Repeated use of the same control keeps the run going; a different control, or null, ends the
// arrow run and makes the history start a new step with the next change.
void HistoryController::controlUsed(QWidget *control)
{
    if (control == control_)
        return;
    control_ = control;
    arrowRun_ = false;
    history_.breakMerge();
}

bool HistoryController::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only presses, double clicks and key presses matter; every other event passes through
    // untouched.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *w = qobject_cast<QWidget *>(watched);
    TForm1 &form = designer_.form();
    // Widgets outside the designer form are ignored.
    if (!w || (w != &form && !form.isAncestorOf(w)))
        return QObject::eventFilter(watched, event);
    // A mouse press marks the pressed widget as the control; the event still reaches it.
    if (type != QEvent::KeyPress) {
        controlUsed(w);
        return QObject::eventFilter(watched, event);
    }
    auto *key = static_cast<QKeyEvent *>(event);
    // Keys taken as designer commands are consumed here and never reach the widget.
    if (escapeKey(key) || designerKey(key, w))
        return true;
    // Keys go to the focus widget first and on to its parents; the control is the first.
    // Shift and the like alone use no control.
    const bool modifierOnly = key->key() >= Qt::Key_Shift && key->key() <= Qt::Key_ScrollLock;
    if (!modifierOnly) {
        QWidget *focus = QApplication::focusWidget();
        // The focus widget, when there is one, is the control, not the parent the event was passed
        // on to.
        controlUsed(focus ? focus : w);
    }
    return QObject::eventFilter(watched, event);
}

bool HistoryController::designerKey(QKeyEvent *key, QWidget *receiver)
{
    // The help view hides the card: its keys must not change what cannot be seen. Escape
    // closes the view.
    if (QWidget *help = designer_.form().red1; help && help->isVisible()) {
        // The keypad flag is masked so that it does not count as a modifier.
        if (key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            help->hide();
            return true;
        }
        // While the help view is shown, every other key passes through unhandled, undo and arrows
        // included.
        return false;
    }
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const int k = key->key();
    // Zoom is checked before the editing test, so Ctrl+plus zooms even while a text field has
    // focus.
    if (zoomKey(mods, k))
        return true;
    // Both the focus widget and the receiver are checked; if either edits keys, every remaining
    // key is left to it.
    if (editsKeys(QApplication::focusWidget()) || editsKeys(receiver))
        return false;
    if (mods == Qt::ControlModifier && k == Qt::Key_A) {
        controlUsed(nullptr);
        designer_.aids().selectAll();
        return true;
    }
    if (mods == Qt::ControlModifier && k == Qt::Key_Z) {
        undo();
        return true;
    }
    if ((mods == Qt::ControlModifier && k == Qt::Key_Y) ||
        (mods == (Qt::ControlModifier | Qt::ShiftModifier) && k == Qt::Key_Z)) {
        redo();
        return true;
    }
    if (mods == Qt::ControlModifier && (k == Qt::Key_X || k == Qt::Key_C || k == Qt::Key_V || k == Qt::Key_D)) {
        ElementMenu &menu = designer_.elementMenu();
        switch (k) {
        case Qt::Key_X: menu.cut(); break;
        case Qt::Key_C: menu.copy(); break;
        case Qt::Key_V: menu.paste(); break;
        default: menu.duplicate(); break;
        }
        return true;
    }
    if (mods != Qt::NoModifier && mods != Qt::ShiftModifier)
        return false;
    // Shift moves an element 10 card pixels per key, no modifier 1; other modifier combinations
    // have already returned.
    const int step = mods == Qt::ShiftModifier ? 10 : 1;
    switch (k) {
    case Qt::Key_Left: moveCurrent(-step, 0); return true;
    case Qt::Key_Right: moveCurrent(step, 0); return true;
    case Qt::Key_Up: moveCurrent(0, -step); return true;
    case Qt::Key_Down: moveCurrent(0, step); return true;
    default: break;
    }
    // Shift only goes with the arrows; Shift+Delete is not handled.
    if (mods != Qt::NoModifier)
        return false;
    // Delete is consumed even when no element is current.
    if (k == Qt::Key_Delete) {
        controlUsed(nullptr);
        if (designer_.currentElement())
            designer_.deleteCurrent();
        return true;
    }
    return false;
}

bool HistoryController::escapeKey(QKeyEvent *key)
{
    if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // The help view takes Escape first; a grid's or a list's own editing is cancelled by it.
    if (designer_.form().red1->isVisible())
        return false;
    // Escape is left to a focused list, grid or multi-line text, or to any widget inside one.
    for (const QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTextEdit *>(w) ||
            qobject_cast<const QPlainTextEdit *>(w))
            return false;
    // A click mode ends first; only a second Escape lets go of the element.
    if (designer_.mode() != DesignerMode::None) {
        designer_.setMode(DesignerMode::None);
        return true;
    }
    // With no current element and no selection control held, Escape is left to the widget.
    if (!designer_.currentElement() && !designer_.sort1().selectControl())
        return false;
    designer_.letGo();
    return true;
}

bool HistoryController::zoomKey(Qt::KeyboardModifiers mods, int k)
{
    // Ctrl + plus (also without Shift, as the key is marked), Ctrl + minus, Ctrl + 0.
    if (!(mods & Qt::ControlModifier) || (mods & ~(Qt::ControlModifier | Qt::ShiftModifier)))
        return false;
    // Ctrl must be held and only Shift may join it, so Ctrl+Alt+plus is not zoom.
    DesignAids &aids = designer_.aids();
    switch (k) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: aids.zoomIn(); return true;
    case Qt::Key_Minus: aids.zoomOut(); return true;
    case Qt::Key_0: aids.zoomReset(); return true;
    default: return false;
    }
}

void HistoryController::moveCurrent(int dx, int dy)
{
    if (designer_.aids().isGroup()) {
        if (!arrowRun_) {
            controlUsed(nullptr);
            arrowRun_ = true;
        }
        designer_.aids().moveGroup(QPoint(dx, dy));
        return;
    }
    Element *e = designer_.currentElement();
    // The background is never moved by arrows.
    if (!e || e->kind() == ElementKind::Background)
        return;
    // Only the first arrow of a run starts a new step; later arrows on the same element merge
    // under the arrows key.
    if (!arrowRun_) {
        controlUsed(nullptr);
        arrowRun_ = true;
    }
    const Card &card = designer_.card();
    // The room is the largest left or top that keeps the element inside. E.g. card 400 wide,
    // element 100 wide: roomX 300, so left 295 plus 10 becomes 300. An element wider than the card
    // keeps its place on that axis.
    const int roomX = card.width() - e->width, roomY = card.height() - e->height;
    const QPoint to(roomX >= 0 ? qBound(0, e->left + dx, roomX) : e->left,
                    roomY >= 0 ? qBound(0, e->top + dy, roomY) : e->top);
    // At the edge the arrow changes nothing and reports no move.
    if (to == QPoint(e->left, e->top))
        return;
    e->left = to.x();
    e->top = to.y();
    designer_.elementMoved(*e);
}
}  // namespace tessaly
