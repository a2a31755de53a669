/*
 * Computes a*b/c with a 64-bit product, rounding halves away from zero by working on magnitudes.
 * It returns -1 when c is 0 or the result overflows int.
 */
#include "platform/core/MulDiv.h"

#include <limits>

namespace tessaly {
int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const int64_t p = int64_t(a) * int64_t(b);
    const bool negative = (p < 0) != (c < 0);
    const uint64_t up = p < 0 ? uint64_t(-(p + 1)) + 1 : uint64_t(p);
    const uint64_t uc = c < 0 ? uint64_t(-(int64_t(c))) : uint64_t(c);
    // Adding half the divisor rounds to nearest. For 7*1/2, (7+1)/2 gives 4; for -7*1/2 the
    // magnitude is also 4, so the result is -4.
    const uint64_t q = (up + uc / 2) / uc;
    // A negative result may reach 2^31 in magnitude, so INT_MIN itself is returned.
    if (q > uint64_t(std::numeric_limits<int>::max()) + (negative ? 1u : 0u))
        return -1;
    return negative ? int(-int64_t(q)) : int(q);
}
}  // namespace tessaly
