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
    const qsizetype eq = raw.indexOf('=');
    return eq < 0 ? QString() : fromCp1250(raw.constData() + eq + 1, raw.size() - eq - 1);
}

QString SettingsLines::name(int line) const
{
    if (line < 1 || line > count())
        return QString();
    const QByteArray &raw = lines_.at(line - 1);
    const qsizetype eq = raw.indexOf('=');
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
    raw = (eq < 0 ? raw : raw.left(eq)) + '=' + toCp1250(value);
}

void SettingsLines::ensureLine(int line, const QByteArray &name, const QString &value)
{
    if (line < 1 || count() >= line)
        return;
    while (count() < line - 1)
        lines_.append(QByteArray());
    lines_.append(name + '=' + toCp1250(value));
}

qsizetype SettingsLines::namedLine(const char *name) const
{
    const QByteArray key = QByteArray(name) + '=';
    for (qsizetype i = kRequiredLines; i < lines_.size(); ++i)
        if (lines_.at(i).startsWith(key))
            return i;
    return -1;
}

QString SettingsLines::namedValue(const char *name) const
{
    const qsizetype i = namedLine(name);
    return i < 0 ? QString() : value(int(i) + 1);
}

void SettingsLines::setNamedValue(const char *name, const QString &value)
{
    const qsizetype i = namedLine(name);
    if (i >= 0) {
        setValue(int(i) + 1, value);
        return;
    }
    while (count() < kRequiredLines)
        lines_.append(QByteArray());
    lines_.append(QByteArray(name) + '=' + toCp1250(value));
}
}  // namespace tessaly
