/*
 * Connects the picture panel's buttons and checkbox to the designer's current element. The load
 * functions fill the panel for an image or for the background, and the background disables
 * proportional scaling. A new file is read in full before the element is touched; an image then
 * takes the picture's own size and is fitted into the canvas, while a background is kept at the
 * bottom. The file and ratio handlers end by reporting the change to the designer; stacking and
 * deletion go straight to the designer.
 */
#include "designer/editing/PicturePanelController.h"

#include "designer/editing/DesignerController.h"
#include "designer/editing/PictureFile.h"
#include "designer/editing/SelectionTool.h"
#include "designer/ui/PicturePanel.h"
#include "designer/ui/TForm1.h"
#include "platform/dialogs/Dialogs.h"

namespace tessaly {

PicturePanelController::PicturePanelController(DesignerController &designer, PicturePanel &panel)
    : designer_(designer), panel_(panel)
{
    using T = PicturePanelController;
    connect(panel_.sBitBtn17, &QAbstractButton::clicked, this, &T::sBitBtn17Click);
    connect(panel_.sprop, &QCheckBox::toggled, this, &T::spropClick);
    connect(panel_.sBitBtn16, &QAbstractButton::clicked, this, &T::sBitBtn16Click);
    connect(panel_.sBitBtn15, &QAbstractButton::clicked, this, &T::sBitBtn15Click);
    connect(panel_.sButton1, &QAbstractButton::clicked, this, &T::sButton1Click);
}

void PicturePanelController::loadPicture(TKImage &image)
{
    // Enabled before setChecked below; the background loader disables it.
    panel_.sprop->setEnabled(true);
    designer_.showInEffectsPreview(image.picture);
    designer_.showPanel(&panel_);
    // A change of the box runs its handler, which brings a proportional box back to the ratio.
    panel_.sprop->setChecked(image.proportional);
}

void PicturePanelController::loadBackground(TKImage2 &background)
{
    panel_.sprop->setEnabled(false);
    designer_.showInEffectsPreview(background.picture);
    designer_.showPanel(&panel_);
}

void PicturePanelController::sBitBtn17Click()
{
    Element *e = designer_.currentElement();
    // Only images and the background take a new picture; the cast below to TKImage is made for
    // both kinds.
    if (!e || (e->kind() != ElementKind::Image && e->kind() != ElementKind::Background))
        return;
    const bool background = e->kind() == ElementKind::Background;
    const QString file = designer_.askPictureFile(background ? QStringLiteral("backgrounds") : QStringLiteral("clipart"));
    // The panel is repainted once the dialog closes, whether or not a file was chosen.
    panel_.update();
    if (file.isEmpty())
        return;
    auto &image = static_cast<TKImage &>(*e);
    guarded(&designer_.form(), [&] {
        // Read first: a file that is no picture leaves the element as it was.
        const Picture picture = readPictureFile(file);
        image.picture = picture;
        if (background) {
            designer_.showInEffectsPreview(picture);
            designer_.card().keepBackgroundAtBottom();
        } else {
            // Turning the selection tool off and on again hides its handles, since setActive hides
            // them each time.
            designer_.sort1().setActive(false);
            designer_.sort1().setActive(true);
            // The image takes the picture's own size, at least 1 by 1, before it is fitted into
            // the canvas.
            image.height = qMax(1, picture.height());
            image.width = qMax(1, picture.width());
            designer_.card().fitPictureInCanvas(image);
            designer_.showInEffectsPreview(picture);
        }
    });
    designer_.changed();
}

void PicturePanelController::spropClick(bool checked)
{
    // Only an image has proportional scaling; for the background this handler does nothing.
    auto *image = designer_.current<TKImage>(ElementKind::Image);
    if (!image)
        return;
    image->proportional = checked;
    if (checked) {
        const int pw = image->picture.width(), ph = image->picture.height();
        // The height follows the width in the picture's ratio, halves to even. E.g. width 150,
        // picture 400x300: 150*300/400 = 112.5, giving 112.
        if (!image->picture.isNull() && pw > 0 && ph > 0)
            image->height = qMax(1, mulDivBankers(image->width, ph, pw));
        // The designer's reference size takes the corrected box.
        designer_.referenceSize = QSize(image->width, image->height);
        designer_.card().fitPictureInCanvas(*image);
    }
    designer_.changed();
}

void PicturePanelController::sBitBtn16Click()
{
    designer_.bringCurrentToFront();
}

void PicturePanelController::sBitBtn15Click()
{
    designer_.sendCurrentToBack();
}

void PicturePanelController::sButton1Click()
{
    // Deletion from this panel acts only on an image or the background.
    Element *e = designer_.currentElement();
    if (e && (e->kind() == ElementKind::Image || e->kind() == ElementKind::Background))
        designer_.deleteCurrent();
}
}  // namespace tessaly
