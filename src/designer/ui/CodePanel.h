#pragma once
#include "platform/widgets/BitBtn.h"
#include "platform/widgets/ColorSwatch.h"
#include "platform/widgets/HexaColorPicker.h"
#include "platform/widgets/Panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace tessaly {
// The code panel "sPanelQr", in the side panels' place: what the current QR code holds (the
// contact's vCard, a web address or a text), its error-correction level, its two colours and its
// size, with stacking and deleting as on the other panels. Hidden until a code is selected.
class CodePanel : public Panel {
    Q_OBJECT
public:
    explicit CodePanel(QWidget *parent = nullptr);

    BitBtn *sBitBtnQrTop, *sBitBtnQrBottom;
    QLabel *sLabelQrContent;  // "Zawartość :"
    QRadioButton *sRadioQrVcard, *sRadioQrUrl, *sRadioQrText;
    QLineEdit *sEditQrText;
    QLabel *sLabelQrLevel;  // "Korekcja błędów :"
    QComboBox *sComboQrLevel;
    HexaColorPicker *HexaColorPickerQr;
    QLabel *sLabelQrDark;  // "Kolor modułów :"
    ColorSwatch *ShapeQrDark;
    QLabel *sLabelQrLight;  // "Kolor tła :"
    ColorSwatch *ShapeQrLight;
    QLabel *sLabelQrSize;  // "Rozmiar (mm) :"
    QSpinBox *sSpinQrSize;
    // Why the code shown is not what the panel asks for (too long, nothing to encode).
    QLabel *sLabelQrStatus;
    QPushButton *sButtonQrDelete;
};
}  // namespace tessaly
