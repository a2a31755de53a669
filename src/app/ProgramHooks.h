#pragma once
#include <QString>

namespace tessaly {
// Fills the designer window's start-up hooks with the parts of the program that join it:
// the contact lists and their grids, the language files.
void installProgramHooks();
// Installs Qt's translation of its own texts for a locale ("pl"); English needs none.
void applyQtTranslation(const QString &locale);
}
