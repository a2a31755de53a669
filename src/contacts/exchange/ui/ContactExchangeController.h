#pragma once
#include "contacts/exchange/ContactTexts.h"

#include <QObject>

class QAction;

namespace tessaly {
class ContactsController;
class ContactSide;

// Import and export of both contact lists as vCard or CSV, from the context menu of each grid.
// The entries' texts and the messages are named controls and hidden language strings of the
// designer window, so a language file can replace them.
class ContactExchangeController : public QObject {
    Q_OBJECT
public:
    ContactExchangeController(ContactsController &contacts, QObject *parent = nullptr);

public slots:
    void importnClick();
    void eksportnClick();
    void importfClick();
    void eksportfClick();

private:
    void importInto(ContactSide &side, ContactKind kind);
    void exportFrom(ContactSide &side, ContactKind kind);
    QAction *addAction(QWidget *grid, const char *name, void (ContactExchangeController::*slot)());
    // The current text of a language string or entry of ours.
    QString text(const char *name) const;

    ContactsController &contacts_;
    QWidget *form_;
};
}  // namespace tessaly
