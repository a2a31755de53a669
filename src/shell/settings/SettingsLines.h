#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

namespace tessaly {
// The lines of ustawienia.opt, kept as read so that saving writes back every line and every
// name before "=" unchanged. Line 1 holds " ustawienia", line 2 the language, line 3 the skin;
// later lines are carried along untouched.
class SettingsLines {
public:
    enum Line { kHeaderLine = 1, kLanguageLine = 2, kSkinLine = 3 };
    static constexpr int kRequiredLines = 3;

    SettingsLines() = default;
    // Any bytes are accepted: CR, LF and CR LF end lines, text is Windows-1250.
    static SettingsLines fromBytes(const QByteArray &bytes);
    // The whole file again, every line ending in CR LF.
    QByteArray toBytes() const;

    int count() const { return int(lines_.size()); }
    // Everything after the first "=" of line n (1-based); empty for a missing line or a line
    // without "=".
    QString value(int line) const;
    QString name(int line) const;
    // Replaces the value of line n, keeping its name; missing lines up to n are added empty.
    // A line without "=" keeps its whole text as the name.
    void setValue(int line, const QString &value);
    // Adds "name=value" as line n when the file has fewer than n lines (earlier gaps stay empty).
    void ensureLine(int line, const QByteArray &name, const QString &value);

    // Lines after the third may hold "key=value" settings of their own, found by their key in
    // any order among other lines. The first line with that key counts; null when there is none.
    QString keyedValue(const QByteArray &key) const;
    // Replaces the value of the first line with that key after the third, or adds "key=value"
    // at the end (after three lines, so the language and skin lines keep their places).
    void setKeyedValue(const QByteArray &key, const QString &value);

    QList<QByteArray> rawLines() const { return lines_; }

private:
    qsizetype keyedLine(const QByteArray &key) const;

    QList<QByteArray> lines_;
};

// The stock the sheet setup printed on last, selected again at the next start.
inline constexpr char kLastStockName[] = "papier";
}  // namespace tessaly
