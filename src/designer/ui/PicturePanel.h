#pragma once
#include "platform/widgets/BitBtn.h"
#include "platform/widgets/Panel.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

namespace tessaly {
// The picture panel "sPanel4": a new picture, proportional scaling, stacking, deleting, and
// the picture effects with their preview. Hidden until a picture or the background is
// selected.
class PicturePanel : public Panel {
    Q_OBJECT
public:
    explicit PicturePanel(QWidget *parent = nullptr);

    BitBtn *sBitBtn16, *sBitBtn15;  // to the top, to the bottom
    BitBtn *sBitBtn17;              // Wczytaj obraz
    QCheckBox *sprop;
    QLabel *sLabel7;  // "Efekty :"
    QListWidget *effectslist;
    QSlider *TrackBar;
    QPushButton *Button_APPLY;
    QCheckBox *AutoMatic;
    QFrame *Bevel3;
    QLabel *ProEffectImage;
    QPushButton *sButton3, *sButton5;  // confirm, cancel
    QPushButton *sButton1;             // delete
};
}  // namespace tessaly
