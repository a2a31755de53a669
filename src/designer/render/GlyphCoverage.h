#pragma once
#include <QFont>
#include <QList>
#include <QString>

namespace tessaly {
// Characters of `text` that neither `font` nor any fallback font the system has can draw, in order, each once.
// Spaces, line breaks and format characters (joiners, direction marks) draw nothing and are
// never counted. What each family can draw is remembered, so a merge can ask for every text of
// every card; safe to call from any thread.
QList<char32_t> missingCharacters(const QString &text, const QFont &font);
}  // namespace tessaly
