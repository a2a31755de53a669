#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tessaly {
// A profile (INI) file read and changed the way the Windows profile functions do, so that a
// language file written by hand or by an older program reads the same:
// - "[name]" starts a section; "key=value" lines follow; lines starting with ';' are comments;
// - sections and keys are found without regard to case; of two equal keys the first counts;
// - blanks around keys and values are ignored, a value in a pair of ' or " quotes loses them,
//   and a value is cut at 2,047 characters;
// - text is Windows-1250;
// - writing a missing key puts it at the end of its section, a missing section at the end of
//   the file; every other byte of the file stays as it was.
// Unlike the profile functions, the lists of section and key names are not cut at 16,384
// characters: a large file keeps all its keys.
class IniFile {
public:
    static constexpr int kMaxValueLength = 2047;

    IniFile() = default;
    static IniFile fromBytes(const QByteArray &bytes);
    QByteArray toBytes() const;

    // Every section header in file order (a repeated header is listed again).
    QStringList sectionNames() const;
    // The keys of the first section of that name, in file order (repeated keys included).
    QStringList keys(const QString &section) const;
    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;
    std::optional<QString> value(const QString &section, const QString &key) const;

    // Replaces the value of an existing key (its first occurrence) or adds the key. Line breaks
    // in the value become blanks (a value is one line); a value that would lose blanks or
    // quotes on reading is written in double quotes.
    void setValue(const QString &section, const QString &key, const QString &value);

    bool isModified() const { return modified_; }

private:
    enum class Kind { Other, Header, Key };
    struct Line {
        QByteArray text;  // without its line break
        QByteArray eol;   // "\r\n", "\n", "\r" or empty for a last line without one
        Kind kind = Kind::Other;
        QString name;     // the section or key name, decoded once
    };
    static Line makeLine(const QByteArray &text, const QByteArray &eol);
    // Index of the header of the first matching section, or -1.
    int findSection(const QString &section) const;
    // One past the last line of the section whose header is at `header`.
    int sectionEnd(int header) const;
    int findKey(int header, const QString &key) const;

    QList<Line> lines_;
    bool modified_ = false;
};

// The raw key of a "key=value" line, or nullopt for headers, comments and lines without '='.
std::optional<QString> iniKeyOf(const QByteArray &line);
}  // namespace tessaly
