/*
 * Sets tessaly-batch's UI texts and phrases from the bundled English language file unless the
 * message locale starts with "pl". It reads the file's Form1 section and replaces only the texts
 * found there.
 */
#include "BatchLanguage.h"

#include "platform/core/Phrases.h"
#include "platform/core/UiTexts.h"
#include "platform/ini/IniFile.h"
#include "shell/language/LanguageLoader.h"

#include <QFile>

namespace {
// The locale that messages follow, by the usual precedence of the variables.
QByteArray messageLocale()
{
    // LC_ALL wins over LC_MESSAGES, which wins over LANG. An empty variable counts as unset.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty())
            return value;
    }
    return QByteArray();
}
}  // namespace

void useEnvironmentLanguage()
{
    // With no locale set, the value is empty and does not start with "pl", so English is used.
    if (messageLocale().startsWith("pl"))
        return;
    QFile file(QStringLiteral(":/lng/English.lng"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const tessaly::IniFile ini = tessaly::IniFile::fromBytes(file.readAll());
    const QString section = QStringLiteral("Form1");
    for (int i = 0; i < int(tessaly::UiText::Count); ++i) {
        const auto which = tessaly::UiText(i);
        // A key missing from the file keeps its current text.
        if (const std::optional<QString> text = ini.value(section, tessaly::uiTextKey(which)))
            tessaly::setUiText(which, *text);
    }
    tessaly::setPhrases(tessaly::phrasesOf(ini));
}
