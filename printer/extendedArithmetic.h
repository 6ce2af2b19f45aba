#pragma once

// Page and preview geometry is computed in extended precision, with the program's floating-point
// rules: a division by zero raises its error, and a pixel value beyond 32 bits is the range error.

#include <cmath>
#include <cstdint>

#include "korvexError.h"

inline long double DivideExtended(long double dividend, long double divisor) {
    if (divisor == 0) {
        if (dividend == 0) RaiseInvalidOperation();
        RaiseDivideByZero();
    }
    return dividend / divisor;
}

/// A whole number of pixels as a 32-bit integer.
inline int32_t ExtendedToPixel(long double whole) {
    // NaN fails both comparisons.
    if (!(whole >= -2147483648.0L && whole <= 2147483647.0L)) RaiseRangeError();
    return static_cast<int32_t>(whole);
}

/// Rounds to the nearest integer, halves to the even neighbour.
inline int32_t RoundExtended(long double value) {
    return ExtendedToPixel(std::nearbyint(value));
}

/// Truncates towards zero.
inline int32_t TruncateExtended(long double value) {
    return ExtendedToPixel(std::trunc(value));
}
