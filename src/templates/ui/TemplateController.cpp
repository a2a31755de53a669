#include "templates/ui/TemplateController.h"

#include "designer/canvas/CardCanvas.h"
#include "designer/editing/DesignerController.h"
#include "designer/editing/SelectionTool.h"
#include "designer/model/CardDocument.h"
#include "designer/ui/TForm1.h"
#include "platform/dialogs/Dialogs.h"
#include "shell/settings/FileFolders.h"
#include "templates/browser/TForm11.h"
#include "templates/io/CardConversion.h"
#include "templates/io/TemplateFiles.h"

#include <QApplication>
#include <QDir>
#include <QEvent>

#include <cmath>

namespace tessaly {

TemplateController::TemplateController(TForm1 &form, DesignerController &designer, TForm11 &browser, QObject *parent)
    : QObject(parent), form_(form), designer_(designer), document_(designer.document()), browser_(browser)
{
    setObjectName(QStringLiteral("TemplateController"));
    browser_.setDocument(&document_);
    Toolbar *bar = form_.sPanel2;
    connect(bar->sBitBtn20, &QAbstractButton::clicked, this, &TemplateController::sButton10Click);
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

TemplateController::~TemplateController() { setSaving(false); }

void TemplateController::sButton10Click()
{
    const QString dir = form_.programFile(QStringLiteral("szablony"));
    QDir().mkpath(dir);
    const QString chosen = saveFileFor(FolderKind::Templates, &form_, QString(), dir, QStringLiteral("*.wzz (*.wzz)"),
                                       QStringLiteral("wzz"));
    if (chosen.isEmpty())
        return;
    saveFileName_ = templateFileName(chosen);
    form_.sPanel6->pgb2->setValue(0);
    form_.sPanel6->pgb2->show();
    setSaving(true);
    form_.Timer1->start();
}

void TemplateController::Timer1Timer()
{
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
    if (saveFileName_.isEmpty())
        return;
    const QString file = tessaly::SaveTemplate(document_.card(), saveFileName_);
    emit templateSaved(file);
}

void TemplateController::sButton11Click() { openBrowser(QStringLiteral("load")); }
void TemplateController::sButton12Click() { openBrowser(QStringLiteral("nowy")); }

void TemplateController::openBrowser(const QString &mode)
{
    // Lets go of the element, hides the position fields and the element panels.
    designer_.cardReset();
    designer_.showSettingsPanel();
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
    emit openingTemplate();
    designer_.sort1().setActive(false);
    guarded(&form_, [&] {
        // Read whole before anything changes: a damaged file leaves the user's card alone.
        std::unique_ptr<Card> card = tessaly::OpenTemplate(fileName, document_.cardFormat, convert);
        if (card)
            document_.replace(std::move(card));
    });
}

void TemplateController::OpenBlankCard()
{
    emit openingTemplate();
    designer_.sort1().setActive(false);
    document_.replace(blankCard(document_.cardFormat));
}

void TemplateController::setSaving(bool on)
{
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
