/*
 * Builds the QR code panel's widgets at fixed positions in a 185 by 481 column, from top to
 * bottom: the stacking buttons, the three content choices with their text field, the
 * error-correction level, the colour picker with the module and background swatches, the size, a
 * status line and the delete button. The constructor only creates and presets the widgets; the
 * public fields are what other code wires up and fills.
 */
#include "designer/ui/CodePanel.h"

#include "designer/ui/UiBuild.h"

namespace tessaly {
using namespace ui;

CodePanel::CodePanel(QWidget *parent) : Panel(parent)
{
    setObjectName(QStringLiteral("sPanelQr"));
    // This is the same rectangle as the picture, shape and settings panels, so those panels share
    // one place.
    setGeometry(576, 64, 185, 481);

    sBitBtnQrTop = bitBtn(this, "sBitBtnQrTop", 8, 8, 25, 25, Glyph::BringToFront, QString(),
                          QStringLiteral("Przesuń na wierzch"));
    sBitBtnQrBottom = bitBtn(this, "sBitBtnQrBottom", 36, 8, 25, 25, Glyph::SendToBack, QString(),
                             QStringLiteral("Przesuń na spód"));

    sLabelQrContent = label(this, "sLabelQrContent", 8, 42, QStringLiteral("Zawartość :"));
    sRadioQrVcard = make<QRadioButton>(this, "sRadioQrVcard", 8, 60, 169, 19);
    sRadioQrVcard->setText(QStringLiteral("Kontakt (vCard)"));
    sRadioQrVcard->setToolTip(QStringLiteral("Wizytówka elektroniczna z wybranych danych osoby i firmy"));
    sRadioQrUrl = make<QRadioButton>(this, "sRadioQrUrl", 8, 80, 169, 19);
    sRadioQrUrl->setText(QStringLiteral("Adres WWW"));
    sRadioQrText = make<QRadioButton>(this, "sRadioQrText", 8, 100, 169, 19);
    sRadioQrText->setText(QStringLiteral("Tekst"));
    sEditQrText = edit(this, "sEditQrText", 8, 122, 169, 21, QString(), QStringLiteral("Adres lub tekst kodu"));

    sLabelQrLevel = label(this, "sLabelQrLevel", 8, 154, QStringLiteral("Korekcja błędów :"));
    sComboQrLevel = make<QComboBox>(this, "sComboQrLevel", 120, 150, 57, 22);
    sComboQrLevel->addItems({QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("Q"), QStringLiteral("H")});
    // Index 1 selects "M" from L, M, Q, H as the starting level.
    sComboQrLevel->setCurrentIndex(1);
    sComboQrLevel->setToolTip(QStringLiteral("L 7%, M 15%, Q 25%, H 30% kodu do odtworzenia"));

    HexaColorPickerQr = make<HexaColorPicker>(this, "HexaColorPickerQr", 8, 180, 169, 118);
    HexaColorPickerQr->setHintFormat(QStringLiteral("RGB(%r, %g, %b)\rHex: #%hex"));
    sLabelQrDark = label(this, "sLabelQrDark", 8, 306, QStringLiteral("Kolor modułów :"));
    ShapeQrDark = make<ColorSwatch>(this, "ShapeQrDark", 104, 304, 73, 17);
    ShapeQrDark->setToolTip(QStringLiteral("Kolor modułów"));
    ShapeQrDark->setColor(Qt::black);
    ShapeQrDark->setBorder(Qt::red, 2);
    sLabelQrLight = label(this, "sLabelQrLight", 8, 326, QStringLiteral("Kolor tła :"));
    ShapeQrLight = make<ColorSwatch>(this, "ShapeQrLight", 104, 324, 73, 17);
    ShapeQrLight->setToolTip(QStringLiteral("Kolor tła"));
    ShapeQrLight->setColor(Qt::white);
    ShapeQrLight->setBorder(Qt::black, 1);

    sLabelQrSize = label(this, "sLabelQrSize", 8, 354, QStringLiteral("Rozmiar (mm) :"));
    sSpinQrSize = make<QSpinBox>(this, "sSpinQrSize", 120, 350, 57, 22);
    // With keyboard tracking off, the box reports a new value only when typing ends or an arrow is
    // used, not after each digit, so typing 25 is not first reported as 2.
    sSpinQrSize->setKeyboardTracking(false);

    sLabelQrStatus = make<QLabel>(this, "sLabelQrStatus", 8, 378, 169, 62);
    sLabelQrStatus->setWordWrap(true);
    sLabelQrStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label is red, wrapped and aligned to the top, so a message of several lines fills the
    // 169 by 62 area from its top.
    sLabelQrStatus->setStyleSheet(QStringLiteral("color: #b00000"));
    sLabelQrStatus->setProperty("translatable", false);  // filled from the messages

    sButtonQrDelete = button(this, "sButtonQrDelete", 8, 448, 169, 25, QStringLiteral("Usuń"),
                             QStringLiteral("Usuń kod z wizytówki"));
}
}  // namespace tessaly
