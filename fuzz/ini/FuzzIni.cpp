/*
 * Fuzz target for the INI reader and writer. It checks that any bytes parse and write back byte
 * for byte, and that every listed key has a value no longer than kMaxValueLength. It then writes a
 * value into the first section, or "Form1" when there is none, and adds a new section. It reparses
 * the result and checks that the written values read back and that the last section's keys kept
 * their earlier values.
 */
#include "platform/ini/IniFile.h"

#include <cstddef>
#include <cstdint>

// Any bytes read back unchanged; a value written reads back as written and leaves the other
// keys' values as they were.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    tessaly::IniFile ini = tessaly::IniFile::fromBytes(bytes);
    if (ini.toBytes() != bytes)
        __builtin_trap();
    const QStringList sections = ini.sectionNames();
    for (const QString &s : sections)
        for (const QString &k : ini.keys(s))
            if (!ini.value(s, k) || ini.value(s, k)->size() > tessaly::IniFile::kMaxValueLength)
                __builtin_trap();
    // With no sections in the input, the write creates "Form1".
    const QString section = sections.isEmpty() ? QStringLiteral("Form1") : sections.first();
    const QString other = sections.size() > 1 ? sections.last() : QString();
    const QStringList otherKeys = other.isEmpty() ? QStringList() : ini.keys(other);
    QList<std::optional<QString>> before;
    for (const QString &k : otherKeys)
        before << ini.value(other, k);
    // Leading and trailing spaces, quotes and a non-ASCII letter test how the writer quotes and
    // encodes a value.
    const QString value = QStringLiteral(" \"ąb\" ");
    ini.setValue(section, QStringLiteral("fuzzKey"), value);
    ini.setValue(QStringLiteral("FuzzNew"), QStringLiteral("k"), QStringLiteral("v"));
    const tessaly::IniFile again = tessaly::IniFile::fromBytes(ini.toBytes());
    if (again.value(section, QStringLiteral("fuzzKey")) != ini.value(section, QStringLiteral("fuzzKey")))
        __builtin_trap();
    if (!again.value(QStringLiteral("FuzzNew"), QStringLiteral("k")))
        __builtin_trap();
    // Section names compare without regard to case, so the unchanged-values check is skipped when
    // the other section is the one written to or the one added.
    if (other.compare(section, Qt::CaseInsensitive) != 0 && other.compare(QLatin1String("FuzzNew"), Qt::CaseInsensitive) != 0)
        for (int i = 0; i < otherKeys.size(); ++i)
            if (again.value(other, otherKeys[i]) != before[i])
                __builtin_trap();
    return 0;
}
