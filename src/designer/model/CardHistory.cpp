/*
 * Keeps undo and redo over a CardDocument as full snapshots of both sides, with pos_ on the state
 * last recorded. changed() sets a pending flag and schedules a zero-time timer; flush() hands the
 * change to record(), which skips it when nothing differs from the snapshot at pos_, else merges
 * it by key or drops the redo states and appends, then trims by count and picture memory. undo()
 * and redo() put a snapshot back through replace() with restoring_ set, so the signals this causes
 * are ignored. isModified() compares the id at pos_ with the clean one.
 */
#include "designer/model/CardHistory.h"

#include <QSet>
#include <QTimer>

namespace tessaly {
namespace {

// The kind is compared first, which makes the casts in sameElement valid for both elements.
bool sameBase(const Element &a, const Element &b)
{
    return a.kind() == b.kind() && a.name == b.name && a.left == b.left && a.top == b.top && a.width == b.width &&
           a.height == b.height && a.visible == b.visible && a.enabled == b.enabled && a.showHint == b.showHint &&
           a.parentShowHint == b.parentShowHint && a.extra == b.extra;
}

bool sameLabel(const TKLabel &a, const TKLabel &b)
{
    return a.caption() == b.caption() && a.font() == b.font() && a.wordWrap() == b.wordWrap() &&
           a.autoSize() == b.autoSize() && a.alignment == b.alignment && a.transparent == b.transparent &&
           a.showAccelChar == b.showAccelChar && a.shadowStyle == b.shadowStyle &&
           a.shadowDirection == b.shadowDirection && a.shadowDepth == b.shadowDepth && a.shadowSize == b.shadowSize &&
           a.shadowColor == b.shadowColor && a.outline == b.outline && a.highlightDepth == b.highlightDepth &&
           a.highlightColor == b.highlightColor && a.highlightDirection == b.highlightDirection && a.angle == b.angle &&
           a.offsetX == b.offsetX && a.offsetY == b.offsetY && a.verticalAlignment == b.verticalAlignment &&
           a.color == b.color && a.parentColor == b.parentColor && a.parentFont == b.parentFont &&
           a.pattern == b.pattern && a.shrinkMinTenths == b.shrinkMinTenths;
}

bool sameShape(const TKShape &a, const TKShape &b)
{
    return a.shape == b.shape && a.brushColor == b.brushColor && a.brushStyle == b.brushStyle &&
           a.penColor == b.penColor && a.penMode == b.penMode && a.penStyle == b.penStyle && a.penWidth == b.penWidth &&
           a.gradient == b.gradient && a.gradientColor == b.gradientColor && a.fillDirection == b.fillDirection &&
           a.byUser == b.byUser && a.caption == b.caption && a.captionX == b.captionX && a.captionY == b.captionY &&
           a.captionCentered == b.captionCentered && a.captionAngle == b.captionAngle && a.font == b.font &&
           a.parentFont == b.parentFont;
}

bool sameImage(const TKImage &a, const TKImage &b)
{
    return a.picture == b.picture && a.stretch == b.stretch && a.proportional == b.proportional &&
           a.center == b.center && a.transparent == b.transparent && a.autoSize == b.autoSize &&
           a.incrementalDisplay == b.incrementalDisplay && a.code == b.code;
}

bool sameElement(const Element &a, const Element &b)
{
    if (!sameBase(a, b))
        return false;
    switch (a.kind()) {
    case ElementKind::Label: return sameLabel(static_cast<const TKLabel &>(a), static_cast<const TKLabel &>(b));
    case ElementKind::Shape: return sameShape(static_cast<const TKShape &>(a), static_cast<const TKShape &>(b));
    case ElementKind::Image:
    case ElementKind::Background:
        return sameImage(static_cast<const TKImage &>(a), static_cast<const TKImage &>(b));
    }
    return false;
}

}  // namespace

bool sameContent(const Card &a, const Card &b)
{
    // Equal counts are checked first, so the loops below can index both cards by the same
    // positions.
    if (a.size() != b.size() || a.canvasLeft != b.canvasLeft || a.canvasTop != b.canvasTop || a.extra != b.extra ||
        a.count() != b.count())
        return false;
    for (int i = 0; i < a.count(); ++i)
        if (!sameElement(*a.elementAt(i), *b.elementAt(i)))
            return false;
    // Stacking is compared through ownership indices: at each level both cards must stack the
    // element found at the same ownership position.
    const QList<Element *> &sa = a.stacking(), &sb = b.stacking();
    for (int i = 0; i < sa.size(); ++i)
        if (a.indexOf(sa[i]) != b.indexOf(sb[i]))
            return false;
    return true;
}

QString changedElement(const Card &before, const Card &after)
{
    const QList<Element *> &stack = after.stacking();
    // Walks from the top of the stacking down, so the uppermost differing element is named; an
    // element deleted from after is not seen by this walk.
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        const Element *old = before.findByName((*it)->name);
        if (!old || !sameElement(*old, **it))
            return (*it)->name;
    }
    return QString();
}

