/*
 * Finds the controls of a window that take texts, and reads and sets those texts. walk goes depth
 * first over the QObject tree in children order. It skips opted-out and Qt-internal objects and
 * does not descend into compound controls, apart from their direct QAction children. kindOf then
 * gives each object a Kind. A Translatable holds that kind beside a guarded pointer, so caption
 * and hint dispatch by switch with static casts. translatableControls keeps the named objects;
 * unnamedTextControls reports the unnamed ones that show text.
 */
#include "shell/language/Translatable.h"

#include "platform/dialogs/FileDialog.h"
#include "platform/widgets/Panel.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabBar>

namespace tessaly {
namespace {
// Only an explicit false opts out: a control without the property, or with a value that converts
// to true, stays in.
bool optedOut(const QObject *o)
{
    const QVariant v = o->property(kTranslatableProperty);
    return v.isValid() && !v.toBool();
}

// A label that shows a picture is a picture, not a text.
bool isPicture(const QLabel *label) { return !label->pixmap().isNull() && label->text().isEmpty(); }

// The first matching check wins, so a button with a tooltip is a Button. A picture label returns
// at once and never becomes HintOnly, and a window never becomes HintOnly through its own tooltip.
std::optional<Translatable::Kind> kindOf(QObject *o)
{
    if (qobject_cast<FileDialog *>(o))
        return Translatable::Kind::FileDialog;
    if (qobject_cast<QAbstractButton *>(o))
        return Translatable::Kind::Button;
    if (auto *l = qobject_cast<QLabel *>(o))
        return isPicture(l) ? std::nullopt : std::optional(Translatable::Kind::Label);
    if (qobject_cast<Panel *>(o))
        return Translatable::Kind::Panel;
    if (qobject_cast<QGroupBox *>(o))
        return Translatable::Kind::GroupBox;
    if (qobject_cast<QAction *>(o))
        return Translatable::Kind::Action;
    if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow() && !w->toolTip().isEmpty())
        return Translatable::Kind::HintOnly;
    return std::nullopt;
}

// These controls build child widgets of their own; walk visits the control itself but not its
// inside.
bool isCompound(QObject *o)
{
    return qobject_cast<QAbstractScrollArea *>(o) || qobject_cast<QComboBox *>(o) ||
           qobject_cast<QAbstractSpinBox *>(o) || qobject_cast<QTabBar *>(o) || qobject_cast<QMenu *>(o);
}

// Parts Qt makes itself (a line edit's clear action, a scroll area's viewport).
bool isQtInternal(const QObject *o)
{
    const QString name = o->objectName();
    return name.startsWith(QLatin1String("qt_")) || name.startsWith(QLatin1String("_q_"));
}

template <class Visit>
void walk(QObject *parent, const Visit &visit)
{
    // A skipped object's whole subtree is skipped too, because the continue comes before the
    // recursion.
    for (QObject *child : parent->children()) {
        if (optedOut(child) || isQtInternal(child))
            continue;
        visit(child);
        // The compound control itself was visited above, so a combo box with a tooltip can still
        // be HintOnly.
        if (!isCompound(child))
            walk(child, visit);
        else
            // A compound control's own menu entries (a list's context menu) still take texts.
            for (QObject *inner : child->children())
                if (qobject_cast<QAction *>(inner) && !optedOut(inner) && !isQtInternal(inner))
                    visit(inner);
    }
}
}  // namespace

// Empty once the object has been destroyed, since the QPointer then reads null, and empty for
// HintOnly, which has no caption.
QString Translatable::caption() const
{
    if (!object_)
        return QString();
    switch (kind_) {
    // The static casts rely on kind_ matching the object's class, as kindOf ensures for the
    // Translatables this file builds.
    case Kind::Button: return static_cast<QAbstractButton *>(object_.data())->text();
    case Kind::Label: return static_cast<QLabel *>(object_.data())->text();
    case Kind::Panel: return static_cast<Panel *>(object_.data())->caption();
    case Kind::GroupBox: return static_cast<QGroupBox *>(object_.data())->title();
    case Kind::FileDialog: return static_cast<FileDialog *>(object_.data())->title();
    case Kind::Action: return static_cast<QAction *>(object_.data())->text();
    case Kind::HintOnly: break;
    }
    return QString();
}

void Translatable::setCaption(const QString &text) const
{
    if (!object_)
        return;
    switch (kind_) {
    case Kind::Button: static_cast<QAbstractButton *>(object_.data())->setText(text); return;
    case Kind::Label: {
        auto *l = static_cast<QLabel *>(object_.data());
        // A label sized to its text grows or shrinks with the new one.
        const bool autoSized = !l->wordWrap() && l->size() == l->sizeHint();
        l->setText(text);
        if (autoSized)
            l->adjustSize();
        return;
    }
    case Kind::Panel: static_cast<Panel *>(object_.data())->setCaption(text); return;
    case Kind::GroupBox: static_cast<QGroupBox *>(object_.data())->setTitle(text); return;
    case Kind::FileDialog: static_cast<FileDialog *>(object_.data())->setTitle(text); return;
    case Kind::Action: static_cast<QAction *>(object_.data())->setText(text); return;
    case Kind::HintOnly: return;
    }
}

// Gives empty for Panel, FileDialog and Action through hasHint, and for a destroyed object through
// the null cast.
QString Translatable::hint() const
{
    auto *w = qobject_cast<QWidget *>(object_.data());
    return w && hasHint() ? w->toolTip() : QString();
}

void Translatable::setHint(const QString &text) const
{
    if (auto *w = qobject_cast<QWidget *>(object_.data()); w && hasHint())
        w->setToolTip(text);
}

QList<Translatable> translatableControls(QWidget *window)
{
    QList<Translatable> out;
    // An unnamed object is dropped because its name would be its key in the language file.
    walk(window, [&](QObject *o) {
        if (o->objectName().isEmpty())
            return;
        if (const auto kind = kindOf(o))
            out << Translatable(o, *kind);
    });
    return out;
}

QStringList unnamedTextControls(QWidget *window)
{
    QStringList out;
    // The opposite filter. Each entry is the class name with the caption, or with the hint when
    // there is no caption, for example QPushButton 'OK'; an object with neither is not listed.
    walk(window, [&](QObject *o) {
        if (!o->objectName().isEmpty())
            return;
        if (const auto kind = kindOf(o)) {
            const QString text = Translatable(o, *kind).caption();
            const QString hint = Translatable(o, *kind).hint();
            if (!text.isEmpty() || !hint.isEmpty())
                out << QStringLiteral("%1 '%2'").arg(QLatin1String(o->metaObject()->className()), text.isEmpty() ? hint : text);
        }
    });
    return out;
}
}  // namespace tessaly
