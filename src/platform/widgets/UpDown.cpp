/*
 * Two auto-repeating arrow buttons step a clamped position, mirror it into an optional line edit
 * and emit positionChanged. The edit is held through a QPointer, so the checks on edit_ skip it
 * once it is deleted.
 */
#include "platform/widgets/UpDown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaly {
UpDown::UpDown(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    for (QToolButton *b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setIconSize(QSize(7, 4));
        lay->addWidget(b);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    connect(up_, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { stepBy(-1); });
    resize(16, 21);
}

void UpDown::setRange(int min, int max)
{
    min_ = min;
    max_ = qMax(min, max);
    // Re-clamps the present position into the new range.
    setPosition(pos_);
}

void UpDown::setPosition(int pos)
{
    pos = qBound(min_, pos, max_);
    if (pos == pos_)
        return;
    pos_ = pos;
    if (edit_)
        edit_->setText(QString::number(pos_));
    emit positionChanged(pos_);
}

void UpDown::associate(QLineEdit *edit)
{
    edit_ = edit;
    if (edit_)
        edit_->setText(QString::number(pos_));
}

void UpDown::stepBy(int steps)
{
    // The field may have been typed into: start from its number when it holds one.
    if (edit_) {
        bool ok = false;
        const int typed = edit_->text().toInt(&ok);
        if (ok)
            pos_ = qBound(min_, typed, max_);
    }
    // Computed in 64 bits so a large increment cannot overflow: range 0..100, increment 5 and a
    // field showing 98 give 103, clamped to 100.
    const qint64 next = qBound(qint64(min_), qint64(pos_) + qint64(steps) * step_, qint64(max_));
    pos_ = int(next);
    if (edit_)
        edit_->setText(QString::number(pos_));
    // Unlike setPosition, this rewrites the field and emits even when the position stayed put at
    // an edge.
    emit positionChanged(pos_);
}
}  // namespace tessaly
