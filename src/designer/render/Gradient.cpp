#include "designer/render/Gradient.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessaly {

QRgb gradientBand(const QColor &start, const QColor &end, int i)
{
    auto ch = [i](int a, int b) { return int(std::lround(a + (b - a) * i / 255.0)); };
    return qRgb(ch(start.red(), end.red()), ch(start.green(), end.green()), ch(start.blue(), end.blue()));
}

namespace {

bool startsWithGradientColour(TjvFillDirection d)
{
    return d == jgdDown || d == jgdRight || d == jgdRectOut || d == jgdCircOut;
}

inline int band(double t)
{
    // Truncation is the floor here: anything below 0 is clamped to band 0 anyway.
    return std::clamp(int(t * 256.0), 0, 255);
}

// Position of a pixel along a span of n pixels, 0 at the first and 1 at the last, so the
// edge pixels carry the end colours exactly.
inline double along(int i, int n)
{
    return n > 1 ? double(i) / (n - 1) : 0.5;
}

// Steps in from both edges at once towards the middle, one pixel per step, over half the span.
inline double fromBothEdges(int i, int n)
{
    const int half = std::max(1, n / 2);
    return std::min(i, n - 1 - i) / double(half);
}

}  // namespace

QImage gradientImage(TjvFillDirection layout, const QColor &brush, const QColor &gradient, QSize size)
{
    const int w = std::max(1, size.width());
    const int h = std::max(1, size.height());
    QImage img(w, h, QImage::Format_RGB32);
    QColor start = brush, end = gradient;
    if (startsWithGradientColour(layout))
        std::swap(start, end);
    QRgb lut[256];
    for (int i = 0; i < 256; ++i)
        lut[i] = gradientBand(start, end, i);

    // Per column and per row: position 0..1 and distance from the middle 0..1.
    std::vector<double> U(static_cast<size_t>(w)), DX(static_cast<size_t>(w)), V(static_cast<size_t>(h)), DY(static_cast<size_t>(h));
    for (int x = 0; x < w; ++x) {
        U[size_t(x)] = along(x, w);
        DX[size_t(x)] = std::abs(U[size_t(x)] - 0.5) * 2;
    }
    for (int y = 0; y < h; ++y) {
        V[size_t(y)] = along(y, h);
        DY[size_t(y)] = std::abs(V[size_t(y)] - 0.5) * 2;
    }
    // One loop per layout, the band function inlined into it.
    auto fill = [&](auto bandAt) {
        for (int y = 0; y < h; ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < w; ++x)
                row[x] = lut[bandAt(x, y)];
        }
    };
    auto u = [&](int x) { return U[size_t(x)]; };
    auto v = [&](int y) { return V[size_t(y)]; };
    auto dx = [&](int x) { return DX[size_t(x)]; };
    auto dy = [&](int y) { return DY[size_t(y)]; };
    auto radius = [&](int x, int y) { return std::sqrt(dx(x) * dx(x) + dy(y) * dy(y)); };

    switch (layout) {
    case jgdUp:
    case jgdDown: fill([&](int, int y) { return y * 256 / h; }); break;
    case jgdLeft:
    case jgdRight: fill([&](int x, int) { return x * 256 / w; }); break;
    case jgdRectOut:
    case jgdRectIn: fill([&](int x, int y) { return band(1 - std::max(dx(x), dy(y))); }); break;
    case jgdHorizCenter: fill([&](int x, int) { return band(fromBothEdges(x, w)); }); break;
    case jgdVertCenter: fill([&](int, int y) { return band(fromBothEdges(y, h)); }); break;
    case jgdCircOut:
    case jgdCircIn: fill([&](int x, int y) { return band(1 - radius(x, y)); }); break;
    case jgdNWSE: fill([&](int x, int y) { return band((u(x) + v(y)) / 2); }); break;
    case jgdNESW: fill([&](int x, int y) { return band((1 - u(x) + v(y)) / 2); }); break;
    case jgdSENW: fill([&](int x, int y) { return band((2 - u(x) - v(y)) / 2); }); break;
    case jgdSWNE: fill([&](int x, int y) { return band((u(x) + 1 - v(y)) / 2); }); break;
    // Nested U shapes, open towards the named side.
    case jgdUright: fill([&](int x, int y) { return band(std::min(u(x), 1 - dy(y))); }); break;
    case jgdULeft: fill([&](int x, int y) { return band(std::min(1 - u(x), 1 - dy(y))); }); break;
    case jgdUUp: fill([&](int x, int y) { return band(std::min(1 - v(y), 1 - dx(x))); }); break;
    case jgdUDown: fill([&](int x, int y) { return band(std::min(v(y), 1 - dx(x))); }); break;
    // Between a rectangle and a circle: rounded rectangles.
    case jgdRCMix:
        fill([&](int x, int y) { return band(1 - (std::max(dx(x), dy(y)) + radius(x, y) / std::sqrt(2.0)) / 2); });
        break;
    case jgdRCModulo:
        fill([&](int x, int y) { return (band(1 - std::max(dx(x), dy(y))) + band(1 - radius(x, y))) % 256; });
        break;
    // Four tiles, each blending corner to corner; two tiles blending left to right.
    case jgdQuatro:
        fill([&](int x, int y) { return band((std::fmod(u(x) * 2, 1.0) + std::fmod(v(y) * 2, 1.0)) / 2); });
        break;
    case jgdDuo: fill([&](int x, int) { return band(std::fmod(u(x) * 2, 1.0)); }); break;
    // Nested L shapes around the named corner.
    case jgdLNE: fill([&](int x, int y) { return band(std::max(1 - u(x), v(y))); }); break;
    case jgdLNW: fill([&](int x, int y) { return band(std::max(u(x), v(y))); }); break;
    // Left half blends upwards, right half downwards; and the same turned for rows.
    case jgdUpDown: fill([&](int x, int y) { return band(u(x) < 0.5 ? 1 - v(y) : v(y)); }); break;
    case jgdLeftRight: fill([&](int x, int y) { return band(v(y) < 0.5 ? 1 - u(x) : u(x)); }); break;
    default: img.fill(lut[0]); break;
    }
    return img;
}

}  // namespace tessaly
