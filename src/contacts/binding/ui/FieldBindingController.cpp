#include "contacts/binding/ui/FieldBindingController.h"

#include "designer/editing/DesignerController.h"
#include "designer/editing/SelectionTool.h"
#include "designer/editing/TextPanelController.h"
#include "designer/model/CardDocument.h"
#include "designer/ui/TForm1.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>

namespace tessaly {

FieldBindingController::FieldBindingController(TForm1 &form, DesignerController &designer, CardDocument &document,
                                               QObject *parent)
    : QObject(parent), form_(form), designer_(designer), document_(document)
{
    setObjectName(QStringLiteral("FieldBindingController"));
    ContactPanel &panel = *form_.sPanel6;
    for (size_t i = 0; i < 7; ++i) {
        edits_[i] = panel.personEdits[i];
        edits_[i + 7] = panel.companyEdits[i];
    }
    // Read-only edits still take presses: the pick must reach us before the edit sees it.
    for (QLineEdit *e : edits_)
        e->installEventFilter(this);
    connect(form_.sPanel1->sButton7, &QAbstractButton::clicked, this, &FieldBindingController::sButton7Click);
    connect(form_.sPanel1->ztab, &QAbstractButton::clicked, this, &FieldBindingController::ztabClick);
}

ContactFieldTexts FieldBindingController::fieldTexts() const
{
    ContactFieldTexts texts;
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = edits_[i]->text();
    return texts;
}

bool FieldBindingController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (size_t i = 0; i < edits_.size(); ++i)
            if (watched == edits_[i]) {
                snazMouseDown(int(i) + 1);
                break;
            }
    }
    return QObject::eventFilter(watched, event);
}

void FieldBindingController::sButton7Click() { designer_.setMode(DesignerMode::PickField); }

void FieldBindingController::ztabClick()
{
    // Only the flag: the text follows at the next refresh or selection.
    if (TKLabel *label = designer_.current<TKLabel>(ElementKind::Label)) {
        label->showHint = form_.sPanel1->ztab->isChecked();
        // A flag of its own, no longer the parent's: only then does a template store it.
        label->parentShowHint = false;
    }
}

void FieldBindingController::snazMouseDown(int field)
{
    QLineEdit *edit = fieldEdit(field);
    TKLabel *label = designer_.current<TKLabel>(ElementKind::Label);
    if (designer_.mode() == DesignerMode::PickField && label && !edit->text().isEmpty()) {
        showFrame(field);
        label->highlightDepth = field;
        if (label->takesFieldText())
            setBoundText(document_.card(), *label, edit->text());
        else
            document_.card().fitInCanvas(*label);
        showChangedText(*label);
    }
    // Any press on a field edit ends the pick and every insert mode.
    designer_.setMode(DesignerMode::PickDone);
}

void FieldBindingController::textSelected(TKLabel &label)
{
    const int field = label.boundField();
    if (field == 0) {
        form_.sPanel6->rama->hide();
        return;
    }
    showFrame(field);
    if (applyFieldText(document_.card(), label, fieldTexts()))
        showChangedText(label);
}

void FieldBindingController::RefreshBoundTexts()
{
    if (tessaly::RefreshBoundTexts(document_.card(), fieldTexts()) == 0)
        return;
    if (TKLabel *label = designer_.current<TKLabel>(ElementKind::Label))
        showChangedText(*label);
    else
        document_.notifyChanged();
}

void FieldBindingController::showFrame(int field)
{
    QFrame *rama = form_.sPanel6->rama;
    rama->setGeometry(fieldEdit(field)->geometry().adjusted(-2, -2, 2, 2));
    rama->show();
}

void FieldBindingController::showChangedText(TKLabel &label)
{
    if (designer_.currentElement() == &label) {
        designer_.textPanel().load(label);
        SelectionTool &tool = designer_.sort1();
        if (tool.isActive()) {
            tool.setActive(false);
            tool.setSelectControl(&label);
            tool.setActive(true);
        }
    }
    document_.notifyChanged();
}
}  // namespace tessaly
