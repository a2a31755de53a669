#pragma once
#include <QWidget>

namespace tessaly {

class Card;

// The card canvas of the designer (object name "ScrollBox1"): a white surface without border
// on which the card's elements are drawn bottom to top. A thin view: the card belongs to the
// caller, who calls cardChanged() after changing it.
class CardCanvas : public QWidget {
    Q_OBJECT
public:
    explicit CardCanvas(QWidget *parent = nullptr);

    void setCard(Card *card);
    Card *card() const { return card_; }

public slots:
    // Takes the card's size and repaints.
    void cardChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Card *card_ = nullptr;
};

}  // namespace tessaly
