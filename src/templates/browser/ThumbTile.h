#pragma once
#include <QImage>
#include <QWidget>

namespace tessaly {
// A browser tile "at<n>" (136 x 76): its thumbnail stretched over the whole tile, with a
// 1-pixel black frame on its edge; a tile whose thumbnail could not be read stays plain.
class ThumbTile : public QWidget {
    Q_OBJECT
public:
    ThumbTile(int number, const QImage &picture, QWidget *parent);
    int number() const { return number_; }
    const QImage &picture() const { return pic_; }
    void setPicture(const QImage &picture);
    // A two-sided template's tile carries a mark of two cards in its corner and says so in its
    // tooltip; the picture stays the front's.
    void setTwoSided(bool twoSided, const QString &toolTip = QString());
    bool twoSided() const { return twoSided_; }

signals:
    void clicked(int number);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int number_;
    QImage pic_;
    bool twoSided_ = false;
};
}  // namespace tessaly
