#pragma once
#include <cstdint>

namespace tessaly {
// a * b / c with a 64-bit product, rounded to nearest, halves away from zero.
// Returns -1 when c is 0 or the result does not fit 32 bits, like the system call it replaces.
int mulDiv(int a, int b, int c);
}
