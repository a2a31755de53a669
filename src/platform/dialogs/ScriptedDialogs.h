#pragma once
#include "platform/dialogs/Dialogs.h"

#include <QList>
#include <QQueue>

namespace tessaly {
// Answers dialogs from queues and records every box shown. An unexpected dialog (empty queue)
// answers "cancel"/"No" and is recorded, so a test can assert nothing unexpected was asked.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind;  // "open", "save", "message", "error", "question", "choice", "warning", "printer", "report"
        QString text;  // message text, or the dialog title for file dialogs
        QString title; // caption of message boxes and questions as shown
    };

    QQueue<QString> fileAnswers;
    QQueue<bool> questionAnswers;
    // Answers to Yes/No/Cancel questions; none queued is Cancel.
    QQueue<Choice> choiceAnswers;
    QQueue<bool> printerAnswers;
    // Answers to the check of a job: true for "Print anyway"; none queued is "Cancel".
    QQueue<bool> reportAnswers;
    // The lines of the last check shown.
    QStringList lastReport;
    // What the person does in an accepted printer setup dialog: pick a printer, copies, paper.
    std::function<void(QPrinter &)> printerChoice;
    QList<Shown> shown;

    QString openFile(QWidget *, const QString &title, const QString &dir, const QString &filter) override;
    QString saveFile(QWidget *, const QString &title, const QString &dir, const QString &filter,
                     const QString &defaultSuffix, bool confirmReplace = true) override;
    void message(QWidget *, const QString &text, const QString &title = QString()) override;
    void error(QWidget *, const QString &text) override;
    bool question(QWidget *, const QString &text, const QString &title = QString()) override;
    Choice askYesNoCancel(QWidget *, const QString &text, const QString &title = QString()) override;
    void warning(QWidget *, const QString &text) override;
    bool printerSetup(QWidget *, QPrinter &) override;
    bool confirmReport(QWidget *, const QStringList &lines) override;

    QStringList texts(const QString &kind) const;
    // The start directory and filter of the last file dialog.
    QString lastDir, lastFilter;
    // The default extension of the last save dialog.
    QString lastSuffix;
    // Whether the last save dialog was to ask before replacing a file itself.
    bool lastConfirmReplace = true;
};

// Installs a ScriptedDialogs for the lifetime of the object.
class ScopedScriptedDialogs {
public:
    ScopedScriptedDialogs() { Dialogs::setInstance(&d); }
    ~ScopedScriptedDialogs() { Dialogs::setInstance(nullptr); }
    ScriptedDialogs *operator->() { return &d; }
    ScriptedDialogs &get() { return d; }

private:
    ScriptedDialogs d;
};
}  // namespace tessaly
