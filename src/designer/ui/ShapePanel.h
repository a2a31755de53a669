#pragma once
#include "designer/ui/ShapePreview.h"
#include "platform/widgets/BitBtn.h"
#include "platform/widgets/ColorSwatch.h"
#include "platform/widgets/HexaColorPicker.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tessaly {
// The shape panel "sPanel3": edits the current shape element, headed by a live preview of
// the shape. Hidden until a shape is selected.
class ShapePanel : public Panel {
    Q_OBJECT
public:
    static constexpr int kShapeKinds = 61;
    static constexpr int kFillDirections = 26;

    explicit ShapePanel(QWidget *parent = nullptr);

    // One entry per shape kind and per gradient layout; the lists draw their entries from the
    // preview, so the texts are only placeholders.
    void fillLists();

    BitBtn *sBitBtn6, *sBitBtn7;  // to the top, to the bottom
    Panel *Panel11;
    ShapePreview *jvShape11;  // the white frame of the preview
    ShapePreview *jvShape1;   // the preview
    Panel *Panel12;
    QComboBox *colorbox;  // shape kinds
    HexaColorPicker *HexaColorPicker1;
    QLabel *sLabel11;  // "Kolor tła :"
    ColorSwatch *Shape3;
    QLabel *sLabel12;  // "Kolor ramki :"
    ColorSwatch *Shape4;
    QLabel *sLabel13;  // "Szerokość ramki :"
    QLineEdit *sEdit3;
    UpDown *UpDown1;
    QCheckBox *scst, *scgrad;
    ColorSwatch *Shape5;
    Panel *Panel13;
    QComboBox *comboboxgr1;  // gradient layouts
    QPushButton *sButton4;   // delete
};
}  // namespace tessaly
