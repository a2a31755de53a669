#pragma once
#include "designer/model/Card.h"
#include "designer/model/CardDocument.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace tessaly {

// True when two cards hold the same content: size, canvas lines, every element's properties
// and pictures, and both orders (elements matched by position).
bool sameContent(const Card &a, const Card &b);
// The name of the topmost element of `after` that `before` lacks or holds otherwise (matched
// by name); empty when there is none.
QString changedElement(const Card &before, const Card &after);

// Undo and redo over a CardDocument, as snapshots of both sides. Pictures are implicitly shared,
// so a snapshot costs the elements' small data and whatever pictures actually changed. Showing
// the other side is no step; undo and redo show the side their step changed.
//
// A change becomes a step when the document announces it as a user step (changed()) and the
// card then differs from the last snapshot. A replace() not made by the history itself (a
// template opened, a new card) starts the history anew from the new card. Announcements are gathered until control returns to the event loop (or until
// flush()), so a handler that announces several times makes one step; announcements that
// leave the card as it was make none. Changes announced as no step (CardDocument::NotAStep)
// become part of the present state without a step of their own.
class CardHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxSteps = 100;
    // Pictures no longer on the card (replaced by effects, deleted) that the snapshots may
    // keep; the oldest steps go first beyond it, so a run of effects on a large photo cannot
    // take all memory.
    static constexpr qint64 kMaxKeptPictureBytes = qint64(1) << 30;

    explicit CardHistory(CardDocument &document, QObject *parent = nullptr);
    ~CardHistory() override;

    bool canUndo() const;
    bool canRedo() const;
    int undoCount() const;
    int redoCount() const;
    // Restore the state before the last step, or after the next one. Nothing while held.
    bool undo();
    bool redo();
    // Forgets every step; the present card becomes the starting state.
    void clear();

    // Records pending announcements now.
    void flush();

    // Whether the card differs, by the steps recorded, from the state last marked clean (when
    // it was started, opened or saved). Undoing back to that state makes it clean again;
    // changes that are no step (bound texts following the contact) never make it modified.
    bool isModified();
    void markClean();

    // While held (a drag or resize from press to release), announcements wait; the release
    // makes at most one step.
    void hold();
    void release();
    bool isHeld() const { return held_ > 0; }

    // Asked at each step: steps with the same non-empty key that follow each other merge
    // into one (typing in one field of one element). breakMerge() ends the run.
    std::function<QString()> stepKey;
    void breakMerge() { lastKey_.clear(); }

    // Bytes held by the snapshots beyond the present card (pictures counted once each).
    qint64 memoryBytes() const;

signals:
    // After a step was recorded, undone or redone, or the history cleared.
    void stateChanged();
    // After undo() or redo() put a snapshot in the document.
    void restored();

private:
    // Both sides as they are now, and the side that was shown.
    struct State {
        std::unique_ptr<Card> front;
        std::unique_ptr<Card> back;
        CardSide side = CardSide::Front;
    };
    State present() const;
    bool isPresent(const State &state) const;
    // Puts the stored state at pos into the document (undo and redo), showing `side`.
    void restore(int pos, CardSide side);
    void onChanged();
    void onReplaced();
    void record();
    void schedule();

    CardDocument &document_;
    // states_[pos_] is the card as last recorded; earlier ones are undo, later ones redo.
    std::vector<State> states_;
    // One identity per recorded state, beside states_: a merged step gets a new one, a change
    // that is no step keeps it.
    std::vector<quint64> ids_;
    quint64 nextId_ = 0;
    quint64 cleanId_ = 0;
    int pos_ = 0;
    int held_ = 0;
    bool pending_ = false;
    bool scheduled_ = false;
    bool restoring_ = false;
    QString pendingKey_;
    QString lastKey_;
};

}  // namespace tessaly
