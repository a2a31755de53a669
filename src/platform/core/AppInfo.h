#pragma once

namespace tessaly {
// Shown as the caption of every message box and as the task bar text.
inline constexpr const char *kAppTitle = "Tessaly 2.1";
inline constexpr const char *kAppVersion = "2.1";
}
