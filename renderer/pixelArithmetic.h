#pragma once

// Signed 32-bit pixel arithmetic that never wraps: the throwing forms raise the range error, the
// Try forms report a result that does not fit by returning false.

#include <cmath>
#include <cstdint>

#include "korvexError.h"

/// Rounds to the nearest integer, halves to the even neighbour (the default rounding mode).
inline bool TryRoundToPixel(double value, int32_t& pixel) {
    const double rounded = std::nearbyint(value);
    // Both bounds are exact doubles; NaN fails both comparisons.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return false;
    pixel = static_cast<int32_t>(rounded);
    return true;
}

inline int32_t RoundToPixel(double value) {
    int32_t pixel = 0;
    if (!TryRoundToPixel(value, pixel)) RaiseRangeError();
    return pixel;
}

inline int32_t PixelAdd(int32_t a, int32_t b) {
    int32_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) RaiseRangeError();
    return sum;
}

inline int32_t PixelSubtract(int32_t a, int32_t b) {
    int32_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) RaiseRangeError();
    return difference;
}

/// Integer division by 2, truncating towards zero (-7 gives -3).
inline int32_t Halved(int32_t value) {
    return value / 2;
}
