#pragma once
#include <QColor>
#include <QVector>
#include <QWidget>

namespace tessaly {
// A honeycomb of colour cells: hue runs round the centre, saturation grows outwards, and a
// bar below sets the intensity of the whole comb. A click picks the cell's colour.
class HexaColorPicker : public QWidget {
    Q_OBJECT
public:
    explicit HexaColorPicker(QWidget *parent = nullptr);

    QColor selectedColor() const { return selected_; }
    void setSelectedColor(const QColor &color);
    // Intensity 0..255 of the comb (255: full colours).
    int intensity() const { return intensity_; }
    void setIntensity(int value);
    // The label on the intensity bar; without one of its own, the interface language's word.
    void setIntensityText(const QString &text) { intensityText_ = text; update(); }
    QString intensityText() const;
    // The tooltip shown over a cell; %r %g %b and %hex are replaced by the cell's colour.
    void setHintFormat(const QString &format) { hintFormat_ = format; }
    QString hintFormat() const { return hintFormat_; }
    QString hintFor(const QColor &color) const;

    // The colour under a point of the widget, invalid outside every cell.
    QColor colorAt(const QPoint &pos) const;

signals:
    void colorPicked(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Cell {
        QPointF centre;
        qreal hue, sat;  // 0..1
    };
    void layoutCells();
    QColor cellColor(const Cell &cell) const;
    int cellAt(const QPointF &pos) const;
    QRect intensityBar() const;

    QVector<Cell> cells_;
    qreal radius_ = 6;
    int intensity_ = 255;
    QColor selected_ = Qt::black;
    QString intensityText_;
    QString hintFormat_ = QStringLiteral("RGB(%r, %g, %b)\rHex: #%hex");
};
}  // namespace tessaly
