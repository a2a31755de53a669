#pragma once
#include <QColor>
#include <QWidget>
#include <functional>

namespace tessaly {
// A shape drawn on its own, outside the card: the preview "jvShape1" of the shape panel and
// its white frame "jvShape11". It holds the look of a shape (kind 0..60, fill direction
// 0..25, colours, gradient, border); how each kind and layout is drawn is supplied by the
// shape renderer through setRenderer(), and without one a plain filled box is drawn.
class ShapePreview : public QWidget {
    Q_OBJECT
public:
    // Positions in the kind and layout lists that the start-up refers to.
    static constexpr int kRectangle = 0;
    static constexpr int kSquare = 1;
    static constexpr int kFillDown = 1;

    explicit ShapePreview(QWidget *parent = nullptr);

    int kind() const { return kind_; }
    void setKind(int kind) { kind_ = qBound(0, kind, 60); update(); }
    int fillDirection() const { return fillDirection_; }
    void setFillDirection(int d) { fillDirection_ = qBound(0, d, 25); update(); }
    QColor brushColor() const { return brush_; }
    void setBrushColor(const QColor &c) { brush_ = c; update(); }
    QColor gradientColor() const { return gradientColor_; }
    void setGradientColor(const QColor &c) { gradientColor_ = c; update(); }
    bool gradient() const { return gradient_; }
    void setGradient(bool on) { gradient_ = on; update(); }
    bool brushClear() const { return brushClear_; }
    void setBrushClear(bool clear) { brushClear_ = clear; update(); }
    QColor penColor() const { return penColor_; }
    int penWidth() const { return penWidth_; }
    void setPen(const QColor &c, int width) { penColor_ = c; penWidth_ = width; update(); }

    using Renderer = std::function<void(QPainter &, const ShapePreview &, const QRect &)>;
    void setRenderer(Renderer renderer) { renderer_ = std::move(renderer); update(); }

signals:
    // After every drawing, so lists showing the preview can refresh their faces.
    void drawn();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int kind_ = kRectangle, fillDirection_ = 0;
    // The desktop colour of the classic system palette, the preview's first fill.
    QColor brush_ = QColor(0, 78, 152), gradientColor_ = Qt::red, penColor_ = Qt::black;
    int penWidth_ = 1;
    bool gradient_ = false, brushClear_ = false;
    Renderer renderer_;
};
}  // namespace tessaly
