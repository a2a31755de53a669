#include "designer/editing/ElementMenu.h"

#include "designer/editing/DesignerController.h"
#include "designer/editing/ElementClipboard.h"
#include "designer/editing/HistoryController.h"
#include "designer/ui/TForm1.h"

#include <QAction>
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
}

ElementMenu::~ElementMenu() = default;

bool ElementMenu::hasElement() const
{
    const Element *e = designer_.currentElement();
    return e && e->kind() != ElementKind::Background;
}

void ElementMenu::popup(QPoint global, bool forElement)
{
    const bool element = forElement && hasElement();
    for (QAction *a : {mwytnij_, mkopiuj_, mpowiel_, musun_, mwierzch_, mspod_})
        a->setEnabled(element);
    mwklej_->setEnabled(!clipboardElements().isEmpty());
    menu_->popup(global);
}

void ElementMenu::startStep()
{
    // Whatever control was used before, this entry is a step of its own.
    designer_.historyController().separateStep();
}

void ElementMenu::copy()
{
    if (!hasElement())
        return;
    setClipboardElements(elementsToText(designer_.card(), {designer_.currentElement()}));
}

void ElementMenu::cut()
{
    if (!hasElement())
        return;
    copy();
    remove();
}

void ElementMenu::paste()
{
    const QByteArray text = clipboardElements();
    if (text.isEmpty())
        return;
    pastes_ = text == lastPasted_ ? pastes_ + 1 : 1;
    lastPasted_ = text;
    place(text, kPasteOffset * pastes_);
}

void ElementMenu::duplicate()
{
    if (!hasElement())
        return;
    place(elementsToText(designer_.card(), {designer_.currentElement()}), kPasteOffset);
}

void ElementMenu::place(const QByteArray &text, int offset)
{
    std::vector<std::unique_ptr<Element>> elements = elementsFromText(text);
    if (elements.empty())
        return;
    startStep();
    const QList<Element *> placed = placeElements(designer_.card(), std::move(elements), QPoint(offset, offset));
    designer_.select(placed.last());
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
