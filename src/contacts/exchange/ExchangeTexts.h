#pragma once
#include "contacts/exchange/ContactExchange.h"

#include <QString>
#include <functional>

namespace tessaly {
// The built-in (Polish) texts of contact import and export, by the name of the control or the
// language string that carries each; a language file replaces them by these names.
struct ExchangeText {
    const char *name;
    const char *polish;  // UTF-8
};
const std::vector<ExchangeText> &exchangeTexts();
// The built-in text of a name; empty for an unknown name.
QString builtInExchangeText(const char *name);

// The import message: one line per count, each from its language string ("%1" is the count).
// `text` gives the current text of a language string by name.
QString importReportText(const ImportReport &report, const std::function<QString(const char *)> &text);
}  // namespace tessaly
