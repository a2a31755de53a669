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

}  // namespace tessaly::effects_detail
