#pragma once

namespace tessaly::units {
// Screen pixels per inch that cards and print pages are measured in: one page unit is one
// screen pixel at this resolution.
inline constexpr int S = 96;

// Conversions of the paper and print-job units, rounded the way MulDiv rounds.
int fromTenthsMm(int value);          // 1/10 mm -> pixels
int fromThousandthsInch(int value);   // 1/1000 inch -> pixels
int fromHundredthsMm(int value);      // 1/100 mm -> pixels
int toHundredthsMm(int pixels);       // pixels -> 1/100 mm
// A page coordinate on a device of the given resolution whose printable area starts
// `offset` device pixels into the paper.
int toDevice(int pageUnits, int deviceDpi, int offset);
}  // namespace tessaly::units
