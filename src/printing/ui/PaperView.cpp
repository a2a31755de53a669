/*
 * Paints a grey area with the paper centred and scaled to fit, above a navy border and an offset
 * shadow; paperRect() works out the fit from the widget's size for the painting.
 */
#include "printing/ui/PaperView.h"

#include <QPainter>

namespace tessaly {
namespace {
constexpr int kMargin = 10;  // free space around the paper
constexpr int kBorder = 2;
constexpr int kShadow = 4;
}  // namespace

PaperView::PaperView(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
}

void PaperView::setPaperSize(const QSize &size)
{
    paper_ = size;
    update();
}

QRect PaperView::paperRect() const
{
    const int frame = 2 * kBorder + kShadow;
    const int aw = width() - 2 * kMargin - frame, ah = height() - 2 * kMargin - frame;
    if (aw <= 0 || ah <= 0 || paper_.isEmpty())
        return {};
    // Whole page: fit the width unless that makes the page too tall.
    int w = aw, h = int(qint64(aw) * paper_.height() / paper_.width());
    if (h > ah) {
        h = ah;
        w = int(qint64(ah) * paper_.width() / paper_.height());
    }
    const int x = kMargin + (aw - w) / 2 + kBorder, y = kMargin + (ah - h) / 2 + kBorder;
    return QRect(x, y, w, h);
}

void PaperView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    const QRect paper = paperRect();
    if (paper.isEmpty())
        return;
    const QRect framed = paper.adjusted(-kBorder, -kBorder, kBorder, kBorder);
    p.fillRect(framed.translated(kShadow, kShadow), QColor(64, 64, 64));
    p.fillRect(framed, QColor(0, 0, 128));
    p.fillRect(paper, Qt::white);
}
}  // namespace tessaly
