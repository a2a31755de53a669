#pragma once
#include <cstdint>
#include <functional>

namespace tessaly::effects_detail {
// The number of threads an effect uses: `requested` when positive, otherwise one per core.
int resolveThreads(int requested);

// Runs body(y0, y1) over [0, rows) cut into `threads` contiguous bands, one per thread, the
// first on the calling thread. Small jobs run on the calling thread alone.
void parallelBands(int rows, int threads, const std::function<void(int y0, int y1)> &body);

// Runs body(t) for t in [0, threads), t = 0 on the calling thread. When a thread cannot be
// started its task runs on the calling thread at once, before task 0: task 0 may wait for the
// others, but no other task may wait for task 0 or for a task of a higher number.
void parallelTasks(int threads, const std::function<void(int t)> &body);
}  // namespace tessaly::effects_detail

namespace tessaly::effects_detail {
// The band split parallelBands uses: how many bands, and where band t starts (t = count gives
// the end).
int bandCount(int rows, int threads);
inline int bandStart(int rows, int count, int t) { return int(int64_t(rows) * t / count); }
}  // namespace tessaly::effects_detail
