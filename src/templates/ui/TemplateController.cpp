/*
 * Connects the designer's template buttons, the Ctrl+S and Ctrl+Shift+S shortcuts and the
 * browser's requests to saving and opening templates in the shared card document. A save first
 * settles the file name through askSaveName or saveHereName and keeps it in saveFileName_.
 * startSaving then turns on saving mode, which installs an application-wide filter that blocks
 * input to the designer window. It also starts Timer1, whose handler runs the progress gauge and
 * writes the template partway through. Opening and replacing a card go through maySetCardAside.
 * file_ and backNotRead_ decide where a later save goes and whether it asks first.
 */
#include "templates/ui/TemplateController.h"

#include "designer/canvas/CardCanvas.h"
#include "designer/editing/DesignerController.h"
#include "designer/editing/SelectionTool.h"
#include "designer/model/CardHistory.h"
#include "designer/model/CardDocument.h"
#include "designer/ui/TForm1.h"
#include "designer/ui/Toolbar.h"
#include "platform/core/AppInfo.h"
#include "platform/core/UiTexts.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/FileDialog.h"
#include "shell/settings/FileFolders.h"
#include "templates/browser/TForm11.h"
#include "templates/io/CardConversion.h"
#include "templates/io/TemplateFiles.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QShortcut>

#include <cmath>

namespace tessaly {

TemplateController::TemplateController(TForm1 &form, DesignerController &designer, TForm11 &browser, QObject *parent)
    : QObject(parent), form_(form), designer_(designer), document_(designer.document()), browser_(browser)
{
    setObjectName(QStringLiteral("TemplateController"));
    browser_.setDocument(&document_);
    Toolbar *bar = form_.sPanel2;
    connect(bar->sBitBtn20, &QAbstractButton::clicked, this, &TemplateController::sButton10Click);
    connect(bar->sBitBtnSaveAs, &QAbstractButton::clicked, this, &TemplateController::sBitBtnSaveAsClick);
    for (const auto &[keys, slot] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_S), &TemplateController::sButton10Click},
                                     std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                                               &TemplateController::sBitBtnSaveAsClick}}) {
        // Parented to the form, the shortcuts live as long as it does and, in Qt's default window
        // context, fire only while its window is active.
        auto *shortcut = new QShortcut(keys, &form_);
        connect(shortcut, &QShortcut::activated, this, slot);
    }
    connect(bar->sBitBtn21, &QAbstractButton::clicked, this, &TemplateController::sButton11Click);
    connect(bar->sBitBtn22, &QAbstractButton::clicked, this, &TemplateController::sButton12Click);
    connect(form_.Timer1, &QTimer::timeout, this, &TemplateController::Timer1Timer);
    connect(&browser_, &TForm11::openRequested, this, &TemplateController::OpenTemplate);
    connect(&browser_, &TForm11::blankRequested, this, &TemplateController::OpenBlankCard);
    // The canvas stands where the card's format puts it in the window.
    connect(&document_, &CardDocument::replaced, this, [this] {
        form_.ScrollBox1->move(document_.card().canvasLeft, document_.card().canvasTop);
    });
}

// Leaves saving mode, so the application-wide filter installed by setSaving is removed before the
// controller goes.
TemplateController::~TemplateController() { setSaving(false); }

QString TemplateController::askSaveName()
{
    // Created when missing, so the save dialog can open in the templates folder.
    const QString dir = form_.programFile(QStringLiteral("szablony"));
    QDir().mkpath(dir);
    Dialogs &dialogs = Dialogs::instance();
    // The back that was not read would be gone from the file saved.
    if (backNotRead_ && !dialogs.question(&form_, uiText(UiText::DropUnreadBack)))
        return QString();
    // Loops until a name is accepted: declining to replace an existing file shows the dialog
    // again.
    for (;;) {
        // The dialog does not ask itself: ".wzz" may still be added to the name typed.
        const QString chosen = saveFileFor(FolderKind::Templates, &form_, form_.SaveDialog1->title(), dir,
                                           QStringLiteral("*.wzz (*.wzz)"), QStringLiteral("wzz"), false);
        if (chosen.isEmpty())
            return QString();
        // The existence check and the replace question go by the name that will be written, not
        // the one typed.
        const QString file = templateFileName(chosen);
        if (!QFileInfo::exists(file)
            || dialogs.question(&form_, uiText(UiText::ReplaceFile).arg(QDir::toNativeSeparators(file))))
            return file;
    }
}

bool TemplateController::maySetCardAside()
{
    // During a save run nothing is asked, and a clean history has nothing to lose.
    if (saving_ || !designer_.history().isModified())
        return true;
    switch (Dialogs::instance().askYesNoCancel(&form_, uiText(UiText::UnsavedChanges))) {
    case Dialogs::Choice::Yes: {
        // Where "Zapisz szablon" would write it.
        const QString file = file_.isEmpty() ? askSaveName() : saveHereName();
        if (file.isEmpty())
            return false;
        // Saves at once rather than through the timed progress run; the card is set aside only
        // when guarded reports the save succeeded.
        saveFileName_ = file;
        return guarded(&form_, [this] { SaveTemplate(); });
    }
    case Dialogs::Choice::No:
        return true;
    case Dialogs::Choice::Cancel:
        break;
    }
    return false;
}

QString TemplateController::saveHereName()
{
    // The back that was not read would be gone from the file saved.
    if (backNotRead_ && !Dialogs::instance().question(&form_, uiText(UiText::DropUnreadBack)))
        return QString();
    return file_;
}

