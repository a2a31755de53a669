#include "designer/effects/Parallel.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace tessaly::effects_detail {

int resolveThreads(int requested)
{
    if (requested > 0)
        return std::min(requested, 64);
    const unsigned n = std::thread::hardware_concurrency();
    return int(std::clamp(n, 1u, 16u));
}

void parallelTasks(int threads, const std::function<void(int t)> &body)
{
    std::vector<std::thread> pool;
    pool.reserve(size_t(std::max(threads - 1, 0)));
    for (int t = 1; t < threads; ++t) {
        try {
            pool.emplace_back(std::cref(body), t);
        } catch (const std::system_error &) {
            body(t);  // no thread to be had: the work is still done, only later
        }
    }
    body(0);
    for (auto &th : pool)
        th.join();
}

int bandCount(int rows, int threads)
{
    // A thread start costs tens of microseconds; below a few rows per thread it is not worth it.
    return std::clamp(std::min(threads, rows / 8), 1, 64);
}

void parallelBands(int rows, int threads, const std::function<void(int y0, int y1)> &body)
{
    if (rows <= 0)
        return;
    const int n = bandCount(rows, threads);
    if (n == 1) {
        body(0, rows);
        return;
    }
    parallelTasks(n, [&](int t) { body(bandStart(rows, n, t), bandStart(rows, n, t + 1)); });
}

}  // namespace tessaly::effects_detail
