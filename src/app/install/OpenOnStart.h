#pragma once
#include <QString>

namespace tessaly {
class Startup;

// Opens a file named on the command line once the windows exist: a template (.wzz) into the
// designer as the template browser opens it (no conversion), a print job (.ppv) into the preview.
// A file that cannot be read is shown in the error display and the program goes on.
void openOnStart(Startup &startup, const QString &file);
}  // namespace tessaly
