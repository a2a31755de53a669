#include "printing/ui/SpinEdit.h"

#include <QEvent>
#include <QLineEdit>
#include <limits>

namespace tessaly {
SpinEdit::SpinEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    setValue(0);
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::changed);
    lineEdit()->installEventFilter(this);
}

int SpinEdit::value() const
{
    bool ok = false;
    const int v = text().trimmed().toInt(&ok);
    return ok ? v : 0;
}

void SpinEdit::setValue(int value) { lineEdit()->setText(QString::number(value)); }

void SpinEdit::stepBy(int steps)
{
    const qint64 v = qint64(value()) + steps;
    setValue(int(qBound(qint64(std::numeric_limits<int>::min()), v, qint64(std::numeric_limits<int>::max()))));
}

QValidator::State SpinEdit::validate(QString &, int &) const { return QValidator::Acceptable; }

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const { return StepUpEnabled | StepDownEnabled; }

void SpinEdit::mousePressEvent(QMouseEvent *event)
{
    QAbstractSpinBox::mousePressEvent(event);
    emit clicked();
}

bool SpinEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress)
        emit clicked();
    return QAbstractSpinBox::eventFilter(watched, event);
}
}  // namespace tessaly
