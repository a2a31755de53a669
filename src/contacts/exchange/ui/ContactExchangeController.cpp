/*
 * Puts import and export of the person and company lists into each grid's context menu and reports
 * the results in message dialogs. The constructor adds four actions to the two grids of the form.
 * It also creates a hidden label for every table text that is not already an action, so text() can
 * read the current wording from the form. Each click slot passes its side and kind to importInto
 * or exportFrom. These choose a file, reject an unrecognised format, run the reading or writing
 * inside guarded, then report.
 */
#include "contacts/exchange/ui/ContactExchangeController.h"

#include "contacts/exchange/ContactExchange.h"
#include "contacts/exchange/ExchangeTexts.h"
#include "contacts/ui/ContactsController.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/StringGrid.h"
#include "shell/settings/FileFolders.h"

#include <QAction>
#include <QLabel>
#include <cstring>

namespace tessaly {
namespace {
const QString kFilter = QStringLiteral("vCard (*.vcf *.vcard);;CSV (*.csv)");
}

ContactExchangeController::ContactExchangeController(ContactsController &contacts, QObject *parent)
    : QObject(parent), contacts_(contacts), form_(contacts.personSide().form())
{
    setObjectName(QStringLiteral("ContactExchangeController"));
    auto *personGrid = form_->findChild<StringGrid *>(QString::fromLatin1(kPersonSide.grid));
    auto *companyGrid = form_->findChild<StringGrid *>(QString::fromLatin1(kCompanySide.grid));
    addAction(personGrid, "importn", &ContactExchangeController::importnClick);
    addAction(personGrid, "eksportn", &ContactExchangeController::eksportnClick);
    addAction(companyGrid, "importf", &ContactExchangeController::importfClick);
    addAction(companyGrid, "eksportf", &ContactExchangeController::eksportfClick);
    // The messages are hidden labels of the window, like its other language strings.
    for (const ExchangeText &t : exchangeTexts()) {
        // The menu entries already exist as actions under these names; text() finds them there, so
        // no label is created for them.
        if (form_->findChild<QAction *>(QString::fromLatin1(t.name)))
            continue;
        // Parented to the form, which owns and deletes the label.
        auto *label = new QLabel(QString::fromUtf8(t.polish), form_);
        label->setObjectName(QString::fromLatin1(t.name));
        label->hide();
    }
}

QAction *ContactExchangeController::addAction(QWidget *grid, const char *name, void (ContactExchangeController::*slot)())
{
    auto *action = new QAction(builtInExchangeText(name), grid);
    action->setObjectName(QString::fromLatin1(name));
    grid->addAction(action);
    // Makes the grid's actions its right-click menu.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

QString ContactExchangeController::text(const char *name) const
{
    // Read at the moment of use: the language file may have replaced the text since.
    if (const auto *label = form_->findChild<QLabel *>(QString::fromLatin1(name)))
        return label->text();
    if (const auto *action = form_->findChild<QAction *>(QString::fromLatin1(name)))
        return action->text();
    return builtInExchangeText(name);
}

void ContactExchangeController::importnClick() { importInto(contacts_.personSide(), ContactKind::Person); }
void ContactExchangeController::eksportnClick() { exportFrom(contacts_.personSide(), ContactKind::Person); }
void ContactExchangeController::importfClick() { importInto(contacts_.companySide(), ContactKind::Company); }
void ContactExchangeController::eksportfClick() { exportFrom(contacts_.companySide(), ContactKind::Company); }

void ContactExchangeController::importInto(ContactSide &side, ContactKind kind)
{
    Dialogs &dialogs = Dialogs::instance();
    const QString title = text("impTytul");
    // Importing is refused while the side's list is not loaded.
    if (!side.loaded()) {
        dialogs.message(form_, text("impOdmowa"), title);
        return;
    }
    const QString path = openFileFor(FolderKind::Contacts, form_, title, QString(), kFilter);
    if (path.isEmpty())
        return;
    ExchangeFormat format;
    if (!exchangeFormatOf(path, &format)) {
        dialogs.message(form_, text("exchTyp"), title);
        return;
    }
    ImportReport report;
    // If guarded reports failure, nothing is changed and no report is shown.
    if (!guarded(form_, [&] { report = importContacts(side.list(), readExchangeEntries(path, kind), side.filePath()); }))
        return;
    // The side is told of a change only when something was added.
    if (report.added > 0)
        side.listChanged();
    // Each report string goes through text(), so a language file's version is used, with at most
    // kImportReportItems lines per list.
    dialogs.message(form_, importReportText(report, [this](const char *name) { return text(name); }, kImportReportItems), title);
}

void ContactExchangeController::exportFrom(ContactSide &side, ContactKind kind)
{
    Dialogs &dialogs = Dialogs::instance();
    const QString title = text("ekspTytul");
    const QString path = saveFileFor(FolderKind::Contacts, form_, title, QString(), kFilter, QStringLiteral("vcf"));
    if (path.isEmpty())
        return;
    ExchangeFormat format;
    // Rejects a path whose format exchangeFormatOf does not recognise before anything is written.
    if (!exchangeFormatOf(path, &format)) {
        dialogs.message(form_, text("exchTyp"), title);
        return;
    }
    if (guarded(form_, [&] { writeExchangeFile(side.list(), kind, path); }))
        dialogs.message(form_, text("ekspGotowe").arg(side.list().size()), title);
}
}  // namespace tessaly
