#pragma once
#include <QWidget>

namespace tessaly {
// The card canvas of the designer (object name "ScrollBox1"): a white surface without border
// on which the card's elements are drawn bottom to top.
class CardCanvas : public QWidget {
    Q_OBJECT
public:
    explicit CardCanvas(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
}  // namespace tessaly
