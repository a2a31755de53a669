#pragma once
#include "designer/editing/DesignerMode.h"
#include "designer/model/Card.h"
#include "designer/model/CardDocument.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace tessaly {
class TForm1;
class CardCanvas;
class ColorSwatch;
class SelectionTool;
class TextPanelController;
class ShapePanelController;
class PicturePanelController;
class CodePanelController;
class HistoryController;
class CardHistory;
class ElementMenu;
class DesignAids;
class TextEditingPort;

// The control a press came from: an element of the card, or a widget (the canvas itself, or
// the background button, which presses the card on the user's behalf).
struct PressSender {
    Element *element = nullptr;
    QWidget *widget = nullptr;
};

// The editing side of the designer window: owns the card shown on ScrollBox1, the click mode,
// the current element and the selection tool, and wires the toolbar's insert buttons and the
// three element panels of an existing TForm1. Every press on the canvas goes through
// CntrlMouseDown unless the selection tool claims it for a drag.
class DesignerController : public QObject {
    Q_OBJECT
public:
    // The controller edits the document's card; the document outlives it.
    DesignerController(TForm1 &form, CardDocument &document, QObject *parent = nullptr);
    ~DesignerController() override;

    TForm1 &form() const { return form_; }
    CardDocument &document() const { return document_; }
    Card &card() { return document_.card(); }
    const Card &card() const { return document_.card(); }
    SelectionTool &sort1() const { return *sort1_; }
    TextPanelController &textPanel() const { return *text_; }
    ShapePanelController &shapePanel() const { return *shape_; }
    PicturePanelController &picturePanel() const { return *picture_; }
    CodePanelController &codePanel() const { return *code_; }

    DesignerMode mode() const { return mode_; }
    void setMode(DesignerMode mode);
    // Undo and redo of the card, and the designer's keys.
    HistoryController &historyController() const { return *history_; }
    CardHistory &history() const;
    // The card's right-click menu with cut, copy and paste.
    ElementMenu &elementMenu() const { return *menu_; }
    // Several elements at once, snapping and the zoom of the card view.
    DesignAids &aids() const { return *aids_; }
    // After the element was moved in code (the arrow keys): fields, handles and canvas follow.
    void elementMoved(Element &e);

    // The current element: the one the visible side panel edits (ownership index, -1 none).
    int currentIndex() const { return current_; }
    Element *currentElement() const;
    template <class T> T *current(ElementKind kind) const
    {
        Element *e = currentElement();
        return e && e->kind() == kind ? static_cast<T *>(e) : nullptr;
    }

    // The designer's one mouse-press handler (the canvas, every element, the background button).
    void CntrlMouseDown(PressSender sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint xy);
    // The topmost element under a point of the card, or none.
    Element *elementAt(QPoint canvasPoint) const;

    // Toolbar insert buttons.
    void sBitBtn3Click();
    void sBitBtn4Click();
    void sBitBtn5Click();
    void sBitBtn14Click();
    // "Kod QR": the next press on the card inserts a QR code.
    void sBitBtnQrClick();

    // Selection of an element of each kind: it becomes current and its panel is loaded.
    void select(Element *element);

    // Announces a change of the card made by the editors (the canvas repaints on it).
    void changed();
    // After the card was replaced or cleared from outside (a template read or a new card):
    // the tool lets go, the position fields hide, and no element is current.
    void cardReset();
    // Shows one of the four side panels and hides the others.
    void showPanel(QWidget *panel);
    // The element panels hide and the settings and help panel returns.
    void showSettingsPanel();
    // Lets go of the element (Escape, a press where only the background is): no element is
    // current or held, and the settings and help panel returns.
    void letGo();
    // Stacking and deletion of the current element, shared by the three panels.
    void bringCurrentToFront();
    void sendCurrentToBack();
    void deleteCurrent();

    // Swatches hold the exact card colour (system colours included) next to what they show.
    void setSwatch(ColorSwatch *swatch, TColor color);
    TColor swatchColor(ColorSwatch *swatch) const;
    static bool isTarget(const ColorSwatch *swatch);
    static void setTarget(ColorSwatch *swatch, bool target);

    // The current picture goes to the effects preview: a raster picture is copied there, a
    // metafile clears it.
    void showInEffectsPreview(const Picture &picture);
    // Asks for a picture file in the given directory of the program; empty when none.
    QString askPictureFile(const QString &directory);

    // What the windows that fill texts from elsewhere (field binding) may ask of the designer.
    TextEditingPort &textEditing() const { return *textEditing_; }

    // The position fields scox / scoy.
    void scoxChange();
    void scoyChange();
    // The size fields scow / scoh, applied when the typing ends (Enter, or leaving the field).
    void scowChange();
    void scohChange();
    // The position and size fields show the held element's box (hidden without one).
    void refreshFields(bool force = false);

signals:
    // A picture was inserted, selected or loaded: the effects get a copy of a raster picture
    // to work on, and turn off for a metafile.
    void effectsPictureChanged(const Picture &picture);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPoint toCanvas(const PressSender &sender, QPoint xy) const;
    void insertText(QPoint at);
    void insertShape(QPoint at);
    void insertPicture(QPoint at);
    void insertBackground();

    void showPositionFields(bool show);
    void positionChange(bool x);
    void sizeChange(bool width);
    // Applies a size typed but not yet entered, before the fields change hands.
    void commitSizeFields();
    // A press on the card: the menu for an element or the empty card.
    void contextMenu(QPoint canvasPoint, QPoint global);
    void sort1BeforeSelect(Element &e);
    void sort1CanMove(Element &e);
    void sort1CanResize(Element &e);
    void gestureBegun();
    void gestureEnded();

    TForm1 &form_;
    // Watched for presses; a plain QObject pointer, so no cast runs while it is torn down.
    QPointer<QObject> canvas_;
    QPointer<QObject> helpView_;
    CardDocument &document_;
    SelectionTool *sort1_;
    DesignerMode mode_ = DesignerMode::None;
    int current_ = -1;
    QHash<const ColorSwatch *, TColor> swatchColors_;
    std::unique_ptr<TextPanelController> text_;
    std::unique_ptr<ShapePanelController> shape_;
    std::unique_ptr<PicturePanelController> picture_;
    std::unique_ptr<CodePanelController> code_;
    std::unique_ptr<HistoryController> history_;
    std::unique_ptr<ElementMenu> menu_;
    std::unique_ptr<DesignAids> aids_;
    std::unique_ptr<TextEditingPort> textEditing_;
    friend class DesignAids;
    bool gestureHeld_ = false;
    // The element the position and size fields were last filled from (compared, never used).
    const Element *fieldsFor_ = nullptr;

public:
    // The proportional rule's reference size (width and height as last seen).
    QSize referenceSize;
    // The proportional rule: the side that changed since the reference size drags the other.
    void applyProportionalRule(TKImage &image);
};
}  // namespace tessaly
