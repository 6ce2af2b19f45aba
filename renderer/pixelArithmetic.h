#pragma once

// Signed 32-bit pixel arithmetic that never wraps: the throwing forms raise the range error, the
// Try forms report a result that does not fit by returning false.

#include <cmath>
#include <concepts>
#include <cstdint>

#include "korvexError.h"

/// A whole number as a 32-bit pixel; false when it does not fit.
template <std::floating_point T> inline bool TryWholeToPixel(T whole, int32_t& pixel) {
    // Both bounds are exact in every floating type; NaN fails both comparisons.
    if (!(whole >= T(-2147483648.0) && whole <= T(2147483647.0))) return false;
    pixel = static_cast<int32_t>(whole);
    return true;
}

/// Rounds to the nearest integer, halves to the even neighbour (the default rounding mode). The
/// page layouts round in long double, the screen in double.
template <std::floating_point T> inline bool TryRoundToPixel(T value, int32_t& pixel) {
    return TryWholeToPixel(std::nearbyint(value), pixel);
}

/// The same in double, which every column of a curve goes through, without a library call.
inline bool TryRoundToPixel(double value, int32_t& pixel) {
    // Beyond 2^51 no value rounds into the 32-bit range; NaN fails the test as well.
    if (!(std::fabs(value) < 0x1p51)) return false;
    // Between 2^52 and 2^53 the doubles are the integers, so adding 1.5 * 2^52 rounds to the nearest
    // one, halves to even, and subtracting it again is exact: nearbyint under the default rounding
    // mode.
    return TryWholeToPixel((value + 0x1.8p52) - 0x1.8p52, pixel);
}

template <std::floating_point T> inline int32_t RoundToPixel(T value) {
    int32_t pixel = 0;
    if (!TryRoundToPixel(value, pixel)) RaiseRangeError();
    return pixel;
}

/// Truncates towards zero.
template <std::floating_point T> inline int32_t TruncateToPixel(T value) {
    int32_t pixel = 0;
    if (!TryWholeToPixel(std::trunc(value), pixel)) RaiseRangeError();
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
