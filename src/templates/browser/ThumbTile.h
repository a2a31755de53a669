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

signals:
    void clicked(int number);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int number_;
    QImage pic_;
};
}  // namespace tessaly
