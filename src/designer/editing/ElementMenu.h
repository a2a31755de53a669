#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPoint>

class QAction;
class QMenu;

namespace tessaly {
class DesignerController;

// The card's right-click menu, "menuElement": cut, copy, paste, duplicate, delete, the two
// stacking moves, select all, and aligning and spreading, acting on the selected elements.
// Each entry is one undo step. Copies go to the system clipboard in the template text form,
// with a picture of them for other programs; a paste on the card they were copied on lands 10
// pixels right of and below the copied place, and each further paste of the same copy 10
// more; on another card (the other side, another template, another running program) the
// first paste lands at the copied place. A picture another program copied becomes a picture
// element.
class ElementMenu : public QObject {
    Q_OBJECT
public:
    static constexpr int kPasteOffset = 10;

    explicit ElementMenu(DesignerController &designer, QObject *parent = nullptr);
    ~ElementMenu() override;

    QMenu *menu() const { return menu_; }
    // Opens the menu at a point of the screen; the entries that act on an element are enabled
    // when the menu is for the current element, paste when the clipboard holds elements.
    void popup(QPoint global, bool forElement);

    void cut();
    void copy();
    void paste();
    void duplicate();
    void remove();
    void bringToFront();
    void sendToBack();
    void selectAll();

    // Whether the entries that act on an element have one (never the background).
    bool hasElement() const;
    // The card being edited, told apart from every other card of this and other programs.
    QByteArray sourceId() const;

private:
    // Puts the elements in the text form on the card, selects the last of them.
    void place(const QByteArray &text, int offset);
    void pastePicture();
    void startStep();

    DesignerController &designer_;
    QMenu *menu_;
    QAction *mwytnij_, *mkopiuj_, *mwklej_, *mpowiel_, *musun_, *mwierzch_, *mspod_, *mzaznacz_;
    QList<QAction *> arrange_;  // align and distribute
    QAction *groupSeparator_;
    // Counts new cards (opened, started), so a copy from an earlier card is a copy from elsewhere.
    int cardGeneration_ = 0;
    // The copy pasted last and how many times in a row, so pastes do not pile up.
    QByteArray lastPasted_;
    int pastes_ = 0;
};
}  // namespace tessaly
