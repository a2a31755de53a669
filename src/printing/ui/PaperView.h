#pragma once
#include <QSize>
#include <QWidget>

namespace tessaly {
// The preview's page area: a grey box with the paper drawn in it, whole and centred, with a
// navy border and a drop shadow. It stands in for the zoomable page view until pages are
// composed into it.
class PaperView : public QWidget {
    Q_OBJECT
public:
    explicit PaperView(QWidget *parent = nullptr);

    // The paper in page units (screen pixels at 96 dpi); A4 landscape at start.
    void setPaperSize(const QSize &size);
    QSize paperSize() const { return paper_; }
    // Where the paper (without border and shadow) lies in the widget.
    QRect paperRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize paper_{1123, 794};
};
}  // namespace tessaly
