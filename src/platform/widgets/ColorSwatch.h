#pragma once
#include <QColor>
#include <QWidget>

namespace tessaly {
// A colour sample with a border: the swatches that show an element's colours. The border
// marks which colour a picker edits (a wider red border), so its colour and width are state.
class ColorSwatch : public QWidget {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget *parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor &color);
    QColor borderColor() const { return borderColor_; }
    int borderWidth() const { return borderWidth_; }
    void setBorder(const QColor &color, int width);

signals:
    void pressed(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QColor color_ = Qt::white;
    QColor borderColor_ = Qt::black;
    int borderWidth_ = 1;
};
}  // namespace tessaly
