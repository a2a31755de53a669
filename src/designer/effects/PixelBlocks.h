#pragma once
// Whole-pixel kernels for processors with 512-bit byte permutes: 64 pixels (192 bytes, three
// registers) at a time, split into planes of blue, green and red, or a per-pixel value spread
// back over each pixel's three bytes. Callers check hasPixelBlocks() first and run their plain
// code on what is left (fewer than 64 pixels).
//
// All the 512-bit kernels of the effects run only where vectorKernels() says so.
#include <QtGlobal>
#include <cstdint>

namespace tessaly::effects_detail {
// Whether the 512-bit kernels run: the processor has them, byte permutes included, and they
// were not turned off.
bool vectorKernels();
// Turns the 512-bit kernels off (or on again where the processor has them), so that tests can
// hold them against the plain code. Not to be called while an effect runs.
void setVectorKernels(bool on);
inline bool hasPixelBlocks() { return vectorKernels(); }
// Each returns how many pixels it did (a multiple of 64).
qsizetype grayBlocks(uint8_t *p, qsizetype pixels);
qsizetype solarizeBlocks(uint8_t *p, qsizetype pixels, unsigned a);      // 0 <= a <= 255
qsizetype saturationBlocks(uint8_t *p, qsizetype pixels, unsigned k);    // 0 <= k <= 255
}  // namespace tessaly::effects_detail
