#pragma once
#include "designer/effects/Bitmap24.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace fx_test {
using Px = std::array<int, 3>;  // blue, green, red

inline Px at(const tessaly::Bitmap24 &b, int x, int y)
{
    const uint8_t *p = b.pixel(x, y);
    return {p[0], p[1], p[2]};
}

inline void set(tessaly::Bitmap24 &b, int x, int y, Px v)
{
    uint8_t *p = b.pixel(x, y);
    for (int c = 0; c < 3; ++c)
        p[c] = uint8_t(v[size_t(c)]);
}

// One row of the given pixels.
inline tessaly::Bitmap24 rowOf(std::initializer_list<Px> pixels)
{
    tessaly::Bitmap24 b(int(pixels.size()), 1);
    int x = 0;
    for (const Px &p : pixels)
        set(b, x++, 0, p);
    return b;
}

// A picture with every byte different and unpredictable: blur and edge rules show up in it.
inline tessaly::Bitmap24 noisy(int w, int h, uint32_t seed = 1)
{
    tessaly::Bitmap24 b(w, h);
    uint32_t s = seed * 2654435761u + 12345u;
    for (qsizetype i = 0; i < b.byteCount(); ++i) {
        s = s * 1664525u + 1013904223u;
        b.bits()[i] = uint8_t(s >> 24);
    }
    return b;
}

// Smooth colours with a few hard edges, like a small photo.
inline tessaly::Bitmap24 scene(int w, int h)
{
    tessaly::Bitmap24 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool disc = (x - w / 3) * (x - w / 3) + (y - h / 2) * (y - h / 2) < (h / 4) * (h / 4);
            set(b, x, y, disc ? Px{40, 60, 220} : Px{255 * x / w, 255 * y / h, 128});
        }
    return b;
}
}  // namespace fx_test
