#include "app/ProgramHooks.h"

#include "contacts/ui/ContactsController.h"
#include "designer/effects_ui/EffectsPanelController.h"
#include "designer/ui/TForm1.h"
#include "shell/language/LanguageLoader.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

namespace tessaly {
namespace {
// The windows that exist now, in the order the program creates them: each is a section of
// the language files. Dialogs and panels they own are translated with them.
QList<QWidget *> programWindows()
{
    QList<QWidget *> out;
    const QWidgetList all = QApplication::topLevelWidgets();
    for (const char *name : {"spls", "Form1", "MainForm", "Form11", "Form2"})
        for (QWidget *w : all)
            if (!w->parentWidget() && w->objectName() == QLatin1String(name)) {
                out << w;
                break;
            }
    return out;
}
}  // namespace

void applyQtTranslation(const QString &locale)
{
    // Qt's own texts (file dialogs, Yes/No/OK/Cancel) in the interface language; a language
    // without a Qt translation falls back to Qt's built-in English.
    static QTranslator *translator = nullptr;
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    if (locale.isEmpty() || locale.startsWith(QLatin1String("en")))
        return;
    auto *next = new QTranslator;
    if (next->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(next)) {
        translator = next;
        return;
    }
    delete next;
}

void installProgramHooks()
{
    TForm1::Hooks &hooks = TForm1::defaultHooks();
    hooks.loadContacts = [](TForm1 &form) { ContactsController::attach(&form, form.programDir())->setUp(); };
    hooks.loadLanguage = [](TForm1 &form, const QString &file) {
        loadLanguageFile(file, programWindows(), &form);
        applyQtTranslation(form.languageString(SettingsPanel::kQtLocaleString));
    };
    hooks.refreshEffects = [](TForm1 &form) { fillEffectsList(form); };
    hooks.refreshGridHeadings = [](TForm1 &form) {
        if (ContactsController *c = ContactsController::of(&form))
            c->applyGridHeadings();
    };
}
}  // namespace tessaly
