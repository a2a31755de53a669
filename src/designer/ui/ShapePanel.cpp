/*
 * Builds the shape panel: the stacking buttons, a two-layer preview, the shape-kind and
 * gradient-layout lists, a colour picker, the background, border and gradient swatches, the border
 * width with its up-down control, the transparency and gradient boxes, and delete. fillLists is
 * kept apart from the constructor and loads both lists with numbered placeholder entries.
 */
#include "designer/ui/ShapePanel.h"

#include "designer/ui/UiBuild.h"

#include <QAbstractItemView>

namespace tessaly {
using namespace ui;

namespace {
QComboBox *pictureList(QWidget *parent, const char *name)
{
    // The list nearly fills its 169 by 56 host panel, leaving 2 pixels on each side, and shows at
    // most four 128 by 46 icons when opened.
    auto *c = make<QComboBox>(parent, name, 2, 2, 165, 52);
    c->setMaxVisibleItems(4);
    c->setIconSize(QSize(128, 46));
    return c;
}
}  // namespace

ShapePanel::ShapePanel(QWidget *parent) : Panel(parent)
{
    setObjectName(QStringLiteral("sPanel3"));
    setGeometry(576, 64, 185, 481);

    sBitBtn6 = bitBtn(this, "sBitBtn6", 8, 8, 25, 25, Glyph::BringToFront, QString(), QStringLiteral("Przesuń na wierzch"));
    sBitBtn7 = bitBtn(this, "sBitBtn7", 36, 8, 25, 25, Glyph::SendToBack, QString(), QStringLiteral("Przesuń na spód"));

    Panel11 = make<Panel>(this, "Panel11", 68, 4, 110, 49);
    Panel11->setBevel(false);
    jvShape11 = make<ShapePreview>(Panel11, "jvShape11", 2, 2, 106, 45);
    jvShape11->setBrushColor(Qt::white);
    jvShape11->setPen(Qt::black, 1);
    jvShape1 = make<ShapePreview>(Panel11, "jvShape1", 6, 6, 45, 37);
    // The preview is made after the white frame and then raised, so it is drawn over the frame
    // inside Panel11.
    jvShape1->raise();

    Panel12 = make<Panel>(this, "Panel12", 8, 58, 169, 56);
    colorbox = pictureList(Panel12, "colorbox");

    HexaColorPicker1 = make<HexaColorPicker>(this, "HexaColorPicker1", 8, 120, 169, 118);
    HexaColorPicker1->setHintFormat(QStringLiteral("RGB(%r, %g, %b)\rHex: #%hex"));

    sLabel11 = label(this, "sLabel11", 8, 246, QStringLiteral("Kolor tła :"));
    Shape3 = make<ColorSwatch>(this, "Shape3", 104, 244, 73, 17);
    Shape3->setToolTip(QStringLiteral("Kolor tła"));
    Shape3->setColor(Qt::red);
    Shape3->setBorder(Qt::red, 2);
    sLabel12 = label(this, "sLabel12", 8, 266, QStringLiteral("Kolor ramki :"));
    Shape4 = make<ColorSwatch>(this, "Shape4", 104, 264, 73, 17);
    Shape4->setToolTip(QStringLiteral("Kolor ramki"));
    Shape4->setColor(Qt::black);
    Shape4->setBorder(Qt::black, 1);

    sLabel13 = label(this, "sLabel13", 8, 291, QStringLiteral("Szerokość ramki :"));
    sEdit3 = edit(this, "sEdit3", 104, 288, 30, 21, QStringLiteral("0"), QStringLiteral("Szerokość ramki"));
    // The width field starts at 0 and is read-only, so the width is not typed in; UpDown1 spans 0
    // to 20.
    sEdit3->setReadOnly(true);
    UpDown1 = make<UpDown>(this, "UpDown1", 134, 288, 15, 21);
    UpDown1->setRange(0, 20);

    scst = checkBox(this, "scst", 8, 316, 169, 17, QStringLiteral("Przeźroczyste tło"), QStringLiteral("Przeżroczyste tło"));
    scgrad = checkBox(this, "scgrad", 8, 338, 90, 17, QStringLiteral("Gradient"));
    Shape5 = make<ColorSwatch>(this, "Shape5", 104, 338, 73, 17);
    Shape5->setColor(Qt::black);
    Shape5->setBorder(Qt::black, 1);

    Panel13 = make<Panel>(this, "Panel13", 8, 362, 169, 56);
    comboboxgr1 = pictureList(Panel13, "comboboxgr1");

    sButton4 = button(this, "sButton4", 8, 448, 169, 25, QStringLiteral("Usuń"), QStringLiteral("Usuń element z wizytówki"));
}

void ShapePanel::fillLists()
{
    // Clearing first lets fillLists run again without doubling the entries. The shape kinds become
    // "0" to "60" and the layouts "0" to "25", and both lists then select their first entry.
    colorbox->clear();
    for (int i = 0; i < kShapeKinds; ++i)
        colorbox->addItem(QString::number(i));
    comboboxgr1->clear();
    for (int i = 0; i < kFillDirections; ++i)
        comboboxgr1->addItem(QString::number(i));
    colorbox->setCurrentIndex(0);
    comboboxgr1->setCurrentIndex(0);
}
}  // namespace tessaly
