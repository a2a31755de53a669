/*
 * Holds a QTemporaryDir, removed with its contents when the object is destroyed, and resolves
 * relative paths against it so tests can write, read and create fixture files.
 */
#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

// A temporary program directory for a test, with helpers to lay fixture files into it.
class TempDir {
public:
    QString path() const { return dir_.path(); }
    QString file(const QString &rel) const { return dir_.filePath(rel); }
    void write(const QString &rel, const QByteArray &bytes) const
    {
        const QString p = file(rel);
        // Parent directories are created first, so nested paths need no separate mkdir.
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }
    QByteArray read(const QString &rel) const
    {
        QFile f(file(rel));
        // A file that cannot be opened reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void mkdir(const QString &rel) const { QDir().mkpath(file(rel)); }

private:
    QTemporaryDir dir_;
};
