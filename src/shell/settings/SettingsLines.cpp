/*
 * Keeps the settings file as raw byte lines and converts through Windows-1250 only the part it
 * reads or writes, so untouched lines go back byte for byte. Positional access uses 1-based line
 * numbers. Keyed access searches only after the first kRequiredLines lines, so the fixed lines
 * never match a key.
 */
#include "shell/settings/SettingsLines.h"

#include "platform/core/Cp1250.h"
#include "platform/core/LineFile.h"

namespace tessaly {
SettingsLines SettingsLines::fromBytes(const QByteArray &bytes)
{
    SettingsLines s;
    s.lines_ = splitLines(bytes);
    return s;
}

QByteArray SettingsLines::toBytes() const
{
    return joinLinesCrLf(lines_);
}

QString SettingsLines::value(int line) const
{
    if (line < 1 || line > count())
        return QString();
    const QByteArray &raw = lines_.at(line - 1);
    // Split at the first "=", so "a=b=c" gives the value "b=c".
    const qsizetype eq = raw.indexOf('=');
    return eq < 0 ? QString() : fromCp1250(raw.constData() + eq + 1, raw.size() - eq - 1);
}

QString SettingsLines::name(int line) const
{
    if (line < 1 || line > count())
        return QString();
    const QByteArray &raw = lines_.at(line - 1);
    const qsizetype eq = raw.indexOf('=');
    // A line without "=" is all name.
    return fromCp1250(eq < 0 ? raw : raw.left(eq));
}

void SettingsLines::setValue(int line, const QString &value)
{
    if (line < 1)
        return;
    while (count() < line)
        lines_.append(QByteArray());
    QByteArray &raw = lines_[line - 1];
    const qsizetype eq = raw.indexOf('=');
    // A line "abc" without "=" becomes "abc=" followed by the value.
    raw = (eq < 0 ? raw : raw.left(eq)) + '=' + toCp1250(value);
}

void SettingsLines::ensureLine(int line, const QByteArray &name, const QString &value)
{
    // Only a missing line is added; an existing line is never replaced.
    if (line < 1 || count() >= line)
        return;
    while (count() < line - 1)
        lines_.append(QByteArray());
    lines_.append(name + '=' + toCp1250(value));
}

qsizetype SettingsLines::keyedLine(const QByteArray &key) const
{
    for (qsizetype i = kRequiredLines; i < lines_.size(); ++i) {
        const QByteArray &raw = lines_.at(i);
        if (raw.size() > key.size() && raw.startsWith(key) && raw.at(key.size()) == '=')
            return i;
    }
    return -1;
}

QString SettingsLines::keyedValue(const QByteArray &key) const
{
    const qsizetype i = keyedLine(key);
    // keyedLine's index is 0-based and value takes a 1-based line, hence the +1.
    return i < 0 ? QString() : value(int(i) + 1);
}

void SettingsLines::setKeyedValue(const QByteArray &key, const QString &value)
{
    if (const qsizetype i = keyedLine(key); i >= 0) {
        lines_[i] = key + '=' + toCp1250(value);
        return;
    }
    while (count() < kRequiredLines)
        lines_.append(QByteArray());
    lines_.append(key + '=' + toCp1250(value));
}
}  // namespace tessaly
