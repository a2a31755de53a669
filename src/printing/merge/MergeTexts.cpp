/*
 * Gives merge messages from a language-string source when one is set and has the text, else the
 * built-in Polish texts.
 */
#include "printing/merge/MergeTexts.h"

namespace tessaly {
namespace {
std::function<QString(int)> &source()
{
    static std::function<QString(int)> s;
    return s;
}
}  // namespace

QString builtInMergeText(MergeText which)
{
    switch (which) {
    case MergeText::NoEntries:
        return QString::fromUtf8("Nie ma wpisów do scalenia: lista osób jest pusta albo żaden wpis nie jest zaznaczony");
    case MergeText::JobTooLarge:
        return QString::fromUtf8("Zadanie na %1 stron nie zmieści się w pamięci stron podglądu (2 GB); wybierz mniej wpisów");
    case MergeText::Count: break;
    }
    return QString();
}

QString mergeText(MergeText which)
{
    if (source()) {
        // JobTooLarge asks for string 80 + 1 = 81, and an empty answer falls back to the built-in
        // text.
        const QString text = source()(kFirstMergeString + int(which));
        if (!text.isEmpty())
            return text;
    }
    return builtInMergeText(which);
}

// A null function leaves source() false, so the built-in texts return.
void setMergeTextSource(std::function<QString(int n)> languageString) { source() = std::move(languageString); }
}  // namespace tessaly
