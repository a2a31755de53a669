#include "contacts/binding/ui/FieldBindingController.h"

#include "contacts/binding/CodeBinding.h"

#include "designer/editing/DesignerController.h"
#include "designer/editing/SelectionTool.h"
#include "designer/editing/TextPanelController.h"
#include "designer/model/CardDocument.h"
#include "designer/model/CardHistory.h"
#include "designer/ui/TForm1.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include <utility>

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
    connect(&designer_.textPanel(), &TextPanelController::boundTextEdited, this,
            &FieldBindingController::boundTextEdited);
    // Connected after the history, so a template read is recorded before its texts follow.
    connect(&document_, &CardDocument::replaced, this, &FieldBindingController::cardReplaced);
    connect(&designer_.history(), &CardHistory::restored, this, [this] {
        if (std::exchange(refreshedOnReplace_, false))
            document_.notifyChangedNotAStep();
    });
}

ContactFieldTexts FieldBindingController::fieldTexts() const
{
    ContactFieldTexts texts;
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = edits_[i]->text();
    return texts;
}

QString FieldBindingController::shownFieldName(int field) const
{
    const ContactPanel &panel = *form_.sPanel6;
    const QLabel *caption = field <= 7 ? panel.personLabels[size_t(field - 1)] : panel.companyLabels[size_t(field - 8)];
    QString name = caption->text();
    while (!name.isEmpty() && (name.back() == QLatin1Char(':') || name.back().isSpace()))
        name.chop(1);
    return name.isEmpty() ? fieldName(field) : name;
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
    TKLabel *label = designer_.current<TKLabel>(ElementKind::Label);
    if (!label)
        return;
    label->showHint = form_.sPanel1->ztab->isChecked();
    // A flag of its own, no longer the parent's: only then does a template store it.
    label->parentShowHint = false;
    // Ticked, the text follows its field at once, in the same step as the tick.
    applyFieldText(document_.card(), *label, fieldTexts());
    showChangedText(*label);
}

void FieldBindingController::snazMouseDown(int field)
{
    QLineEdit *edit = fieldEdit(field);
    TKLabel *label = designer_.current<TKLabel>(ElementKind::Label);
    if (designer_.mode() == DesignerMode::PickField && label && !edit->text().isEmpty()) {
        showFrame(field);
        label->pattern = patternWhenBound(*label, field, edit->text());
        label->highlightDepth = field;
        // Bound here: from now on its texts are laid out from where it stands now.
        label->anchor = {};
        if (label->takesFieldText())
            setBoundText(document_.card(), *label, fillPattern(label->pattern, field, edit->text()));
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
    showPattern(label);
    if (applyFieldText(document_.card(), label, fieldTexts())) {
        const CardDocument::NotAStep derived(document_);
        showChangedText(label);
    }
}

int FieldBindingController::refreshBothSides()
{
    const ContactFieldTexts texts = fieldTexts();
    int changed = 0;
    for (Card *side : {&document_.front(), &document_.back()})
        changed += RefreshBoundCodes(*side, texts) + tessaly::RefreshBoundTexts(*side, texts);
    return changed;
}

void FieldBindingController::RefreshBoundTexts()
{
    if (refreshBothSides() == 0)
        return;
    const CardDocument::NotAStep derived(document_);
    if (TKLabel *label = designer_.current<TKLabel>(ElementKind::Label))
        showChangedText(*label);
    else
        document_.notifyChanged();
}

void FieldBindingController::cardReplaced()
{
    // A template shows the chosen contacts at once, not the texts it was saved with; so does a
    // card the history puts back. While it does so the history takes in no change: it hears of
    // this one once it is done (restored()).
    refreshedOnReplace_ = refreshBothSides() > 0;
    if (refreshedOnReplace_)
        document_.notifyChangedNotAStep();
}

void FieldBindingController::boundTextEdited(TKLabel &label, const QString &typed)
{
    const int field = label.boundField();
    const TypedText t = patternTyped(typed, field, shownFieldName(field), fieldTexts());
    label.pattern = t.pattern;
    setBoundText(document_.card(), label, t.text);
    SelectionTool &tool = designer_.sort1();
    tool.setActive(false);
    tool.setSelectControl(&label);
    tool.setActive(true);
    document_.notifyChanged();
}

void FieldBindingController::showFrame(int field)
{
    QFrame *rama = form_.sPanel6->rama;
    rama->setGeometry(fieldEdit(field)->geometry().adjusted(-2, -2, 2, 2));
    rama->show();
}

void FieldBindingController::showPattern(TKLabel &label)
{
    if (designer_.currentElement() == &label && label.boundField() != 0 && label.takesFieldText())
        designer_.textPanel().showText(patternShown(label, shownFieldName(label.boundField())));
}

void FieldBindingController::showChangedText(TKLabel &label)
{
    if (designer_.currentElement() == &label) {
        designer_.textPanel().load(label);
        showPattern(label);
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
