#include "designer/ui/Toolbar.h"

#include "designer/ui/UiBuild.h"

namespace tessaly {
using namespace ui;

Toolbar::Toolbar(QWidget *parent) : Panel(parent)
{
    setObjectName(QStringLiteral("sPanel2"));
    setGeometry(0, 24, 761, 39);
    sBitBtn22 = bitBtn(this, "sBitBtn22", 8, 2, 81, 33, Glyph::NewCard, QStringLiteral("Nowy szablon"),
                       QStringLiteral("Nowa wizytówka"));
    sBitBtn21 = bitBtn(this, "sBitBtn21", 96, 2, 81, 33, Glyph::OpenTemplate, QStringLiteral("Wczytaj szablon"),
                       QStringLiteral("Wczytaj szablon"));
    // Undo and redo between the template buttons and the insert group, glyphs only as the room
    // allows; they start disabled, as there is nothing to undo yet.
    sBitBtnUndo = bitBtn(this, "sBitBtnUndo", 179, 8, 22, 25, Glyph::Undo, QString(),
                         QStringLiteral("Cofnij (Ctrl+Z)"));
    sBitBtnRedo = bitBtn(this, "sBitBtnRedo", 201, 8, 22, 25, Glyph::Redo, QString(),
                         QStringLiteral("Ponów (Ctrl+Y)"));
    sBitBtnUndo->setEnabled(false);
    sBitBtnRedo->setEnabled(false);
    sLabel24 = label(this, "sLabel24", 224, 8, QStringLiteral("Wstaw:"));
    // The label sits level with the text of the insert buttons next to it.
    sLabel24->setGeometry(224, 8, 44, 25);
    sLabel24->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sBitBtn3 = bitBtn(this, "sBitBtn3", 272, 8, 65, 25, Glyph::Text, QStringLiteral("Tekst"),
                      QStringLiteral("Wstaw tekst"));
    sBitBtn4 = bitBtn(this, "sBitBtn4", 344, 8, 65, 25, Glyph::Shapes, QStringLiteral("Figury"),
                      QStringLiteral("Wstaw figure"));
    sBitBtn5 = bitBtn(this, "sBitBtn5", 416, 8, 65, 25, Glyph::Picture, QStringLiteral("Obraz"),
                      QStringLiteral("Wstaw obraz (bmp , jpg ,wmf )"));
    sBitBtn14 = bitBtn(this, "sBitBtn14", 488, 8, 73, 25, Glyph::Background, QStringLiteral("Tło"),
                       QStringLiteral("Wstaw tło"));
    // The QR code joins the insert group in the room left before the save button: a glyph,
    // named by its hint.
    sBitBtnQr = bitBtn(this, "sBitBtnQr", 562, 8, 21, 25, Glyph::QrCode, QString(), QStringLiteral("Kod QR"));
    sBitBtn20 = bitBtn(this, "sBitBtn20", 584, 2, 66, 33, Glyph::SaveTemplate, QStringLiteral("Zapisz szablon"),
                       QStringLiteral("Zapisz szablon"));
    // Saving under a new name beside it, a glyph named by its hint like the code's; the save
    // button gives it the room.
    sBitBtnSaveAs = bitBtn(this, "sBitBtnSaveAs", 650, 2, 21, 33, Glyph::SaveAs, QString(),
                           QStringLiteral("Zapisz jako... (Ctrl+Shift+S)"));
    sBitBtn19 = bitBtn(this, "sBitBtn19", 672, 2, 83, 33, Glyph::PrintPreview, QStringLiteral("Podgląd wydruku"),
                       QStringLiteral("Podgląd wydruku / drukowanie"));
}
}  // namespace tessaly
