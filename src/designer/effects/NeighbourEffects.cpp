// Effects whose pixels follow from their neighbours, processed in place with rows from the top.
// Their parallel forms reproduce the single-threaded in-place order exactly: a row (or a part
// of a row) is computed only once every value it reads is the value the sequential pass would
// have seen.
#include "designer/effects/Effects.h"
#include "designer/effects/Parallel.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace tessaly {
using namespace effects_detail;

namespace {

// ---- split blur ----------------------------------------------------------------------------

struct BlurRows {
    int up, down;
};

// The rows a split-blur row reads, by the edge rules, kept inside the picture.
BlurRows blurRows(int y, int d, int h)
{
    return {y - d >= 0 ? y - d : y, y + d < h ? y + d : std::min(h - y, h - 1)};
}

int blurColumn(int x, int d, int w, bool right)
{
    if (right)
        return x + d < w ? x + d : std::min(w - x, w - 1);
    return x - d >= 0 ? x - d : x;
}

void blurRun(uint8_t *__restrict out, const uint8_t *__restrict up, const uint8_t *__restrict down, qsizetype from,
             qsizetype to, qsizetype off)
{
    for (qsizetype i = from; i < to; ++i)
        out[i] = uint8_t((up[i - off] + down[i - off] + up[i + off] + down[i + off]) >> 2);
}

void splitBlurRow(Bitmap24 &bmp, int y, int d)
{
    const int w = bmp.width();
    const BlurRows r = blurRows(y, d, bmp.height());
    uint8_t *out = bmp.row(y);
    const uint8_t *up = bmp.row(r.up);
    const uint8_t *down = bmp.row(r.down);
    auto pixel = [&](int x) {
        const qsizetype l = qsizetype(blurColumn(x, d, w, false)) * 3;
        const qsizetype rt = qsizetype(blurColumn(x, d, w, true)) * 3;
        for (int c = 0; c < 3; ++c)
            out[3 * x + c] = uint8_t((up[l + c] + down[l + c] + up[rt + c] + down[rt + c]) >> 2);
    };
    if (r.up == y || r.down == y || 2 * d >= w) {
        // The row reads itself: keep the exact left-to-right order.
        for (int x = 0; x < w; ++x)
            pixel(x);
        return;
    }
    for (int x = 0; x < d; ++x)
        pixel(x);
    blurRun(out, up, down, qsizetype(d) * 3, qsizetype(w - d) * 3, qsizetype(d) * 3);
    for (int x = w - d; x < w; ++x)
        pixel(x);
}

void splitBlurPass(Bitmap24 &bmp, int d, int threads)
{
    const int h = bmp.height();
    if (threads <= 1 || d < 2 || h < 16) {
        // With d = 1 every row needs the row just above: nothing to share.
        for (int y = 0; y < h; ++y)
            splitBlurRow(bmp, y, d);
        return;
    }
    // Row y must come after every lower-numbered row it reads (to see its new values) and
    // after every lower-numbered row that reads it (which must see its old values).
    std::vector<std::vector<int>> after(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const BlurRows r = blurRows(y, d, h);
        for (int other : {r.up, r.down}) {
            if (other < y)
                after[size_t(y)].push_back(other);
            else if (other > y)
                after[size_t(other)].push_back(y);
        }
    }
    std::vector<std::atomic<int>> done(static_cast<size_t>(h));
    std::atomic<int> next{0};
    // Rows are taken in order, so the lowest unfinished row never waits for an unfinished one.
    parallelTasks(threads, [&](int) {
        for (int y = next.fetch_add(1); y < h; y = next.fetch_add(1)) {
            for (int before : after[size_t(y)])
                for (int v = done[size_t(before)].load(std::memory_order_acquire); !v;
                     v = done[size_t(before)].load(std::memory_order_acquire))
                    done[size_t(before)].wait(0, std::memory_order_acquire);
            splitBlurRow(bmp, y, d);
            done[size_t(y)].store(1, std::memory_order_release);
            done[size_t(y)].notify_all();
        }
    });
}

// ---- smoothing -------------------------------------------------------------------------------

void smoothRun(Bitmap24 &bmp, int y, int x0, int x1)
{
    uint8_t *__restrict p = bmp.row(y);
    const uint8_t *__restrict up = bmp.row(y - 1);
    const uint8_t *__restrict down = bmp.row(y + 1);
    // The left neighbour is the value just written: keep it in a register per channel so the
    // chain from pixel to pixel is only an add and a shift.
    const qsizetype first = qsizetype(x0) * 3, end = qsizetype(x1) * 3;
    unsigned l0 = p[first - 3], l1 = p[first - 2], l2 = p[first - 1];
    for (qsizetype i = first; i < end; i += 3) {
        l0 = (up[i] + down[i] + p[i + 3] + l0) >> 2;
        l1 = (up[i + 1] + down[i + 1] + p[i + 4] + l1) >> 2;
        l2 = (up[i + 2] + down[i + 2] + p[i + 5] + l2) >> 2;
        p[i] = uint8_t(l0);
        p[i + 1] = uint8_t(l1);
        p[i + 2] = uint8_t(l2);
    }
}

void smoothPass(Bitmap24 &bmp)
{
    for (int y = 1; y < bmp.height() - 1; ++y)
        smoothRun(bmp, y, 1, bmp.width() - 1);
}

// Two passes at once: the second follows the first down the picture. Within a pass, row y
// reads row y - 1 new and row y + 1 old, so one pass is a chain from row to row; but the
// second pass may do row y as soon as the first has finished row y + 1 (the first pass has
// then also finished reading row y). The leading pass never waits, so the pair costs little
// more than one pass even when the follower gets little processor time.
void smoothPassPair(Bitmap24 &bmp)
{
    const int h = bmp.height();
    std::atomic<int> lead{1};  // rows below this hold the first pass's values
    parallelTasks(2, [&](int task) {
        if (task == 1) {  // leader (runs first if no thread can be started)
            for (int y = 1; y < h - 1; ++y) {
                smoothRun(bmp, y, 1, bmp.width() - 1);
                lead.store(y + 1, std::memory_order_release);
                lead.notify_all();
            }
            lead.store(h, std::memory_order_release);
            lead.notify_all();
            return;
        }
        for (int y = 1; y < h - 1; ++y) {
            for (int v = lead.load(std::memory_order_acquire); v < y + 2; v = lead.load(std::memory_order_acquire))
                lead.wait(v, std::memory_order_acquire);
            smoothRun(bmp, y, 1, bmp.width() - 1);
        }
    });
}

void smoothPasses(Bitmap24 &bmp, int passes, int threads)
{
    if (bmp.width() < 3 || bmp.height() < 3)
        return;
    int done = 0;
    if (threads > 1 && bmp.height() >= 16)
        for (; passes - done >= 2; done += 2)
            smoothPassPair(bmp);
    for (; done < passes; ++done)
        smoothPass(bmp);
}

// ---- relief ----------------------------------------------------------------------------------

void reliefRun(uint8_t *__restrict row, const uint8_t *__restrict below, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        row[i] = uint8_t(((255 - below[i + 9]) + row[i]) >> 1);
}

}  // namespace

