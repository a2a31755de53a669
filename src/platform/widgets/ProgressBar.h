#pragma once
#include <QColor>
#include <QFont>
#include <QWidget>

namespace tessaly {
// A shaded progress bar that shows its fill as a whole percentage with a suffix. Setting the
// value redraws the bar at once, but only when the drawn length or the shown percentage
// changes, so a loop of many small steps costs only a few redraws and needs no event loop.
class ProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget *parent = nullptr);

    void setRange(int min, int max);
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    int value() const { return value_; }
    // Clamped to the range. Reaching the maximum raises done() once.
    void setValue(int value);

    void setSuffix(const QString &suffix) { suffix_ = suffix; update(); }
    void setBarColor(const QColor &c) { bar_ = c; update(); }
    void setBackColor(const QColor &c) { back_ = c; update(); }
    void setTextColor(const QColor &c) { textColor_ = c; update(); }
    void setTextFont(const QFont &f) { textFont_ = f; update(); }

    // (value - min) / (max - min) x 100, rounded to the nearest whole number.
    int percent() const;
    QString text() const { return QString::number(percent()) + suffix_; }
    // Width in pixels of the filled part.
    int drawnLength() const;
    // How many times a value change asked for a redraw (tests and benchmarks read it).
    int redrawCount() const { return redraws_; }

signals:
    void done();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int min_ = 0, max_ = 100, value_ = 0;
    int shownLength_ = 0, shownPercent_ = 0, redraws_ = 0;
    QString suffix_ = QStringLiteral("%");
    QColor bar_ = QColor(0, 128, 192), back_ = Qt::white, textColor_ = QColor(192, 192, 192);
    QFont textFont_;
};
}  // namespace tessaly
