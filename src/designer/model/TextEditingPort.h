#pragma once
#include <QObject>
#include <QString>

namespace tessaly {
class TKLabel;

// What the designer offers to the windows that fill its text elements from elsewhere (field
// binding): the text element being edited, the pick mode, and the text panel's view of that
// text. Such a window changes texts through the card document and tells the designer only
// what to show again; it never reaches into the designer's own controllers.
class TextEditingPort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The text element the text panel edits, or null.
    virtual TKLabel *currentText() const = 0;
    // Whether "Wskaż" was pressed and no field has been pressed since.
    virtual bool picking() const = 0;
    virtual void startPicking() = 0;
    // Ends the pick and every insert mode.
    virtual void endPicking() = 0;
    // The text panel shows the current text again, after it changed from outside the panel.
    virtual void reloadText() = 0;
    // The panel's text field shows `text` in place of the element's text (a bound text's
    // pattern), as if loaded, not typed.
    virtual void showPanelText(const QString &text) = 0;
    // The cursor's place in the panel's text field.
    virtual int panelCursor() const = 0;
    // The selection handles follow the text's new box when it is the held element.
    virtual void textBoxChanged(TKLabel &label) = 0;

signals:
    // A text element was selected and its panel loaded.
    void textSelected(TKLabel &label);
    // Text typed into the panel for a text that takes its field's text.
    void boundTextEdited(TKLabel &label, const QString &typed);
    // Undo or redo put a card back.
    void cardRestored();
};
}  // namespace tessaly
