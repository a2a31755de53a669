#pragma once
#include <QList>
#include <QString>

namespace tessaly {
// Names and notes that come with the data rather than with the program (card stocks and their
// notes, skins, groups of ready-made designs) are stored in Polish; a language shows them
// through its phrase table. A phrase is a pattern whose %1..%9 stand for any text, which the
// translation repeats in its own order: "%1 (%2 kart, %3)" -> "%1 (%2 cards, %3)".
struct Phrase {
    QString from;
    QString to;
};

// The table of the language in use; an empty one shows the data as stored.
void setPhrases(const QList<Phrase> &phrases);
// The text as the language shows it: the first phrase that matches it whole, or the text.
QString phrase(const QString &text);
}  // namespace tessaly
