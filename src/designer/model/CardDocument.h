#pragma once
#include "designer/model/Card.h"

#include <QObject>

#include <memory>

namespace tessaly {

enum class CardSide { Front, Back };

// The one owner of the card on the designer's canvas. Whoever changes the card in place says
// so with notifyChanged(); whoever puts a whole new card in its place (a template read, a new
// card) uses replace(). Views and later stages (the canvas, thumbnails, field binding, page
// composition) listen to the two signals instead of being called by the editors.
class CardDocument : public QObject {
    Q_OBJECT
public:
    explicit CardDocument(QSize size = kCard90x50Fresh, QObject *parent = nullptr);
    ~CardDocument() override;

    // The side the designer shows and edits.
    Card &card() { return side_ == CardSide::Front ? *front_ : *back_; }
    const Card &card() const { return side_ == CardSide::Front ? *front_ : *back_; }

    // The two sides of the card. The back has the front's format; an empty back (no element)
    // makes a one-sided card, printed and saved as one.
    Card &front() { return *front_; }
    const Card &front() const { return *front_; }
    Card &back() { return *back_; }
    const Card &back() const { return *back_; }
    // The back when it has anything on it, else null.
    const Card *printedBack() const;
    bool twoSided() const { return printedBack() != nullptr; }

    CardSide side() const { return side_; }
    // Shows the other side on the canvas: card() is a different object afterwards.
    void showSide(CardSide side);

    // Takes the new card (and its back; none gives an empty back of the front's size) and
    // shows its front. The old ones live until every listener of replaced() has run, so a
    // listener may still let go of pointers into them.
    void replace(std::unique_ptr<Card> card, std::unique_ptr<Card> back = nullptr);

    // The template workflow's state, read by later stages too: the browser's folder ("load":
    // the user's templates, "nowy": the ready-made designs) and the format a template is
    // converted to when opened ("90 x 50" or "85 x 54"; empty until the browser sets it).
    QString browserMode;
    QString cardFormat;

    // While one lives, changes announced are no undo step of their own: they are derived
    // from other data (texts rewritten by field binding) and become part of the present state.
    class NotAStep {
    public:
        explicit NotAStep(CardDocument &document) : document_(document) { ++document_.notAStep_; }
        ~NotAStep() { --document_.notAStep_; }
        NotAStep(const NotAStep &) = delete;
        NotAStep &operator=(const NotAStep &) = delete;

    private:
        CardDocument &document_;
    };
    // For listeners of changed(): whether the change being announced is a user's step.
    bool changeIsStep() const { return notAStep_ == 0; }

public slots:
    void notifyChanged();
    // The same announcement as no undo step (see NotAStep).
    void notifyChangedNotAStep();

signals:
    // The card was changed in place.
    void changed();
    // The card is a different object now: pointers to its elements are stale.
    void replaced();
    // The designer shows the other side now (card() changed; no side's content did).
    void sideShown();

private:
    std::unique_ptr<Card> front_;
    std::unique_ptr<Card> back_;
    CardSide side_ = CardSide::Front;
    int notAStep_ = 0;
};

}  // namespace tessaly
