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

// The import report: the number added, then for each kind of entry skipped or changed (and for
// the unused columns) a line with the count and a list of them, each part from its language
// string. `text` gives the current text of a language string by name. A list longer than
// `limit` (0: no limit) shows its first limit - 1 items and how many more there are.
QStringList importReportLines(const ImportReport &report, const std::function<QString(const char *)> &text, int limit);
QString importReportText(const ImportReport &report, const std::function<QString(const char *)> &text, int limit);
// Items listed under each line of the import message before "and N more".
constexpr int kImportReportItems = 8;
}  // namespace tessaly
