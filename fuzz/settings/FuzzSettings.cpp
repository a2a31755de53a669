#include "shell/settings/SettingsLines.h"

#include <cstddef>
#include <cstdint>

// Reading any bytes, changing the three values and writing back must keep every other line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    tessaly::SettingsLines s = tessaly::SettingsLines::fromBytes(bytes);
    const int before = s.count();
    for (int line = 1; line <= 4; ++line)
        (void)s.value(line), (void)s.name(line);
    s.setValue(1, QStringLiteral(" ustawienia"));
    s.setValue(2, s.value(3));
    s.setValue(3, QStringLiteral("Blekit"));
    const tessaly::SettingsLines again = tessaly::SettingsLines::fromBytes(s.toBytes());
    if (again.count() < qMax(before, 3) || again.value(3) != QLatin1String("Blekit"))
        __builtin_trap();
    for (int line = 4; line <= before; ++line)
        if (again.rawLines().at(line - 1) != s.rawLines().at(line - 1))
            __builtin_trap();
    return 0;
}
