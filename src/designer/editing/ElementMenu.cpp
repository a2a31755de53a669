/*
 * Builds the card's context QMenu and routes its entries to the clipboard helpers and to the
 * designer's stacking and deletion. Each entry that changes the card first calls startStep, so the
 * history records it as a step of its own. sourceId tells cards apart by process id, document
 * address, side and a generation count. The count rises on each document replacement that is not
 * an undo or redo restore. Paste compares the clipboard's source with it and counts repeated
 * pastes to work out how far to shift each copy.
 */
#include "designer/editing/ElementMenu.h"

#include "designer/editing/DesignAids.h"
#include "designer/editing/DesignerController.h"
#include "designer/editing/PictureFile.h"
#include "designer/editing/SelectionTool.h"
#include "designer/editing/ElementClipboard.h"
#include "designer/editing/HistoryController.h"
#include "designer/ui/TForm1.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QMenu>

namespace tessaly {

ElementMenu::ElementMenu(DesignerController &designer, QObject *parent)
    : QObject(parent), designer_(designer), menu_(new QMenu(&designer.form()))
{
    setObjectName(QStringLiteral("ElementMenu"));
    menu_->setObjectName(QStringLiteral("menuElement"));
    const auto add = [this](const char *name, const QString &caption, QKeySequence keys, void (ElementMenu::*slot)()) {
        auto *action = new QAction(caption, menu_);
        action->setObjectName(QLatin1String(name));
        // Shown beside the entry; the keys themselves are the designer's (see HistoryController).
        action->setShortcut(keys);
        // With WidgetShortcut, the keys fire only while the menu itself has focus, so they do not
        // double the designer's own key handling.
        action->setShortcutContext(Qt::WidgetShortcut);
        menu_->addAction(action);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    mwytnij_ = add("mwytnij", QStringLiteral("Wytnij"), QKeySequence::Cut, &ElementMenu::cut);
    mkopiuj_ = add("mkopiuj", QStringLiteral("Kopiuj"), QKeySequence::Copy, &ElementMenu::copy);
    mwklej_ = add("mwklej", QStringLiteral("Wklej"), QKeySequence::Paste, &ElementMenu::paste);
    mpowiel_ = add("mpowiel", QStringLiteral("Duplikuj"), QKeySequence(Qt::CTRL | Qt::Key_D), &ElementMenu::duplicate);
    menu_->addSeparator();
    musun_ = add("musun", QStringLiteral("Usuń"), QKeySequence(Qt::Key_Delete), &ElementMenu::remove);
    menu_->addSeparator();
    mwierzch_ = add("mwierzch", QStringLiteral("Przesuń na wierzch"), QKeySequence(), &ElementMenu::bringToFront);
    mspod_ = add("mspod", QStringLiteral("Przesuń na spód"), QKeySequence(), &ElementMenu::sendToBack);
    // The group's entries join the menu only while several elements are selected; they are
    // the menu's own (no submenu), so that language files reach them.
    mzaznacz_ = new QAction(QStringLiteral("Zaznacz wszystko"), menu_);
    mzaznacz_->setObjectName(QStringLiteral("mzaznacz"));
    mzaznacz_->setShortcut(QKeySequence::SelectAll);
    mzaznacz_->setShortcutContext(Qt::WidgetShortcut);
    connect(mzaznacz_, &QAction::triggered, this, &ElementMenu::selectAll);
    groupSeparator_ = new QAction(menu_);
    groupSeparator_->setSeparator(true);
    DesignAids &aids = designer_.aids();
    const std::pair<const char *, const char *> arrange[] = {
        {"mAlignLeft", "Wyrównaj do lewej"},          {"mAlignCenter", "Wyrównaj środki w poziomie"},
        {"mAlignRight", "Wyrównaj do prawej"},        {"mAlignTop", "Wyrównaj do góry"},
        {"mAlignMiddle", "Wyrównaj środki w pionie"}, {"mAlignBottom", "Wyrównaj do dołu"},
        {"mDistributeH", "Rozmieść równo w poziomie"}, {"mDistributeV", "Rozmieść równo w pionie"}};
    // Indices 0 to 5 are cast straight to AlignEdge, so the table's order must follow the enum's.
    // Index 6 distributes horizontally and 7 vertically.
    for (int k = 0; k < 8; ++k) {
        auto *action = new QAction(QString::fromUtf8(arrange[k].second), menu_);
        action->setObjectName(QLatin1String(arrange[k].first));
        arrange_.append(action);
        // aids is captured by reference, so it must outlive these actions.
        connect(action, &QAction::triggered, this, [&aids, k] {
            if (k < 6)
                aids.align(AlignEdge(k));
            else
                aids.distribute(k == 6 ? Qt::Horizontal : Qt::Vertical);
        });
    }
    // A card opened or started is another card; an undo puts back the same one.
    connect(&designer_.document(), &CardDocument::replaced, this, [this] {
        // An undo or redo that restores the card keeps the generation, so a copy made before it
        // still counts as from this card.
        if (!designer_.historyController().isRestoring())
            ++cardGeneration_;
    });
}

QByteArray ElementMenu::sourceId() const
{
    const CardDocument &doc = designer_.document();
    // Process id, document address, side and generation joined with colons. A copy from another
    // program, document, side or opened card therefore yields a different id.
    return QStringLiteral("%1:%2:%3:%4")
        .arg(QCoreApplication::applicationPid())
        .arg(quintptr(&doc))
        .arg(int(doc.side()))
        .arg(cardGeneration_)
        .toLatin1();
}

ElementMenu::~ElementMenu() = default;

bool ElementMenu::hasElement() const
{
    return !designer_.aids().selection().isEmpty();
}

void ElementMenu::popup(QPoint global, bool forElement)
{
    // The element entries need both a press on an element and a non-empty selection.
    const bool element = forElement && hasElement();
    for (QAction *a : {mwytnij_, mkopiuj_, mpowiel_, musun_, mwierzch_, mspod_})
        a->setEnabled(element);
    mwklej_->setEnabled(!clipboardElements().isEmpty() || clipboardHasPicture());
    const int chosen = element ? int(designer_.aids().selection().size()) : 0;
    // The group entries are taken out on every popup and added back at the end, so they never pile
    // up and always sit last.
    menu_->removeAction(groupSeparator_);
    menu_->removeAction(mzaznacz_);
    for (QAction *a : arrange_)
        menu_->removeAction(a);
    if (chosen >= 2) {
        menu_->addAction(mzaznacz_);
        menu_->addAction(groupSeparator_);
        menu_->addActions(arrange_);
        // Aligning needs two elements and distributing three, matching distributeElements, which
        // refuses fewer than three.
        for (int k = 6; k < arrange_.size(); ++k)
            arrange_[k]->setEnabled(chosen >= 3);
    }
    menu_->popup(global);
}

void ElementMenu::startStep()
{
    // Whatever control was used before, this entry is a step of its own.
    designer_.historyController().separateStep();
}

namespace {
QList<const Element *> constList(const QList<Element *> &elements)
{
    return QList<const Element *>(elements.cbegin(), elements.cend());
}
}  // namespace

void ElementMenu::copy()
{
    if (!hasElement())
        return;
    const QList<const Element *> chosen = constList(designer_.aids().selection());
    // Copying leaves the card unchanged, so it starts no step.
    setClipboardElements(elementsToText(designer_.card(), chosen), sourceId(),
                         elementsPicture(designer_.card(), chosen));
}

void ElementMenu::cut()
{
    if (!hasElement())
        return;
    copy();
    // remove starts the undo step; the copy made before it has already gone to the clipboard.
    remove();
}

void ElementMenu::paste()
{
    const QByteArray text = clipboardElements();
    if (text.isEmpty()) {
        pastePicture();
        return;
    }
    // The count rises only while the same bytes are pasted in a row; any other copy resets it to
    // 1.
    pastes_ = text == lastPasted_ ? pastes_ + 1 : 1;
    lastPasted_ = text;
    // On the card it was copied on, the copy steps aside from the original; elsewhere the
    // first lands in its place.
    const bool here = clipboardSource().isEmpty() || clipboardSource() == sourceId();
    place(text, kPasteOffset * (here ? pastes_ : pastes_ - 1));
}

void ElementMenu::pastePicture()
{
    Picture picture = clipboardPicture();
    if (picture.isNull())
        return;
    startStep();
    // The new picture element gets a free name and the insertion values, then a box derived from
    // the picture's and the card's sizes. It is fitted inside the card before being previewed and
    // selected.
    auto created = std::make_unique<TKImage>();
    created->name = designer_.card().nextFreeName(QStringLiteral("KImage"));
    applyInsertionValues(*created);
    created->picture = std::move(picture);
    created->setRect(insertedPictureBox(created->picture.size(), designer_.card().size()));
    TKImage *added = designer_.card().add(std::move(created));
    designer_.card().fitPictureInCanvas(*added);
    designer_.showInEffectsPreview(added->picture);
    designer_.aids().setSelection({added});
}

void ElementMenu::duplicate()
{
    if (!hasElement())
        return;
    // Duplicating never touches the clipboard or the paste counter, and always shifts by one
    // offset.
    place(elementsToText(designer_.card(), constList(designer_.aids().selection())), kPasteOffset);
}

void ElementMenu::selectAll()
{
    designer_.aids().selectAll();
}

void ElementMenu::place(const QByteArray &text, int offset)
{
    std::vector<std::unique_ptr<Element>> elements = elementsFromText(text);
    // Unreadable bytes return before startStep, so no empty step is recorded.
    if (elements.empty())
        return;
    startStep();
    const QList<Element *> placed = placeElements(designer_.card(), std::move(elements), QPoint(offset, offset));
    // A single element goes through select so that its panel loads; several become the group
    // selection.
    if (placed.size() == 1)
        designer_.select(placed.last());
    else
        designer_.aids().setSelection(placed);
}

void ElementMenu::remove()
{
    if (!hasElement())
        return;
    startStep();
    designer_.deleteCurrent();
}

void ElementMenu::bringToFront()
{
    if (!hasElement())
        return;
    startStep();
    designer_.bringCurrentToFront();
}

void ElementMenu::sendToBack()
{
    if (!hasElement())
        return;
    startStep();
    designer_.sendCurrentToBack();
}
}  // namespace tessaly
