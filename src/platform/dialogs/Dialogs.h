#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class QPrinter;

namespace tessaly {
// Every dialog and message box of the program goes through this interface, so GUI tests can
// answer them (ScriptedDialogs) instead of a person.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Returns the chosen path, or an empty string when the user cancelled.
    virtual QString openFile(QWidget *parent, const QString &title, const QString &dir,
                             const QString &filter) = 0;
    // confirmReplace false: the caller asks itself, about the name it will really write.
    virtual QString saveFile(QWidget *parent, const QString &title, const QString &dir,
                             const QString &filter, const QString &defaultSuffix,
                             bool confirmReplace = true) = 0;
    // A plain message box without icon; the caption is the title, or the application title.
    virtual void message(QWidget *parent, const QString &text, const QString &title = QString()) = 0;
    // The application's error display: error icon, application title, the text and a full stop.
    virtual void error(QWidget *parent, const QString &text) = 0;
    // A Yes/No question; true for Yes. The caption is the title, or the application title.
    virtual bool question(QWidget *parent, const QString &text, const QString &title = QString()) = 0;
    enum class Choice { Yes, No, Cancel };
    // A Yes/No/Cancel question (closing the box is Cancel).
    virtual Choice askYesNoCancel(QWidget *parent, const QString &text, const QString &title = QString()) = 0;
    // A warning box (icon, application title), used by the language loader.
    virtual void warning(QWidget *parent, const QString &text) = 0;
    // The printer setup dialog; false when cancelled.
    virtual bool printerSetup(QWidget *parent, QPrinter &printer) = 0;
    // The check of a job before it is shown, printed or written (see ReportWindow), for a list
    // that is not empty; true for "Print anyway".
    virtual bool confirmReport(QWidget *parent, const QStringList &lines) = 0;

    static Dialogs &instance();
    // Tests install their own; passing nullptr restores the real dialogs.
    static void setInstance(Dialogs *dialogs);
};

// The text the error display shows for an error text: the text and a full stop.
QString errorDisplayText(const QString &text);
// The caption of a box: the given title, or the application title when it is empty.
QString dialogCaption(const QString &title);

// Runs a handler body; an IoError (or any other exception) is shown in the error display and
// the rest of the handler is skipped. Nothing throws through the event loop.
bool guarded(QWidget *parent, const std::function<void()> &body);
}  // namespace tessaly
