#include "platform/dialogs/Dialogs.h"
#include "platform/core/AppInfo.h"
#include "platform/core/IoError.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace tessaly {
namespace {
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
        dlg.setOption(QFileDialog::DontConfirmOverwrite, !confirmReplace);
        dlg.setDefaultSuffix(defaultSuffix);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return {};
        return dlg.selectedFiles().first();
    }
    void message(QWidget *parent, const QString &text, const QString &title) override
    {
        QMessageBox box(QMessageBox::NoIcon, dialogCaption(title), text, QMessageBox::Ok, parent);
        box.exec();
    }
    void error(QWidget *parent, const QString &text) override
    {
        QMessageBox::critical(parent, QString::fromLatin1(kAppTitle), errorDisplayText(text));
    }
    bool question(QWidget *parent, const QString &text, const QString &title) override
    {
        return QMessageBox::question(parent, dialogCaption(title), text,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    Choice askYesNoCancel(QWidget *parent, const QString &text, const QString &title) override
    {
        switch (QMessageBox::question(parent, dialogCaption(title), text,
                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
        case QMessageBox::Yes: return Choice::Yes;
        case QMessageBox::No: return Choice::No;
        default: return Choice::Cancel;
        }
    }
    void warning(QWidget *parent, const QString &text) override
    {
        QMessageBox::warning(parent, QString::fromLatin1(kAppTitle), text);
    }
    bool printerSetup(QWidget *parent, QPrinter &printer) override
    {
        QPrintDialog dlg(&printer, parent);
        return dlg.exec() == QDialog::Accepted;
    }
};

RealDialogs g_real;
Dialogs *g_current = &g_real;
}  // namespace

Dialogs &Dialogs::instance() { return *g_current; }
void Dialogs::setInstance(Dialogs *dialogs) { g_current = dialogs ? dialogs : &g_real; }

QString errorDisplayText(const QString &text)
{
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
