#pragma once
#include "contacts/ui/ContactSide.h"

#include <QObject>
#include <memory>

class QWidget;

namespace tessaly {
// The contact panel of the designer window: both contact lists with their grids, field edits
// and buttons. Attached to a form that holds the named controls; the handlers are its slots.
class ContactsController : public QObject {
    Q_OBJECT
public:
    // Finds the controls under the form and connects to them; throws std::logic_error when
    // one is missing. Leaves both sides in browse mode with empty lists.
    ContactsController(QWidget *form, const QString &programDir);
    ~ContactsController() override;

    // The controller of a form, created as the form's child on first use.
    static ContactsController *attach(QWidget *form, const QString &programDir);
    // The form's controller, or nullptr when none is attached.
    static ContactsController *of(QWidget *form);

    // Designer set-up: both lists created anew and loaded from baza.adb and bazaf.adb, the
    // grids filled and their first row chosen. A file that fails to load is reported in the
    // error display and the other one is still loaded.
    void setUp();
    // First show: the grid headings from the language strings Label38 and Label39.
    void applyGridHeadings();

    ContactSide &personSide() { return *person_; }
    ContactSide &companySide() { return *company_; }
    ContactList &personList() { return person_->list(); }
    ContactList &companyList() { return company_->list(); }

signals:
    // A grid row was chosen (also at start-up and after a deletion), or an entry was confirmed:
    // the field edits now show that entry, and text bound to contact fields should be refreshed.
    void currentPersonChanged();
    void currentCompanyChanged();

public slots:
    void main_stringgridClick() { person_->gridClick(); }
    void sButton6Click() { person_->addClick(); }
    void dodajnClick() { person_->confirmNewClick(); }
    void edytujnClick() { person_->editClick(); }
    void dodajeClick() { person_->confirmChangesClick(); }
    void usunnClick() { person_->removeClick(); }

    void main_stringgrid1Click() { company_->gridClick(); }
    void sButton8Click() { company_->addClick(); }
    void dodajnfClick() { company_->confirmNewClick(); }
    void edytujfClick() { company_->editClick(); }
    void dodajefClick() { company_->confirmChangesClick(); }
    void usunfClick() { company_->removeClick(); }

private:
    std::unique_ptr<ContactSide> person_;
    std::unique_ptr<ContactSide> company_;
};
}  // namespace tessaly
