// Effects whose pixels follow from their neighbours, processed in place with rows from the top.
// Where they use two threads they reproduce the single-threaded in-place order exactly.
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

// One thread: within a pass each row reads the new values of the row d above, and the edge
// rows read rows from the far end of the picture, so the rows form one chain. Handing single
// rows between two threads measured slower than one thread when the machine is busy.
void splitBlurPass(Bitmap24 &bmp, int d)
{
    for (int y = 0; y < bmp.height(); ++y)
        splitBlurRow(bmp, y, d);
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

void Effect_SplitBlur(Bitmap24 &bmp, int a)
{
    if (a <= 0 || bmp.isEmpty())
        return;
    // Past the picture's size a larger distance reads the same pixels.
    const int d = std::min(a, std::max(bmp.width(), bmp.height()));
    splitBlurPass(bmp, d);
}

void Effect_GaussianBlur(Bitmap24 &bmp, int a)
{
    for (int64_t i = 0; i <= a; ++i)
        Effect_SplitBlur(bmp, 3);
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
// before it, and after k passes a row depends only on itself and the k rows below it.
void Effect_Emboss(Bitmap24 &bmp)
{
    Effect_EmbossRuns(bmp, 1, 1);
}

void Effect_EmbossRuns(Bitmap24 &bmp, int runs, int threads)
{
    const int w = bmp.width(), h = bmp.height();
    if (w < 4 || h < 2 || runs <= 0)
        return;
    const qsizetype n = qsizetype(w - 3) * 3, stride = bmp.stride();
    const int bands = bandCount(h, resolveThreads(threads));
    if (bands == 1) {
        for (int i = 0; i < runs; ++i)
            for (int y = 0; y < h - 1; ++y)
                reliefRun(bmp.row(y), bmp.row(y + 1), n);
        return;
    }
    // Each band works on a private copy of its rows and the kGhost rows below them, kGhost
    // passes at a time: errors from the copy's cut end climb one row a pass and so never reach
    // the band's own rows. The bands meet only once per kGhost passes.
    constexpr int kGhost = 32;
    std::vector<std::vector<uint8_t>> copies(static_cast<size_t>(bands));
    for (int done = 0; done < runs; done += kGhost) {
        const int passes = std::min(kGhost, runs - done);
        parallelTasks(bands, [&](int t) {
            const int y0 = bandStart(h, bands, t), y1 = bandStart(h, bands, t + 1);
            const int end = std::min(y1 + passes, h);
            std::vector<uint8_t> &rows = copies[size_t(t)];
            rows.assign(bmp.row(y0), bmp.row(0) + qsizetype(end) * stride);
            for (int i = 0; i < passes; ++i)
                for (int y = 0; y < end - y0 - 1; ++y)
                    reliefRun(rows.data() + y * stride, rows.data() + (y + 1) * stride, n);
        });
        // Every band has read its rows below; now they may change.
        parallelTasks(bands, [&](int t) {
            const int y0 = bandStart(h, bands, t), y1 = bandStart(h, bands, t + 1);
            std::memcpy(bmp.row(y0), copies[size_t(t)].data(), size_t(qsizetype(y1 - y0) * stride));
        });
    }
}

}  // namespace tessaly
