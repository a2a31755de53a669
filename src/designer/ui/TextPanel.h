#pragma once
#include "platform/widgets/BitBtn.h"
#include "platform/widgets/ColorSwatch.h"
#include "platform/widgets/HexaColorPicker.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/UpDown.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tessaly {
// The text panel "sPanel1": edits the current text element. Hidden until a text element is
// selected.
class TextPanel : public Panel {
    Q_OBJECT
public:
    explicit TextPanel(QWidget *parent = nullptr);

    BitBtn *sBitBtn1, *sBitBtn2;  // to the top, to the bottom
    QCheckBox *dopasuj;           // shrink to fit
    QLabel *sLabel5;              // "Tekst :"
    QLabel *zaszeroki;            // shown while the text is wider than the card
    QLineEdit *sEdit2;            // the text
    QLabel *sLabel6;              // "Czcionka :"
    QFontComboBox *jvFontComboBox1;
    QLineEdit *sEdit1;  // font size
    UpDown *UpDown2;
    BitBtn *sBitBtn8, *sBitBtn9, *sBitBtn10;   // bold, italic, underline
    BitBtn *sBitBtn23;                         // outline
    BitBtn *sBitBtn11, *sBitBtn12, *sBitBtn13; // left, centre, right
    QLabel *sLabel8;  // "Kolor tekstu :"
    ColorSwatch *Shape2;
    QLabel *sLabel9;  // "Kolor cienia :"
    ColorSwatch *Shape1;
    HexaColorPicker *HexaColorPicker2;
    QLabel *sLabel10;  // "Cień :"
    BitBtn *supleft, *sup, *supright, *sleft, *sright, *sdownleft, *sdown, *sdownright;
    QLineEdit *sEdit4;  // shadow distance
    UpDown *UpDown3;
    QCheckBox *ztab;
    QPushButton *sButton7;
    QPushButton *sButton2;  // delete
};
}  // namespace tessaly
