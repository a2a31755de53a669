/*
 * Builds the contact panel's controller as a child of the form, with two ContactSide objects, one
 * per contact list. Each side gets a callback that re-emits its changes as the controller's own
 * signal. Every grid click and button of both sides is connected to a slot that forwards to the
 * matching side. attach() returns a form's existing controller instead of making a second one.
 * setUp() then loads both lists, and applyGridHeadings() writes the grid headings.
 */
#include "contacts/ui/ContactsController.h"
#include "platform/grid/StringGrid.h"

#include <QAbstractButton>
#include <QWidget>

namespace tessaly {

// QObject(form) makes the form the owner, so of() finds the controller among its direct children.
// Each ContactSide throws std::logic_error for a missing control before any connect below runs.
ContactsController::ContactsController(QWidget *form, const QString &programDir)
    : QObject(form),
      person_(std::make_unique<ContactSide>(form, kPersonSide, programDir, [this] { emit currentPersonChanged(); })),
      company_(std::make_unique<ContactSide>(form, kCompanySide, programDir, [this] { emit currentCompanyChanged(); }))
{
    auto button = [form](const char *name) { return form->findChild<QAbstractButton *>(QString::fromLatin1(name)); };
    auto grid = [form](const char *name) { return form->findChild<StringGrid *>(QString::fromLatin1(name)); };
    // The sides have already checked that every control exists.
    connect(grid(kPersonSide.grid), &StringGrid::gridClick, this, &ContactsController::main_stringgridClick);
    connect(button(kPersonSide.add), &QAbstractButton::clicked, this, &ContactsController::sButton6Click);
    connect(button(kPersonSide.confirmNew), &QAbstractButton::clicked, this, &ContactsController::dodajnClick);
    connect(button(kPersonSide.edit), &QAbstractButton::clicked, this, &ContactsController::edytujnClick);
    connect(button(kPersonSide.confirmChanges), &QAbstractButton::clicked, this, &ContactsController::dodajeClick);
    connect(button(kPersonSide.remove), &QAbstractButton::clicked, this, &ContactsController::usunnClick);

    connect(grid(kCompanySide.grid), &StringGrid::gridClick, this, &ContactsController::main_stringgrid1Click);
    connect(button(kCompanySide.add), &QAbstractButton::clicked, this, &ContactsController::sButton8Click);
    connect(button(kCompanySide.confirmNew), &QAbstractButton::clicked, this, &ContactsController::dodajnfClick);
    connect(button(kCompanySide.edit), &QAbstractButton::clicked, this, &ContactsController::edytujfClick);
    connect(button(kCompanySide.confirmChanges), &QAbstractButton::clicked, this, &ContactsController::dodajefClick);
    connect(button(kCompanySide.remove), &QAbstractButton::clicked, this, &ContactsController::usunfClick);
}

ContactsController::~ContactsController() = default;

ContactsController *ContactsController::attach(QWidget *form, const QString &programDir)
{
    // An existing controller is returned unchanged; the programDir given here is then ignored.
    if (ContactsController *c = of(form))
        return c;
    return new ContactsController(form, programDir);
}

ContactsController *ContactsController::of(QWidget *form)
{
    // Only direct children are searched, so a controller whose parent is a nested widget is not
    // found from an outer one.
    return form->findChild<ContactsController *>(QString(), Qt::FindDirectChildrenOnly);
}

void ContactsController::setUp()
{
    // Each load() reports its own failure, so an unreadable person file still lets the company
    // file load.
    person_->load();
    company_->load();
}

void ContactsController::applyGridHeadings()
{
    company_->applyHeading();
    person_->applyHeading();
}
}  // namespace tessaly
