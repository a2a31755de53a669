#pragma once
#include <functional>

class QWidget;

namespace tessaly {
// Runs `work` on a worker thread while the GUI thread goes on painting every window. When the
// work takes longer than delayMs, a progress dialog ("EffectProgress") with a bar
// ("EffectProgressBar") and a cancel button ("EffectCancel") shows over all windows; until
// then user input waits. Returns true when the work has finished (an exception it threw is
// thrown here), false when the user cancelled: the work is then left to end on its own, so it
// must own (by value or shared pointer) everything it touches, and what it made is dropped.
bool runInBackground(QWidget *parent, std::function<void()> work, int delayMs = 500);

// Workers still running, cancelled ones included (tests wait for them).
int backgroundWorkers();
}  // namespace tessaly
