/*
 * A spin box for any int, typed freely: the text is the value when it reads as a whole number, and
 * last_ keeps the last such value for when it does not. Every text change emits changed(), valid
 * or not, and presses on the box or on its line edit emit clicked().
 */
#include "printing/ui/SpinEdit.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <limits>
#include <optional>

namespace tessaly {
namespace {
std::optional<int> wholeNumber(const QString &text)
{
    // Only an optional minus and digits pass, so "+5" or " 5" are refused though toInt would take
    // them; "99999999999" passes the form but fails toInt and gives nothing.
    static const QRegularExpression form(QStringLiteral("^-?[0-9]+$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}
}  // namespace

SpinEdit::SpinEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString &text) {
        if (const std::optional<int> v = wholeNumber(text))
            last_ = *v;
        emit changed();
    });
    setValue(0);
    lineEdit()->installEventFilter(this);
}

int SpinEdit::value() const
{
    return wholeNumber(text()).value_or(last_);
}

void SpinEdit::setValue(int value) { lineEdit()->setText(QString::number(value)); }

void SpinEdit::stepBy(int steps)
{
    // Summed in 64 bits and clamped, so stepping up at the int maximum stays there.
    const qint64 v = qint64(value()) + steps;
    setValue(int(qBound(qint64(std::numeric_limits<int>::min()), v, qint64(std::numeric_limits<int>::max()))));
}

QValidator::State SpinEdit::validate(QString &input, int &) const
{
    if (wholeNumber(input))
        return QValidator::Acceptable;
    // The start of a number, which typing may still finish.
    if (input.isEmpty() || input == QLatin1String("-"))
        return QValidator::Intermediate;
    return QValidator::Invalid;
}

void SpinEdit::fixup(QString &input) const
{
    input = QString::number(last_);
}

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
