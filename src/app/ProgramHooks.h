#pragma once

namespace tessaly {
// Fills the designer window's start-up hooks with the parts of the program that join it:
// the contact lists and their grids.
void installProgramHooks();
}
