#pragma once
#include "designer/model/Elements.h"
#include "designer/qrcode/QrCode.h"

#include <QObject>
#include <QPoint>

#include <array>
#include <functional>

namespace tessaly {
class DesignerController;
class CodePanel;

// The QR code of the card: its insertion ("Kod QR", then a press on the card) and the handlers of
// the code panel "sPanelQr", which change the current code at once. A code that cannot take what
// the panel asks for (too long for its level and size, or nothing to encode) keeps its last good
// symbol and the panel says why.
class CodePanelController : public QObject {
    Q_OBJECT
public:
    CodePanelController(DesignerController &designer, CodePanel &panel);

    // The fourteen contact fields the card shows now (field binding fills it in); without it a
    // vCard has nothing to hold.
    std::function<std::array<QString, TKLabel::kContactFieldCount>()> contactFields;

    // Inserts a code at the point of the card: the contact's vCard when one is shown, else an
    // empty web address to be typed.
    void insertAt(QPoint at);
    // Loads the panel from the code and shows it.
    void load(TKImage &image);

    // The panel's size field in whole millimetres, and the element side it stands for.
    static int sideToMm(int pixels);
    static int mmToSide(int mm);

public slots:
    void contentClicked();
    void sEditQrTextChanged();
    void sComboQrLevelChange(int index);
    void HexaColorPickerQrChange(const QColor &color);
    void sSpinQrSizeChange(int mm);
    // A template is about to be opened: codes it holds that cannot be read are reported once it is.
    void templateOpening();

private:
    TKImage *current() const;
    QrSettings panelSettings() const;
    QByteArray payloadFor(const QrSettings &settings) const;
    // Gives the current code what the panel shows; the status line says what kept it back.
    void apply();
    void showStatus(QrFault fault, QrLevel level, QrContent content);
    // The panel follows a change made elsewhere (a contact chosen, the handles, an undo).
    void documentChanged();
    void documentReplaced();

    DesignerController &designer_;
    CodePanel &panel_;
    bool loading_ = false;
    bool opening_ = false;
};
}  // namespace tessaly
