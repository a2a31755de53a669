#pragma once
#include "contacts/binding/FieldBinding.h"

#include <QObject>
#include <array>

class QAbstractButton;
class QFrame;
class QLabel;
class QLineEdit;
class QWidget;

namespace tessaly {
class CardDocument;
class TextEditingPort;

// Field binding on the designer window: "Wskaż" and a press on one of the fourteen field edits
// (or on a field's caption) bind the current text element to that field, "Dane z tabeli"
// switches whether it takes the field's text, and the red frame "rama" marks the field of the
// selected text element. The texts themselves change through the card document; the designer
// is asked only through its TextEditingPort. Bound texts follow the contact panel whenever it
// shows another entry and whenever the card is replaced (a template opened, an undo); such
// refreshes are derived from the contacts and make no undo step of their own.
class FieldBindingController : public QObject {
    Q_OBJECT
public:
    // Finds the contact panel's edits and captions, "rama", "ztab" and "sButton7" under the
    // form by name; throws std::logic_error naming a missing one.
    FieldBindingController(QWidget &form, TextEditingPort &designer, CardDocument &document,
                           QObject *parent = nullptr);

    // The fourteen field edits as they read now (what is shown or being typed).
    ContactFieldTexts fieldTexts() const;
    // The edit of a contact field 1..14.
    QLineEdit *fieldEdit(int field) const { return edits_[size_t(field - 1)]; }
    // The field's name as the contact panel shows it now, in the interface's language.
    QString shownFieldName(int field) const;

public slots:
    void sButton7Click();
    void ztabClick();
    // A press on the edit or the caption of a contact field 1..14.
    void snazMouseDown(int field);
    // The selection of a text element, after its panel was loaded.
    void textSelected(TKLabel &label);
    // Every bound text element, on both sides, takes its field's text from the edits.
    void RefreshBoundTexts();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showFrame(int field);
    // The panel and the selection handles follow the element's new text and box.
    void showChangedText(TKLabel &label);
    // The text field shows the pattern of a text that takes its field's text.
    void showPattern(TKLabel &label);
    // Text typed into the panel for a text that takes its field's text.
    void boundTextEdited(TKLabel &label, const QString &typed);
    void cardReplaced();
    // The number of bound texts changed on the front and the back.
    int refreshBothSides();

    TextEditingPort &designer_;
    CardDocument &document_;
    std::array<QLineEdit *, TKLabel::kContactFieldCount> edits_{};
    std::array<QLabel *, TKLabel::kContactFieldCount> captions_{};
    QFrame *rama_ = nullptr;
    QAbstractButton *ztab_ = nullptr;
    // Whether the last card put in place had bound texts refreshed (see cardReplaced).
    bool refreshedOnReplace_ = false;
};
}  // namespace tessaly
