#pragma once
#include <QString>

#include <functional>

namespace tessaly {
// The messages of merged sheets. They are language strings Label80 on (kFirstMergeString +
// the message's number); until the program hands over a source of language strings they are
// the built-in Polish texts.
enum class MergeText : int {
    NoEntries,   // nothing to merge
    JobTooLarge, // "%1" is the number of pages
    Count
};
inline constexpr int kFirstMergeString = 80;

QString builtInMergeText(MergeText which);
QString mergeText(MergeText which);
// `languageString(n)` gives the text of language string LabelN, or an empty text when the
// language has none; null restores the built-in texts.
void setMergeTextSource(std::function<QString(int n)> languageString);
}  // namespace tessaly
