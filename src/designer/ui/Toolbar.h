#pragma once
#include "platform/widgets/BitBtn.h"
#include "platform/widgets/Panel.h"

#include <QLabel>

namespace tessaly {
// The toolbar "sPanel2" across the top of the designer: templates on the left, the four
// insert buttons after "Wstaw:", saving and the print preview on the right.
class Toolbar : public Panel {
    Q_OBJECT
public:
    explicit Toolbar(QWidget *parent = nullptr);

    BitBtn *sBitBtn22;  // Nowy szablon
    BitBtn *sBitBtn21;  // Wczytaj szablon
    BitBtn *sBitBtnUndo;  // Cofnij (glyph only)
    BitBtn *sBitBtnRedo;  // Ponów (glyph only)
    QLabel *sLabel24;   // Wstaw:
    BitBtn *sBitBtn3;   // Tekst
    BitBtn *sBitBtn4;   // Figury
    BitBtn *sBitBtn5;   // Obraz
    BitBtn *sBitBtn14;  // Tło
    BitBtn *sBitBtnQr;  // Kod QR (glyph only)
    BitBtn *sBitBtn20;  // Zapisz szablon
    BitBtn *sBitBtnSaveAs;  // Zapisz jako... (glyph only)
    BitBtn *sBitBtn19;  // Podgląd wydruku
};
}  // namespace tessaly
