#pragma once
#include <QLineF>
#include <QList>
#include <QRect>
#include <QWidget>

class QScrollBar;

namespace tessaly {

class Card;

// The card canvas of the designer (object name "ScrollBox1"): a white surface without border
// on which the card's elements are drawn bottom to top. A thin view: the card belongs to the
// caller, who calls cardChanged() after changing it.
//
// The view can be zoomed. At 100 % in the window's default area the canvas is exactly the card
// at the card's place in the window, as it always was; zoomed (or in an enlarged window) it
// fills the whole area the window gives it, shows the card centred, and scrolls when the card
// is larger. Everything the card stores stays in card units: toCard() and toView() convert.
class CardCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinZoom = 0.25;
    static constexpr double kMaxZoom = 8.0;

    explicit CardCanvas(QWidget *parent = nullptr);

    void setCard(Card *card);
    Card *card() const { return card_; }

    // The rectangle of the parent the canvas may use, and the one it has at the window's
    // default size (where 100 % keeps the card's own place). Without one the canvas only
    // takes the card's size.
    void setArea(QRect area, QRect defaultArea);
    QRect area() const { return area_; }

    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    // Fit: the zoom follows the area so that the whole card shows as large as it can.
    bool fits() const { return fit_; }
    void setFit(bool fit);
    // The zoom that shows the whole card in the area.
    double fitZoom() const;

    // Card units from a point of this widget, and back.
    QPointF toCard(QPointF viewPoint) const;
    QPoint toCardPoint(QPoint viewPoint) const;
    QPointF toView(QPointF cardPoint) const;
    QRect toView(const QRect &cardBox) const;

    QScrollBar *horizontalBar() const { return hbar_; }
    QScrollBar *verticalBar() const { return vbar_; }

    // What the designer draws over the card, in card units; shown on the screen only.
    struct Overlay {
        QList<QRect> selected;       // outlines of the selected elements
        QRect group;                 // the group outline with its handles (invalid: none)
        QRect band;                  // the selection rectangle being drawn
        QList<QLineF> guides;        // snapping guides
        int safeMargin = 0;          // the safe margin line's distance from the trim (0: none)
    };
    void setOverlay(const Overlay &overlay);
    const Overlay &overlay() const { return overlay_; }
    // Where the group handle k (0..7, clockwise from the top-left) lies on the view.
    QRect groupHandle(int k) const;
    // How many guide lines were drawn since the counter was last reset (for checks).
    int guidesDrawn = 0;

public slots:
    // Takes the card's size and repaints.
    void cardChanged();

signals:
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void relayout();
    // "Fit" follows the area and the card's size; says when that changed the zoom.
    void refit();
    bool plain() const;

    Card *card_ = nullptr;
    QRect area_, defaultArea_;
    double zoom_ = 1.0;
    bool fit_ = false;
    bool layingOut_ = false;
    bool wasPlain_ = true;
    QPointF origin_;  // where the card's top-left corner lies on the view
    QScrollBar *hbar_, *vbar_;
    Overlay overlay_;
};

}  // namespace tessaly
