#include "app/Startup.h"

#include "app/ProgramHooks.h"
#include "app/Tspls.h"
#include "contacts/binding/ui/FieldBindingController.h"
#include "contacts/exchange/ui/ContactExchangeController.h"
#include "contacts/ui/ContactSide.h"
#include "contacts/ui/ContactsController.h"
#include "designer/canvas/CardCanvas.h"
#include "designer/editing/CodePanelController.h"
#include "designer/editing/DesignerController.h"
#include "designer/model/CardDocument.h"
#include "designer/effects_ui/EffectsPanelController.h"
#include "designer/ui/TForm1.h"
#include "designer/ui/Toolbar.h"
#include "platform/core/AppInfo.h"
#include "platform/core/FileIo.h"
#include "platform/core/IoError.h"
#include "platform/core/UiTexts.h"
#include "platform/widgets/StatusLine.h"
#include "platform/grid/StringGrid.h"
#include "printing/ui/TForm2.h"
#include "shell/settings/FileFolders.h"
#include "printing/ui/TMainForm.h"
#include "templates/browser/TForm11.h"
#include "templates/ui/TemplateController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tessaly {
Startup::Startup(const QString &programDir) : programDir_(programDir) { installProgramHooks(); }

Startup::~Startup()
{
    folders_.reset();
    // The other windows may refer to the designer: take them down first.
    form2_.reset();
    form11_.reset();
    mainForm_.reset();
    form1_.reset();
    splash_.reset();
}

void Startup::createWindows()
{
    splash_ = std::make_unique<Tspls>();
    splash_->show();
    splash_->repaint();
    splash_->pgb1->setValue(0);
    splash_->ramp(0);
    form1_ = std::make_unique<TForm1>(programDir_);
    form1_->installEventFilter(this);
    folders_ = std::make_unique<FileFolders>(form1_->settingsLines(), form1_->programFile(QStringLiteral("ustawienia.opt")));
    FileFolders::setCurrent(folders_.get());
    document_ = std::make_unique<CardDocument>(form1_->ScrollBox1->size());
    // Insertion, selection and the element panels; owned by the window it works on.
    auto *designer = new DesignerController(*form1_, *document_, form1_.get());
    new EffectsPanelController(*form1_, *designer, designer);
    connectFieldBinding(*designer);
    splash_->ramp(20);
    mainForm_ = std::make_unique<TMainForm>(programDir_);
    splash_->ramp(40);
    form11_ = std::make_unique<TForm11>(programDir_);
    splash_->ramp(60);
    form2_ = std::make_unique<TForm2>(programDir_);
    splash_->ramp(80);
    // Template saving, the browser and opening into the document.
    auto *templates = new TemplateController(*form1_, *designer, *form11_, designer);
    templates_ = templates;
    connect(templates, &TemplateController::openingTemplate, &designer->codePanel(),
            &CodePanelController::templateOpening);
    connect(templates, &TemplateController::openingTemplate, form2_.get(), [this] {
        // A new card needs its stock chosen again before printing.
        if (auto *print = form2_->findChild<QPushButton *>(QStringLiteral("sBitBtn3")))
            print->setEnabled(false);
        if (auto *details = form2_->findChild<QPlainTextEdit *>(QStringLiteral("sMemo1")))
            details->clear();
    });
    connect(templates, &TemplateController::templateSaved, form1_.get(), [this](const QString &file) {
        const QFileInfo info(file);
        form1_->statusLine->showMessage(
            uiText(UiText::StatusTemplateSaved).arg(info.fileName(), StatusLine::sizeText(info.size())));
    });
    connectWindows();
}

void Startup::connectWindows()
{
    // Button2Click: the sheet setup for the card's format, then the preview on "Drukuj".
    connect(form1_->sPanel2->sBitBtn19, &QAbstractButton::clicked, form2_.get(),
            [this] { form2_->showForCanvasWidth(form1_->ScrollBox1->width()); });
    // "Drukuj": the page is composed from the designer's card on the chosen layout, then shown.
    mainForm_->setSources(document_.get(), form2_.get());
    // The stock printed on last is selected again in the next run; the first three settings
    // lines are written back as they are.
    form2_->setRememberedStock(form1_->settingsLines().keyedValue(kLastStockName));
    connect(form2_.get(), &TForm2::stockChosen, form1_.get(), [this](const QString &name) {
        SettingsLines &settings = form1_->settingsLines();
        if (name.isEmpty() || settings.keyedValue(kLastStockName) == name)
            return;
        settings.setKeyedValue(kLastStockName, name);
        // A convenience only: a program folder that cannot be written keeps printing quiet.
        try {
            writeFileAtomic(form1_->programFile(QStringLiteral("ustawienia.opt")), settings.toBytes());
        } catch (const IoError &) {
        }
    });
    connect(form2_.get(), &TForm2::printRequested, mainForm_.get(), [this] {
        if (mainForm_->CreatePages())
            mainForm_->showPreview();
    });
    if (templates_)
        mainForm_->setTemplateName([templates = templates_] { return templates->templateName(); });
    connectMerge();
}

void Startup::connectMerge()
{
    ContactsController *contacts = ContactsController::of(form1_.get());
    auto *binding = form1_->findChild<FieldBindingController *>(QStringLiteral("FieldBindingController"));
    if (!contacts || !binding)
        return;
    auto *grid = form1_->findChild<StringGrid *>(QLatin1String(kPersonSide.grid));
    if (grid)
        grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    mainForm_->setMergeEntries([contacts, binding, grid](bool onlyMarked) {
        MergeEntries entries;
        entries.company = companyPart(binding->fieldTexts());
        const ContactList &list = contacts->personList();
        if (!onlyMarked || !grid) {
            entries.persons = personTexts(list);
            return entries;
        }
        // Grid row r shows list entry r - 1.
        const QList<int> marked = grid->markedRows();
        int row = 1;
        for (const ContactRecord &record : list.records()) {
            if (marked.contains(row++))
                entries.persons.push_back(textsOf(record));
        }
        return entries;
    });
}

void Startup::connectFieldBinding(DesignerController &designer)
{
    auto *binding = new FieldBindingController(*form1_, designer.textEditing(), *document_, &designer);
    // A new or edited vCard code holds the contact the panel shows.
    designer.codePanel().contactFields = [binding] { return binding->fieldTexts(); };
    // The designer's set-up has already loaded the lists and chosen their first rows, before
    // there was a card to bind: the bound texts catch up once, now.
    if (ContactsController *contacts = ContactsController::of(form1_.get())) {
        connect(contacts, &ContactsController::currentPersonChanged, binding, &FieldBindingController::RefreshBoundTexts);
        connect(contacts, &ContactsController::currentCompanyChanged, binding, &FieldBindingController::RefreshBoundTexts);
        new ContactExchangeController(*contacts, contacts);
    }
    binding->RefreshBoundTexts();
}

int Startup::exec()
{
    form1_->show();
    // The splash stays in front of the designer while its timer counts to the end.
    splash_->raise();
    return QApplication::exec();
}

bool Startup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == form1_.get() && event->type() == QEvent::Close) {
        // A changed card is not closed without the user's word.
        if (templates_ && !templates_->maySetCardAside()) {
            event->ignore();
            return true;
        }
        QCoreApplication::quit();
    }
    return QObject::eventFilter(watched, event);
}
}  // namespace tessaly
