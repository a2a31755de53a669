#pragma once
#include "designer/model/Elements.h"

#include <QObject>

namespace tessaly {
class DesignerController;
class PicturePanel;

// The handlers of the picture panel "sPanel4" apart from the effects: a new picture,
// proportional scaling, stacking and deletion, for pictures and the background.
class PicturePanelController : public QObject {
    Q_OBJECT
public:
    PicturePanelController(DesignerController &designer, PicturePanel &panel);

    void loadPicture(TKImage &image);
    void loadBackground(TKImage2 &background);

public slots:
    void sBitBtn17Click();
    void spropClick(bool checked);
    void sBitBtn16Click();
    void sBitBtn15Click();
    void sButton1Click();

private:
    DesignerController &designer_;
    PicturePanel &panel_;
};
}  // namespace tessaly
