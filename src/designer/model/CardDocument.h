#pragma once
#include "designer/model/Card.h"

#include <QObject>

#include <memory>

namespace tessaly {

// The one owner of the card on the designer's canvas. Whoever changes the card in place says
// so with notifyChanged(); whoever puts a whole new card in its place (a template read, a new
// card) uses replace(). Views and later stages (the canvas, thumbnails, field binding, page
// composition) listen to the two signals instead of being called by the editors.
class CardDocument : public QObject {
    Q_OBJECT
public:
    explicit CardDocument(QSize size = kCard90x50Fresh, QObject *parent = nullptr);
    ~CardDocument() override;

    Card &card() { return *card_; }
    const Card &card() const { return *card_; }

    // Takes the new card; the old one lives until every listener of replaced() has run, so a
    // listener may still let go of pointers into it.
    void replace(std::unique_ptr<Card> card);

    // The template workflow's state, read by later stages too: the browser's folder ("load":
    // the user's templates, "nowy": the ready-made designs) and the format a template is
    // converted to when opened ("90 x 50" or "85 x 54"; empty until the browser sets it).
    QString browserMode;
    QString cardFormat;

public slots:
    void notifyChanged();

signals:
    // The card was changed in place.
    void changed();
    // The card is a different object now: pointers to its elements are stale.
    void replaced();

private:
    std::unique_ptr<Card> card_;
};

}  // namespace tessaly