CardHistory::State CardHistory::present() const
{
    return {document_.front().clone(), document_.back().clone(), document_.side()};
}

bool CardHistory::isPresent(const State &state) const
{
    // The shown side is not compared, so switching sides alone never makes a step.
    return sameContent(document_.front(), *state.front) && sameContent(document_.back(), *state.back);
}

CardHistory::CardHistory(CardDocument &document, QObject *parent) : QObject(parent), document_(document)
{
    setObjectName(QStringLiteral("CardHistory"));
    states_.push_back(present());
    ids_.push_back(nextId_++);
    cleanId_ = ids_.front();
    connect(&document_, &CardDocument::changed, this, &CardHistory::onChanged);
    connect(&document_, &CardDocument::replaced, this, &CardHistory::onReplaced);
}

CardHistory::~CardHistory() = default;

bool CardHistory::canUndo() const { return pos_ > 0; }
bool CardHistory::canRedo() const { return pos_ + 1 < int(states_.size()); }
int CardHistory::undoCount() const { return pos_; }
int CardHistory::redoCount() const { return int(states_.size()) - 1 - pos_; }

void CardHistory::onChanged()
{
    if (restoring_)
        return;
    if (!document_.changeIsStep()) {
        // Derived from other data (bound texts): part of the present state, not a step.
        flush();
        if (!held_) {
            // The state keeps the side its step was made on.
            const CardSide side = states_[size_t(pos_)].side;
            states_[size_t(pos_)] = present();
            states_[size_t(pos_)].side = side;
        }
        return;
    }
    if (!pending_) {
        pending_ = true;
        // The key is asked at a batch's first announcement; a different key later in the same
        // batch clears it, so that batch never merges.
        pendingKey_ = stepKey ? stepKey() : QString();
    } else if (stepKey && stepKey() != pendingKey_) {
        pendingKey_.clear();
    }
    schedule();
}

void CardHistory::onReplaced()
{
    if (restoring_)
        return;
    // A new card (a template read, a new card) starts a history of its own: the steps before
    // it were made on a card no longer shown, and undo must never put back an empty card over
    // a template just opened. Whoever replaced it says whether it is clean (markClean).
    pending_ = false;
    pendingKey_.clear();
    lastKey_.clear();
    states_.clear();
    ids_.clear();
    // cleanId_ is not moved here: until markClean() is called, the new starting state has a fresh
    // id and so counts as modified.
    states_.push_back(present());
    ids_.push_back(nextId_++);
    pos_ = 0;
    emit stateChanged();
}

void CardHistory::schedule()
{
    if (scheduled_ || held_)
        return;
    scheduled_ = true;
    // The zero-time shot runs once control returns to the event loop, so the announcements of one
    // handler make a single step.
    QTimer::singleShot(0, this, [this] {
        scheduled_ = false;
        flush();
    });
}

void CardHistory::flush()
{
    if (!pending_ || held_)
        return;
    pending_ = false;
    record();
}

