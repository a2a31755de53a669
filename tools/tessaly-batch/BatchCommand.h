#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

// A command of tessaly-batch: gets its arguments (without the command name), prints errors
// to standard error and returns the exit status.
struct BatchCommand {
    QString usage;  // one line, shown by "tessaly-batch help"
    std::function<int(const QStringList &args)> run;
};

std::map<QString, BatchCommand> &batchCommands();

// Put one of these at namespace scope in a cmd_<name>.cpp file.
struct BatchCommandRegistration {
    BatchCommandRegistration(const QString &name, BatchCommand cmd) { batchCommands()[name] = std::move(cmd); }
};

// Reads "--dpi N" style options; returns false and prints a message on a bad value.
bool takeIntOption(QStringList &args, const QString &name, int *value);
bool takeFlag(QStringList &args, const QString &name);
void batchError(const QString &text);
