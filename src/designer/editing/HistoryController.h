#pragma once
#include "designer/model/CardHistory.h"

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

namespace tessaly {
class DesignerController;

// Undo and redo of the designer, and its keys. Owns the card's history, drives the two
// toolbar buttons, and watches the designer window's input: which control the user works
// with (typing in one field, or holding one up-down, merges into one step per element), and
// the keys the card takes while no text field is being edited: Ctrl+Z, Ctrl+Y and
// Ctrl+Shift+Z, Delete, the arrows (Shift: 10 pixels), Ctrl+X, C, V and D (cut, copy, paste,
// duplicate), Ctrl+A (all elements), Ctrl + plus, minus and 0 (zoom) and Escape, which ends a
// click mode or lets go of the element.
class HistoryController : public QObject {
    Q_OBJECT
public:
    explicit HistoryController(DesignerController &designer, QObject *parent = nullptr);
    ~HistoryController() override;

    CardHistory &history() { return history_; }

    // Undo or redo; the element that was current stays current when it still exists.
    void undo();
    void redo();
    // The next change is a step of its own, whatever control was used before (a menu entry).
    void separateStep() { controlUsed(nullptr); }
    // True while undo or redo puts a card back.
    bool isRestoring() const { return restoring_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restore(bool forward);
    void updateButtons();
    QString stepKey() const;
    // A press or key in this widget: another control ends a merging run.
    void controlUsed(QWidget *control);
    bool designerKey(QKeyEvent *key, QWidget *receiver);
    bool escapeKey(QKeyEvent *key);
    void moveCurrent(int dx, int dy);
    bool zoomKey(Qt::KeyboardModifiers mods, int key);

    DesignerController &designer_;
    CardHistory history_;
    QPointer<QWidget> control_;  // the control last pressed or typed into
    bool arrowRun_ = false;      // the last keys were arrows moving the current element
    bool restoring_ = false;
};
}  // namespace tessaly
