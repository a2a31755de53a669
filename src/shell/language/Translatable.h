#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace tessaly {
// One control of a window whose texts a language file sets: buttons (push, picture and check
// buttons), labels, panels, group boxes, file dialogs and menu actions. Buttons, labels and group boxes
// also have a hint (tooltip); panels and file dialogs have none. Any other named control that
// carries a hint (a field, a list, a colour swatch) has that hint and no caption.
class Translatable {
public:
    enum class Kind { Button, Label, Panel, GroupBox, FileDialog, Action, HintOnly };

    Translatable(QObject *object, Kind kind) : object_(object), kind_(kind) {}
    QString name() const { return object_ ? object_->objectName() : QString(); }
    Kind kind() const { return kind_; }
    QObject *object() const { return object_; }
    bool hasHint() const
    {
        return kind_ == Kind::Button || kind_ == Kind::Label || kind_ == Kind::GroupBox || kind_ == Kind::HintOnly;
    }
    bool hasCaption() const { return kind_ != Kind::HintOnly; }

    QString caption() const;
    void setCaption(const QString &text) const;
    QString hint() const;
    void setHint(const QString &text) const;

private:
    QPointer<QObject> object_;
    Kind kind_;
};

// Set to false on a control to keep it out of translation (a plain check box, a label whose
// text the program sets itself).
inline constexpr char kTranslatableProperty[] = "translatable";

// The controls of a window that take texts, in the order the window owns them (depth first,
// in creation order). Any named control of a translatable kind anywhere in the window's tree
// joins, dialogs the window owns included; the insides of compound controls (lists, combo
// and spin boxes, scroll areas, tab bars) do not. Controls without a name are left out.
QList<Translatable> translatableControls(QWidget *window);

// Controls of a translatable kind that show text but carry no name, and so cannot be
// translated: each is a fault of the window that made it. Described as "Class 'text'".
QStringList unnamedTextControls(QWidget *window);
}  // namespace tessaly
