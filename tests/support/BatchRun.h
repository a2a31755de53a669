#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

// One run of the command-line tool (TESSALY_BATCH, set by the test's build): its exit code
// (-1 when it crashed or did not end in time) and what it wrote to standard error.
struct BatchRun {
    int code;
    QString err;
};

inline BatchRun runBatch(const QString &command, const QStringList &args, int timeoutMs = 120000)
{
    QProcess p;
    p.start(QStringLiteral(TESSALY_BATCH), QStringList{command} + args);
    p.waitForFinished(timeoutMs);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardError())};
}
