#pragma once
#include <algorithm>
#include <cstdint>

// Small shared pieces of the effect kernels.
namespace tessaly::effects_detail {

inline uint8_t clampByte(int64_t v)
{
    return uint8_t(std::clamp<int64_t>(v, 0, 255));
}

// The whole-number mean of a pixel's three channels, (r + g + b) / 3, by table.
struct MeanTable {
    uint8_t mean[766];
    constexpr MeanTable() : mean()
    {
        for (int s = 0; s < 766; ++s)
            mean[s] = uint8_t(s / 3);
    }
};
inline constexpr MeanTable kMean;

// A fast generator for the noise effects (xoshiro-style state seeded through splitmix64).
class NoiseRng {
public:
    NoiseRng(uint64_t seed, uint64_t stream)
    {
        uint64_t z = seed ^ (stream * 0x9E3779B97F4A7C15ull);
        for (auto &s : s_)
            s = splitmix(z);
    }
    uint64_t next()
    {
        const uint64_t result = rotl(s_[0] + s_[3], 23) + s_[0];
        const uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

private:
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static uint64_t splitmix(uint64_t &z)
    {
        uint64_t r = (z += 0x9E3779B97F4A7C15ull);
        r = (r ^ (r >> 30)) * 0xBF58476D1CE4E5B9ull;
        r = (r ^ (r >> 27)) * 0x94D049BB133111EBull;
        return r ^ (r >> 31);
    }
    uint64_t s_[4];
};

}  // namespace tessaly::effects_detail