void Effect_SplitBlur(Bitmap24 &bmp, int a, int threads)
{
    if (a <= 0 || bmp.isEmpty())
        return;
    // Past the picture's size a larger distance reads the same pixels.
    const int d = std::min(a, std::max(bmp.width(), bmp.height()));
    splitBlurPass(bmp, d, resolveThreads(threads));
}

void Effect_GaussianBlur(Bitmap24 &bmp, int a, int threads)
{
    for (int64_t i = 0; i <= a; ++i)
        Effect_SplitBlur(bmp, 3, threads);
}

void Effect_AntiAlias(Bitmap24 &bmp)
{
    smoothPasses(bmp, 1, 1);
}

void Effect_AntiAliasRuns(Bitmap24 &bmp, int runs, int threads)
{
    smoothPasses(bmp, runs, resolveThreads(threads));
}

// Each row reads the row below before that row changes, so a pass depends only on the picture
// before it; a band needs only a copy of the first row of the band below it.
void Effect_Emboss(Bitmap24 &bmp, int threads)
{
    const int w = bmp.width(), h = bmp.height();
    if (w < 4 || h < 2)
        return;
    const int rows = h - 1;
    const qsizetype n = qsizetype(w - 3) * 3;
    const int bands = bandCount(rows, resolveThreads(threads));
    std::vector<uint8_t> saved(size_t(bmp.stride()) * size_t(bands));
    for (int t = 0; t < bands; ++t)
        std::memcpy(saved.data() + t * bmp.stride(), bmp.row(bandStart(rows, bands, t + 1)), size_t(bmp.stride()));
    parallelTasks(bands, [&](int t) {
        const int y0 = bandStart(rows, bands, t), y1 = bandStart(rows, bands, t + 1);
        for (int y = y0; y < y1 - 1; ++y)
            reliefRun(bmp.row(y), bmp.row(y + 1), n);
        reliefRun(bmp.row(y1 - 1), saved.data() + t * bmp.stride(), n);
    });
}

}  // namespace tessaly
