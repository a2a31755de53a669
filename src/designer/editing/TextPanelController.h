#pragma once
#include "designer/model/Elements.h"

#include <QObject>

class QFont;
class QLabel;

namespace tessaly {
class DesignerController;
class TextPanel;
class BitBtn;

// The handlers of the text panel "sPanel1": each edits the current text element at once.
class TextPanelController : public QObject {
    Q_OBJECT
public:
    TextPanelController(DesignerController &designer, TextPanel &panel);

    ~TextPanelController() override;
    // Loads every control from the element (the selection of a text element).
    void load(TKLabel &label);
    // The sample of the font highlighted in the open font list.
    QLabel *fontPreview() const { return fontPreview_; }
    // Puts a text into the text field without applying it (a bound text's pattern).
    void showText(const QString &text);

signals:
    // Text typed for an element that takes its contact field's text: whoever binds fields
    // decides what the element shows. Without a listener the text is applied as typed.
    void boundTextEdited(TKLabel &label, const QString &typed);

public slots:
    void sEdit2Change();
    void JvFontComboBox1Change();
    void sEdit1Change();
    void sBitBtn8Click() { toggleStyle(fsBold); }
    void sBitBtn9Click() { toggleStyle(fsItalic); }
    void sBitBtn10Click() { toggleStyle(fsUnderline); }
    void sBitBtn11Click() { alignment(taLeftJustify); }
    void sBitBtn12Click() { alignment(taCenter); }
    void sBitBtn13Click() { alignment(taRightJustify); }
    void sBitBtn23Click();
    void dopasujClick();
    void HexaColorPicker2Change(const QColor &color);
    void Shape2MouseDown();
    void Shape1MouseDown();
    void supleftClick() { shadow(drUpLeft); }
    void supClick() { shadow(drUp); }
    void suprightClick() { shadow(drUpRight); }
    void sleftClick() { shadow(drLeft); }
    void srightClick() { shadow(drRight); }
    void sdownleftClick() { shadow(drDownLeft); }
    void sdownClick() { shadow(drDown); }
    void sdownrightClick() { shadow(drDownRight); }
    void sEdit4Change();
    void sBitBtn1Click();
    void sBitBtn2Click();
    void sButton2Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void previewFont(int index);
    TKLabel *label() const;
    BitBtn *styleButton(TFontStyle style) const;
    BitBtn *directionButton(TDirection d) const;
    void toggleStyle(TFontStyle style);
    void alignment(TAlignment a);
    void shadow(TDirection d);
    void refit(TKLabel &label);
    void reselect(TKLabel &label);
    void showDirections(TDirection d);
    // The warning beside the text field follows the current text's width.
    void showWidthWarning();

    DesignerController &designer_;
    TextPanel &panel_;
    QLabel *fontPreview_;
    bool loading_ = false;
};
}  // namespace tessaly
