/*
 * Builds the picture panel's widgets at fixed positions: the stacking and load buttons, the
 * proportional-scaling box, the effects list with its strength slider and preview controls, a
 * framed preview, confirm and cancel, and delete. Nothing is wired here; the public fields carry
 * the widgets to other code.
 */
#include "designer/ui/PicturePanel.h"

#include "designer/ui/UiBuild.h"

namespace tessaly {
using namespace ui;

PicturePanel::PicturePanel(QWidget *parent) : Panel(parent)
{
    setObjectName(QStringLiteral("sPanel4"));
    setGeometry(576, 64, 185, 481);

    sBitBtn16 = bitBtn(this, "sBitBtn16", 8, 8, 25, 25, Glyph::BringToFront, QString(), QStringLiteral("Przesuń na wierzch"));
    sBitBtn15 = bitBtn(this, "sBitBtn15", 36, 8, 25, 25, Glyph::SendToBack, QString(), QStringLiteral("Przesuń na spód"));
    sBitBtn17 = bitBtn(this, "sBitBtn17", 68, 8, 109, 25, Glyph::LoadPicture, QStringLiteral("Wczytaj obraz"),
                       QStringLiteral("Wczytaj obraz"));
    sprop = checkBox(this, "sprop", 8, 40, 177, 17, QStringLiteral("skalowanie proporcjonalne"));

    sLabel7 = label(this, "sLabel7", 8, 64, QStringLiteral("Efekty :"));
    effectslist = make<QListWidget>(this, "effectslist", 8, 80, 169, 105);
    // Equal item heights let the list lay out its entries without measuring each one.
    effectslist->setUniformItemSizes(true);
    TrackBar = make<QSlider>(this, "TrackBar", 8, 192, 169, 16);
    TrackBar->setOrientation(Qt::Horizontal);
    TrackBar->setRange(0, 100);
    TrackBar->setSingleStep(1);
    // A page step of 1 makes a click on the groove move only one step as well, so the slider walks
    // from 0 to 100 one unit at a time.
    TrackBar->setPageStep(1);
    TrackBar->setValue(0);
    Button_APPLY = button(this, "Button_APPLY", 8, 216, 75, 25, QStringLiteral("Podgląd"), QStringLiteral("Podgląd zmian"));
    AutoMatic = checkBox(this, "AutoMatic", 96, 224, 80, 19, QStringLiteral("auto"), QStringLiteral("Automatycznie generuj zmiany"));

    // The sunken box starts one pixel outside the preview at 8,256 on the top and left, framing
    // it.
    Bevel3 = make<QFrame>(this, "Bevel3", 7, 255, 172, 123);
    Bevel3->setFrameShape(QFrame::Box);
    Bevel3->setFrameShadow(QFrame::Sunken);
    ProEffectImage = make<QLabel>(this, "ProEffectImage", 8, 256, 169, 121);
    // The preview is stretched over the whole view, proportions not kept.
    ProEffectImage->setScaledContents(true);
    ProEffectImage->setProperty("translatable", false);  // a picture, never a text

    sButton3 = button(this, "sButton3", 8, 384, 81, 33, QStringLiteral("Zatwierdź zmiany"), QStringLiteral("Zatwierdź zmiany"));
    sButton5 = button(this, "sButton5", 96, 384, 81, 33, QStringLiteral("Anuluj zmiany"), QStringLiteral("Anuluj zmiany"));
    sButton1 = button(this, "sButton1", 8, 448, 169, 25, QStringLiteral("Usuń"), QStringLiteral("Usuń obraz z wizytówki"));
}
}  // namespace tessaly
