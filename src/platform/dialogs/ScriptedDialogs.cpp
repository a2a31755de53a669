/*
 * Stands in for the real dialogs: each override appends what it would have shown to `shown` as a
 * kind, a text and a title, then takes the next queued answer of its own kind. An empty queue
 * gives an empty path, false or Cancel. The parent widget is ignored. Open and save dialogs share
 * fileAnswers, so queued paths are used in call order whichever kind asks. The last* fields are
 * overwritten on each call, so they describe only the most recent dialog of their kind.
 */
#include "platform/dialogs/ScriptedDialogs.h"

namespace tessaly {
QString ScriptedDialogs::openFile(QWidget *, const QString &title, const QString &dir, const QString &filter)
{
    // For file dialogs the title takes the text slot and the title slot stays empty.
    shown.append({QStringLiteral("open"), title, QString()});
    lastDir = dir;
    lastFilter = filter;
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString ScriptedDialogs::saveFile(QWidget *, const QString &title, const QString &dir, const QString &filter,
                                  const QString &defaultSuffix, bool confirmReplace)
{
    lastConfirmReplace = confirmReplace;
    shown.append({QStringLiteral("save"), title, QString()});
    lastDir = dir;
    lastFilter = filter;
    lastSuffix = defaultSuffix;
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

void ScriptedDialogs::message(QWidget *, const QString &text, const QString &title)
{
    // The title is recorded after dialogCaption has processed it, so a test compares the caption
    // as it would be shown, not the raw argument.
    shown.append({QStringLiteral("message"), text, dialogCaption(title)});
}
void ScriptedDialogs::error(QWidget *, const QString &text)
{
    // The text is stored after errorDisplayText, so a test sees the displayed form of the error.
    shown.append({QStringLiteral("error"), errorDisplayText(text), QString()});
}
bool ScriptedDialogs::question(QWidget *, const QString &text, const QString &title)
{
    shown.append({QStringLiteral("question"), text, dialogCaption(title)});
    return questionAnswers.isEmpty() ? false : questionAnswers.dequeue();
}
Dialogs::Choice ScriptedDialogs::askYesNoCancel(QWidget *, const QString &text, const QString &title)
{
    shown.append({QStringLiteral("choice"), text, dialogCaption(title)});
    return choiceAnswers.isEmpty() ? Choice::Cancel : choiceAnswers.dequeue();
}
void ScriptedDialogs::warning(QWidget *, const QString &text)
{
    shown.append({QStringLiteral("warning"), text, QString()});
}
bool ScriptedDialogs::printerSetup(QWidget *, QPrinter &printer)
{
    shown.append({QStringLiteral("printer"), QString(), QString()});
    const bool accepted = printerAnswers.isEmpty() ? false : printerAnswers.dequeue();
    // The scripted choice changes the caller's printer, but only when the setup is accepted and a
    // choice was given.
    if (accepted && printerChoice)
        printerChoice(printer);
    return accepted;
}

bool ScriptedDialogs::confirmReport(QWidget *, const QStringList &lines)
{
    // The lines are joined into one text, so texts("report") holds one entry for each check shown.
    shown.append({QStringLiteral("report"), lines.join(QLatin1Char('\n')), QString()});
    lastReport = lines;
    return reportAnswers.isEmpty() ? false : reportAnswers.dequeue();
}

// Returns the texts of the recorded boxes of one kind, in the order they were shown. After two
// errors, texts("error") has two entries.
QStringList ScriptedDialogs::texts(const QString &kind) const
{
    QStringList out;
    for (const Shown &s : shown)
        if (s.kind == kind)
            out.append(s.text);
    return out;
}
}  // namespace tessaly
