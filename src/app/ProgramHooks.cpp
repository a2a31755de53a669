#include "app/ProgramHooks.h"

#include "contacts/ui/ContactsController.h"
#include "designer/effects_ui/EffectsPanelController.h"
#include "designer/ui/TForm1.h"

namespace tessaly {
void installProgramHooks()
{
    TForm1::Hooks &hooks = TForm1::defaultHooks();
    hooks.loadContacts = [](TForm1 &form) { ContactsController::attach(&form, form.programDir())->setUp(); };
    hooks.refreshEffects = [](TForm1 &form) { fillEffectsList(form); };
    hooks.refreshGridHeadings = [](TForm1 &form) {
        if (ContactsController *c = ContactsController::of(&form))
            c->applyGridHeadings();
    };
}
}  // namespace tessaly
