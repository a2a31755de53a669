#include "platform/core/UiTexts.h"

#include <array>

namespace tessaly {
namespace {
constexpr int kCount = int(UiText::Count);

std::array<QString, kCount> &current()
{
    static std::array<QString, kCount> texts;
    return texts;
}
}  // namespace

QString builtInUiText(UiText which)
{
    switch (which) {
    case UiText::FileNotFound: return QStringLiteral("File not found");
    case UiText::PathNotFound: return QStringLiteral("Path not found");
    case UiText::TooManyOpenFiles: return QStringLiteral("Too many open files");
    case UiText::AccessDenied: return QStringLiteral("File access denied");
    case UiText::ReadBeyondEnd: return QStringLiteral("Read beyond end of file");
    case UiText::DiskFull: return QStringLiteral("Disk full");
    case UiText::InvalidFilename: return QStringLiteral("Invalid filename");
    case UiText::IoErrorNumber: return QStringLiteral("I/O error %1");
    case UiText::SettingsIncomplete: return QStringLiteral("The settings file ustawienia.opt is incomplete");
    case UiText::SettingsEmpty: return QStringLiteral("The settings file ustawienia.opt is empty");
    case UiText::NotAPicture: return QStringLiteral("%1 is not a picture file this program can read");
    case UiText::HelpNotReadable: return QStringLiteral("The help text %1 cannot be shown");
    case UiText::LanguageNotWritten: return QStringLiteral("The language file %1 cannot be completed: %2");
    case UiText::Count: break;
    }
    return QString();
}

QString uiText(UiText which)
{
    const int i = int(which);
    if (i < 0 || i >= kCount)
        return QString();
    const QString &t = current()[size_t(i)];
    return t.isEmpty() ? builtInUiText(which) : t;
}

void setUiText(UiText which, const QString &text)
{
    const int i = int(which);
    if (i >= 0 && i < kCount)
        current()[size_t(i)] = text;
}
}  // namespace tessaly
