#pragma once
#include "designer/model/Elements.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>

class QComboBox;

namespace tessaly {
class DesignerController;
class ShapePanel;
class ShapePreview;

// The handlers of the shape panel "sPanel3", its live preview and the two picture lists
// (61 kinds, 26 gradient layouts) drawn from the preview in the current shape's colours.
class ShapePanelController : public QObject {
    Q_OBJECT
public:
    ShapePanelController(DesignerController &designer, ShapePanel &panel);
    ~ShapePanelController() override;

    // Loads every control from the shape (the selection of a shape element).
    void load(TKShape &shape);
    // A shape was inserted: the two lists go back to their first entries.
    void resetLists();
    // The preview area (the white frame with the preview inside) with another kind or layout.
    QPixmap previewPicture(int kind, int fillDirection) const;
    // Gives a card shape the preview's look, for drawing (-1: the preview's own kind or layout).
    void toPreviewShape(TKShape &s, int kind, int fillDirection, QSize size) const;

public slots:
    void colorboxChange(int index);
    void comboboxgr1Click(int index);
    void HexaColorPicker1Change(const QColor &color);
    void Shape3MouseDown();
    void Shape4MouseDown();
    void Shape5MouseDown();
    void sEdit3Change();
    void scstClick(bool checked);
    void scgradClick(bool checked);
    void sBitBtn6Click();
    void sBitBtn7Click();
    void sButton4Click();
    // The faces of the two lists show the preview as it stands.
    void jvShape1UserDraw();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TKShape *shape() const;
    void targetOnly(QObject *swatch);

    DesignerController &designer_;
    ShapePanel &panel_;
    // The lists draw through this controller only while both live.
    QPointer<QComboBox> lists_[2];
    bool loading_ = false;
};
}  // namespace tessaly
