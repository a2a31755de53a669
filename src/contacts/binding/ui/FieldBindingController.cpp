#include "contacts/binding/ui/FieldBindingController.h"

#include "contacts/binding/CodeBinding.h"
#include "designer/model/CardDocument.h"
#include "designer/model/TextEditingPort.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <stdexcept>
#include <utility>

namespace tessaly {
namespace {
// The contact panel's field edits and their captions, in field-number order.
constexpr const char *kEditNames[TKLabel::kContactFieldCount] = {
    "snaz", "ssta", "stel", "stek", "sema", "sdo1", "sdo2", "sfnaz", "sfadr", "sfad2", "sftel", "sfda1", "sfda2", "sfda3"};
constexpr const char *kCaptionNames[TKLabel::kContactFieldCount] = {
    "sLabel14", "sLabel15", "sLabel16", "sLabel17", "sLabel18", "sLabel19", "sLabel20",
    "sLabel21", "sLabel22", "sLabel23", "sLabel29", "sLabel30", "sLabel31", "sLabel32"};

template <typename T>
T *need(QWidget &form, const char *name)
{
    T *w = form.findChild<T *>(QString::fromLatin1(name));
    if (!w)
        throw std::logic_error(std::string("field binding control missing: ") + name);
    return w;
}
}  // namespace

FieldBindingController::FieldBindingController(QWidget &form, TextEditingPort &designer, CardDocument &document,
                                               QObject *parent)
    : QObject(parent), designer_(designer), document_(document)
{
    setObjectName(QStringLiteral("FieldBindingController"));
    for (size_t i = 0; i < edits_.size(); ++i) {
        edits_[i] = need<QLineEdit>(form, kEditNames[i]);
        captions_[i] = need<QLabel>(form, kCaptionNames[i]);
        // Read-only edits still take presses: the pick must reach us before the edit sees it.
        edits_[i]->installEventFilter(this);
        captions_[i]->installEventFilter(this);
    }
    rama_ = need<QFrame>(form, "rama");
    ztab_ = need<QAbstractButton>(form, "ztab");
    connect(need<QAbstractButton>(form, "sButton7"), &QAbstractButton::clicked, this,
            &FieldBindingController::sButton7Click);
    connect(ztab_, &QAbstractButton::clicked, this, &FieldBindingController::ztabClick);
    connect(&designer_, &TextEditingPort::textSelected, this, &FieldBindingController::textSelected);
    connect(&designer_, &TextEditingPort::boundTextEdited, this, &FieldBindingController::boundTextEdited);
    // Connected after the history, so a template read is recorded before its texts follow.
    connect(&document_, &CardDocument::replaced, this, &FieldBindingController::cardReplaced);
    connect(&designer_, &TextEditingPort::cardRestored, this, [this] {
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
    QString name = captions_[size_t(field - 1)]->text();
    while (!name.isEmpty() && (name.back() == QLatin1Char(':') || name.back().isSpace()))
        name.chop(1);
    return name.isEmpty() ? fieldName(field) : name;
}

bool FieldBindingController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (size_t i = 0; i < edits_.size(); ++i)
            if (watched == edits_[i] || (watched == captions_[i] && designer_.picking())) {
                // A caption ("Nazwisko :") picks its field as its edit does.
                snazMouseDown(int(i) + 1);
                break;
            }
    }
    return QObject::eventFilter(watched, event);
}

void FieldBindingController::sButton7Click() { designer_.startPicking(); }

void FieldBindingController::ztabClick()
{
    TKLabel *label = designer_.currentText();
    if (!label)
        return;
    label->showHint = ztab_->isChecked();
    // A flag of its own, no longer the parent's: only then does a template store it.
    label->parentShowHint = false;
    // Ticked, the text follows its field at once, in the same step as the tick.
    applyFieldText(document_.card(), *label, fieldTexts());
    showChangedText(*label);
}

void FieldBindingController::snazMouseDown(int field)
{
    QLineEdit *edit = fieldEdit(field);
    TKLabel *label = designer_.currentText();
    if (designer_.picking() && label && !edit->text().isEmpty()) {
        showFrame(field);
        // Where the element keeps its own words, the place goes where the panel's cursor stands,
        // when the panel shows those words (not a pattern).
        const bool panelShowsText = label->boundField() == 0 || !label->takesFieldText();
        label->pattern = patternWhenBound(*label, field, fieldTexts(), shownFieldName(field),
                                          panelShowsText ? designer_.panelCursor() : -1);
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
    designer_.endPicking();
}

void FieldBindingController::textSelected(TKLabel &label)
{
    const int field = label.boundField();
    if (field == 0) {
        rama_->hide();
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
    if (TKLabel *label = designer_.currentText())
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
    designer_.textBoxChanged(label);
    document_.notifyChanged();
}

void FieldBindingController::showFrame(int field)
{
    rama_->setGeometry(fieldEdit(field)->geometry().adjusted(-2, -2, 2, 2));
    rama_->show();
}

void FieldBindingController::showPattern(TKLabel &label)
{
    if (designer_.currentText() == &label && label.boundField() != 0 && label.takesFieldText())
        designer_.showPanelText(patternShown(label, shownFieldName(label.boundField())));
}

void FieldBindingController::showChangedText(TKLabel &label)
{
    if (designer_.currentText() == &label) {
        designer_.reloadText();
        showPattern(label);
        designer_.textBoxChanged(label);
    }
    document_.notifyChanged();
}
}  // namespace tessaly
