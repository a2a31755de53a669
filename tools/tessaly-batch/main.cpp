/*
 * Dispatches the tessaly-batch command line. main looks the first argument up, by name, in a table
 * of registered commands. It then rejects any "--" word that the command's usage line does not
 * name, and hands the remaining arguments to the command's run function, whose return value
 * becomes the exit status. The helpers let commands report errors on stderr and pull flags and
 * integer options out of their argument list before reading the positional ones.
 */
#include "BatchCommand.h"
#include "BatchLanguage.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>

std::map<QString, BatchCommand> &batchCommands()
{
    // A function-local static is constructed on first use, so registrations made during static
    // initialization in other files find the map ready whatever the file order.
    static std::map<QString, BatchCommand> commands;
    return commands;
}

void batchError(const QString &text)
{
    std::fprintf(stderr, "tessaly-batch: %s\n", text.toLocal8Bit().constData());
}

bool takeFlag(QStringList &args, const QString &name)
{
    // Removes every occurrence, so a flag given twice still reads as a single true.
    return args.removeAll(name) > 0;
}

bool takeIntOption(QStringList &args, const QString &name, int *value)
{
    const int i = args.indexOf(name);
    if (i < 0)
        return true;
    bool ok = false;
    // A missing value after the option, or one that is not an integer, leaves ok false; e.g.
    // "--size x" fails and leaves args untouched.
    const int v = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
    if (!ok) {
        batchError(QStringLiteral("%1 needs a whole number").arg(name));
        return false;
    }
    *value = v;
    // Drops the option and its value together, so the positional arguments left keep their order.
    args.remove(i, 2);
    return true;
}

// The first argument that looks like an option ("--name") and is none of the command's: the
// options a command takes are the "--name" words of its usage line.
static QString unknownOption(const BatchCommand &command, const QStringList &args)
{
    static const QRegularExpression option(QStringLiteral("--[A-Za-z0-9][A-Za-z0-9-]*"));
    QSet<QString> known;
    // For example, the usage "x IN --force" yields known = {"--force"}.
    for (const QRegularExpressionMatch &m : option.globalMatch(command.usage))
        known.insert(m.captured());
    for (const QString &arg : args) {
        // Arguments are compared as whole words, so "--size=3" is not taken as "--size".
        if (arg.startsWith(QLatin1String("--")) && !known.contains(arg))
            return arg;
    }
    return QString();
}

static void usage()
{
    std::fprintf(stderr, "usage: tessaly-batch COMMAND ARGS...\ncommands:\n");
    for (const auto &[name, cmd] : batchCommands())
        std::fprintf(stderr, "  %s\n", cmd.usage.toLocal8Bit().constData());
}

int main(int argc, char **argv)
{
    // Headless: drawing and fonts work without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    useEnvironmentLanguage();
    QStringList args = app.arguments();
    args.removeFirst();
    if (args.isEmpty() || args[0] == QLatin1String("help") || args[0] == QLatin1String("--help")) {
        usage();
        // An explicit "help" succeeds with 0; no arguments at all is a usage error, 2.
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    auto it = batchCommands().find(name);
    if (it == batchCommands().end()) {
        batchError(QStringLiteral("unknown command '%1'").arg(name));
        usage();
        return 2;
    }
    if (const QString option = unknownOption(it->second, args); !option.isEmpty()) {
        batchError(QStringLiteral("unknown option '%1'").arg(option));
        std::fprintf(stderr, "usage: tessaly-batch %s\n", it->second.usage.toLocal8Bit().constData());
        return 2;
    }
    return it->second.run(args);
}
