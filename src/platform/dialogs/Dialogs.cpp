/*
 * Implements the program's dialogs with Qt: RealDialogs fills the Dialogs interface with file
 * dialogs, message boxes, the print dialog and the report window. Dialogs::instance hands out
 * whichever implementation is installed, the real one by default. Every message box goes through
 * runBox, which widens the box to fit its title. guarded runs a handler body, shows an IoError or
 * other std::exception in the error display and returns false.
 */
#include "platform/dialogs/Dialogs.h"
#include "platform/core/AppInfo.h"
#include "platform/core/IoError.h"
#include "platform/dialogs/ReportWindow.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace tessaly {
namespace {
// A message box wide enough for its whole title: a short text ("Added 1") would otherwise
// leave the window manager room for a few letters of the title only.
int runBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton byDefault = QMessageBox::NoButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    if (byDefault != QMessageBox::NoButton)
        box.setDefaultButton(byDefault);
    // Only when the layout is a QGridLayout; otherwise the box keeps its natural width. A
    // zero-height spacer in a new bottom row spanning all columns sets the minimum width, so a
    // title 200 pixels wide asks for 360.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        // Room for the title bar's buttons and margins beside the title.
        const int width = box.fontMetrics().horizontalAdvance(title) + 160;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    return box.exec();
}

class RealDialogs : public Dialogs {
public:
    QString openFile(QWidget *parent, const QString &title, const QString &dir, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, title, dir, filter);
    }
    QString saveFile(QWidget *parent, const QString &title, const QString &dir, const QString &filter,
                     const QString &defaultSuffix, bool confirmReplace) override
    {
        QFileDialog dlg(parent, title, dir, filter);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        // With confirmReplace false the dialog accepts an existing name silently, leaving the
        // question to the caller.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, !confirmReplace);
        dlg.setDefaultSuffix(defaultSuffix);
        // A cancelled dialog, or one that returns no file, gives the empty string.
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return {};
        return dlg.selectedFiles().first();
    }
    void message(QWidget *parent, const QString &text, const QString &title) override
    {
        runBox(parent, QMessageBox::NoIcon, dialogCaption(title), text, QMessageBox::Ok);
    }
    void error(QWidget *parent, const QString &text) override
    {
        // Unlike warning, the text goes through errorDisplayText, so it always ends with a full
        // stop.
        runBox(parent, QMessageBox::Critical, QString::fromLatin1(kAppTitle), errorDisplayText(text), QMessageBox::Ok);
    }
    bool question(QWidget *parent, const QString &text, const QString &title) override
    {
        return runBox(parent, QMessageBox::Question, dialogCaption(title), text, QMessageBox::Yes | QMessageBox::No,
                      QMessageBox::Yes) == QMessageBox::Yes;
    }
    Choice askYesNoCancel(QWidget *parent, const QString &text, const QString &title) override
    {
        // Yes is the default button. Any result other than Yes or No, including closing the box,
        // counts as Cancel.
        switch (runBox(parent, QMessageBox::Question, dialogCaption(title), text,
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
        case QMessageBox::Yes: return Choice::Yes;
        case QMessageBox::No: return Choice::No;
        default: return Choice::Cancel;
        }
    }
    void warning(QWidget *parent, const QString &text) override
    {
        runBox(parent, QMessageBox::Warning, QString::fromLatin1(kAppTitle), text, QMessageBox::Ok);
    }
    bool printerSetup(QWidget *parent, QPrinter &printer) override
    {
        QPrintDialog dlg(&printer, parent);
        return dlg.exec() == QDialog::Accepted;
    }
    bool confirmReport(QWidget *parent, const QStringList &lines) override
    {
        ReportWindow window(lines, parent);
        return window.exec() == QDialog::Accepted;
    }
};

RealDialogs g_real;
// The installed implementation. It starts at the static g_real and never becomes null, because
// setInstance puts g_real back when given null.
Dialogs *g_current = &g_real;
}  // namespace

Dialogs &Dialogs::instance() { return *g_current; }
void Dialogs::setInstance(Dialogs *dialogs) { g_current = dialogs ? dialogs : &g_real; }

QString errorDisplayText(const QString &text)
{
    // "Disk full" becomes "Disk full.", a text already ending in a full stop is kept, and an empty
    // text becomes ".".
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

QString dialogCaption(const QString &title)
{
    return title.isEmpty() ? QString::fromLatin1(kAppTitle) : title;
}

bool guarded(QWidget *parent, const std::function<void()> &body)
{
    try {
        body();
        return true;
    } catch (const IoError &e) {
        Dialogs::instance().error(parent, e.text());
    } catch (const std::exception &e) {
        Dialogs::instance().error(parent, QString::fromLocal8Bit(e.what()));
    }
    return false;
}
}  // namespace tessaly