void TemplateController::sButton10Click()
{
    if (saving_)
        return;
    // A blank card or a ready-made design has no file of its own, so it goes through the save
    // dialog.
    if (file_.isEmpty()) {
        sBitBtnSaveAsClick();
        return;
    }
    const QString file = saveHereName();
    if (file.isEmpty())
        return;
    // Read by SaveTemplate later, when Timer1 fires.
    saveFileName_ = file;
    startSaving();
}

void TemplateController::sBitBtnSaveAsClick()
{
    if (saving_)
        return;
    const QString file = askSaveName();
    if (file.isEmpty())
        return;
    saveFileName_ = file;
    startSaving();
}

void TemplateController::startSaving()
{
    form_.sPanel6->pgb2->setValue(0);
    form_.sPanel6->pgb2->show();
    setSaving(true);
    // Returns to the event loop; the save itself happens in Timer1Timer, with input already
    // blocked by saving mode.
    form_.Timer1->start();
}

void TemplateController::Timer1Timer()
{
    // Stopped first, so one start gives exactly one run.
    form_.Timer1->stop();
    ProgressBar *gauge = form_.sPanel6->pgb2;
    gauge->show();
    // The run does not yield: the gauge repaints itself as it fills.
    for (int i = 0; i <= 25000; ++i) {
        if (i == 12000) {
            bool ok = false;
            guarded(&form_, [&] {
                SaveTemplate();
                ok = true;
            });
            // A failed save ends the run at once: the gauge is hidden and input returns.
            if (!ok) {
                gauge->hide();
                setSaving(false);
                return;
            }
        }
        gauge->setValue(int(std::lround(i / 100.0)));
    }
    gauge->hide();
    setSaving(false);
}

void TemplateController::SaveTemplate()
{
    designer_.sort1().setActive(false);
    // Without a chosen name nothing is written.
    if (saveFileName_.isEmpty())
        return;
    // The returned name, not saveFileName_, becomes the template's name and file.
    const QString file = tessaly::SaveTemplate(document_.front(), saveFileName_, true, document_.printedBack());
    // The back has now been written from the document, so later saves no longer ask about an
    // unread back.
    backNotRead_ = false;
    // A clean history keeps maySetCardAside from asking again.
    designer_.history().markClean();
    setTemplate(QFileInfo(file).completeBaseName(), file);
    emit templateSaved(file);
}

void TemplateController::sButton11Click() { openBrowser(QStringLiteral("load")); }
void TemplateController::sButton12Click() { openBrowser(QStringLiteral("nowy")); }

void TemplateController::openBrowser(const QString &mode)
{
    // Lets go of the element, hides the position fields and the element panels.
    designer_.cardReset();
    designer_.showSettingsPanel();
    // Set before the browser is shown again.
    document_.browserMode = mode;
    // A showing reads the folder afresh, also when the browser is already open.
    if (browser_.isVisible())
        browser_.hide();
    browser_.show();
    browser_.raise();
    browser_.activateWindow();
}

void TemplateController::OpenTemplate(const QString &fileName, bool convert)
{
    // A file that is gone replaces nothing, so there is nothing to ask.
    if (QFileInfo::exists(fileName) && !maySetCardAside())
        return;
    // Emitted before the file is read, so also for a file that then fails to open.
    emit openingTemplate();
    designer_.sort1().setActive(false);
    guarded(&form_, [&] {
        // Read whole before anything changes: a damaged file leaves the user's card alone.
        TemplateBack back;
        std::unique_ptr<Card> card = tessaly::OpenTemplate(fileName, document_.cardFormat, convert, &back);
        if (card) {
            // The document is replaced only when a card was read; otherwise it stays as it was.
            document_.replace(std::move(card), std::move(back.card));
            designer_.history().markClean();
            // A ready-made design is a start for a card of the user's own: saved, it asks for a name.
            const QString designs = QDir(form_.programFile(QStringLiteral("data"))).canonicalPath();
            const bool design = !designs.isEmpty() &&
                                QFileInfo(fileName).canonicalFilePath().startsWith(designs + QLatin1Char('/'));
            setTemplate(QFileInfo(fileName).completeBaseName(), design ? QString() : QFileInfo(fileName).absoluteFilePath());
            // Set from this read only, so each opening replaces the flag of the card before.
            backNotRead_ = back.unreadable();
            if (backNotRead_)
                Dialogs::instance().warning(
                    &form_, uiText(UiText::BackNotRead).arg(QDir::toNativeSeparators(fileName), back.error));
        }
    });
}

void TemplateController::OpenBlankCard()
{
    if (!maySetCardAside())
        return;
    emit openingTemplate();
    designer_.sort1().setActive(false);
    // A blank card has no back, so no back is passed.
    document_.replace(blankCard(document_.cardFormat));
    designer_.history().markClean();
    backNotRead_ = false;
    // An empty name and file leave the plain program title, and the next Ctrl+S goes through the
    // save dialog.
    setTemplate(QString(), QString());
}

void TemplateController::setTemplate(const QString &name, const QString &file)
{
    templateName_ = name;
    file_ = file;
    form_.setWindowTitle(name.isEmpty() ? QString::fromLatin1(kAppTitle)
                                        : QStringLiteral("%1 – %2").arg(name, QLatin1String(kAppTitle)));
}

void TemplateController::setSaving(bool on)
{
    // Repeated calls change nothing, so the filter is installed once and removed once.
    if (on == saving_)
        return;
    saving_ = on;
    if (on)
        qApp->installEventFilter(this);
    else if (qApp)
        qApp->removeEventFilter(this);
}

bool TemplateController::eventFilter(QObject *watched, QEvent *event)
{
    // Between the save dialog and the end of the progress run the designer takes no input.
    if (saving_ && watched->isWidgetType()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
            if (static_cast<QWidget *>(watched)->window() == &form_)
                return true;
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tessaly