void CardHistory::record()
{
    // No step when the card equals the last snapshot; lastKey_ is left as it was, so a merge run
    // goes on.
    if (isPresent(states_[size_t(pos_)]))
        return;
    // Merging needs a non-empty key equal to the last step's, a step to merge into (never the
    // starting state) and no redo. Typing two letters in one field under one key leaves one step,
    // so one undo removes both.
    const bool merge = !pendingKey_.isEmpty() && pendingKey_ == lastKey_ && pos_ > 0 && !canRedo();
    lastKey_ = pendingKey_;
    if (merge) {
        states_[size_t(pos_)] = present();
        // A new id, so a state marked clean before more typing in the same run counts as modified
        // afterwards.
        ids_[size_t(pos_)] = nextId_++;
    } else {
        states_.resize(size_t(pos_) + 1);
        ids_.resize(size_t(pos_) + 1);
        states_.push_back(present());
        ids_.push_back(nextId_++);
        ++pos_;
        // The 101st step brings pos_ to 101 with 102 states; one is erased, leaving 101 states and
        // pos_ at 100.
        if (pos_ > kMaxSteps) {
            states_.erase(states_.begin(), states_.begin() + (pos_ - kMaxSteps));
            ids_.erase(ids_.begin(), ids_.begin() + (pos_ - kMaxSteps));
            pos_ = kMaxSteps;
        }
        // The oldest states go while the snapshots' pictures pass the limit, always keeping at
        // least one state to undo to.
        while (pos_ > 1 && memoryBytes() > kMaxKeptPictureBytes) {
            states_.erase(states_.begin());
            ids_.erase(ids_.begin());
            --pos_;
        }
    }
    emit stateChanged();
}

bool CardHistory::isModified()
{
    flush();
    return ids_[size_t(pos_)] != cleanId_;
}

void CardHistory::markClean()
{
    flush();
    cleanId_ = ids_[size_t(pos_)];
}

bool CardHistory::undo()
{
    flush();
    if (held_ || !canUndo())
        return false;
    // The side the undone step was made on.
    restore(pos_ - 1, states_[size_t(pos_)].side);
    return true;
}

bool CardHistory::redo()
{
    flush();
    if (held_ || !canRedo())
        return false;
    // Redo shows the side stored with the state it moves to, the side its step was made on.
    restore(pos_ + 1, states_[size_t(pos_) + 1].side);
    return true;
}

void CardHistory::restore(int pos, CardSide side)
{
    pos_ = pos;
    lastKey_.clear();
    restoring_ = true;
    const State &state = states_[size_t(pos_)];
    document_.replace(state.front->clone(), state.back->clone());
    document_.showSide(side);
    restoring_ = false;
    emit restored();
    emit stateChanged();
}

void CardHistory::clear()
{
    pending_ = false;
    lastKey_.clear();
    // The clean mark moves to the new starting state only when the present state was the clean
    // one; otherwise the card stays modified.
    const bool wasClean = ids_[size_t(pos_)] == cleanId_;
    states_.clear();
    ids_.clear();
    states_.push_back(present());
    ids_.push_back(nextId_++);
    if (wasClean)
        cleanId_ = ids_.front();
    pos_ = 0;
    emit stateChanged();
}

void CardHistory::hold()
{
    flush();
    ++held_;
}

void CardHistory::release()
{
    // Holds nest: only the release that brings the count to zero flushes, so a whole drag makes at
    // most one step.
    if (held_ > 0 && --held_ == 0)
        flush();
}

qint64 CardHistory::memoryBytes() const
{
    // Pictures are counted by their shared data: a picture the present card also holds costs
    // the snapshots nothing.
    QSet<const void *> seen;
    auto pictures = [&seen](const Card &card, bool count) {
        qint64 sum = 0;
        for (int i = 0; i < card.count(); ++i) {
            const Element *e = card.elementAt(i);
            if (e->kind() != ElementKind::Image && e->kind() != ElementKind::Background)
                continue;
            const Picture &p = static_cast<const TKImage *>(e)->picture;
            const void *key = p.bytes().constData();
            if (p.isNull() || seen.contains(key))
                continue;
            seen.insert(key);
            if (count)
                sum += p.memoryBytes();
        }
        return sum;
    };
    // The present card's pictures go into seen uncounted first; each other picture is then counted
    // once over all snapshots, keyed by the address of its byte data.
    pictures(document_.front(), false);
    pictures(document_.back(), false);
    qint64 sum = 0;
    for (const State &s : states_)
        for (const Card *side : {s.front.get(), s.back.get()}) {
            // Besides pictures, each side of each state costs an estimated Card plus a TKLabel and
            // 64 bytes per element.
            sum += qint64(sizeof(Card)) + side->count() * qint64(sizeof(TKLabel) + 64);
            sum += pictures(*side, true);
        }
    return sum;
}

}  // namespace tessaly
