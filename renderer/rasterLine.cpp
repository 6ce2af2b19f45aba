#include "rasterLine.h"

#include <algorithm>
#include <cstdlib>

namespace {

using Int128 = __int128;

/// The smallest integer not less than n / d, for d > 0.
Int128 CeilDiv(Int128 n, Int128 d) {
    return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

} // namespace

// Pixel k of a line (0 <= k < major) lies at offset k along the major axis and at
// m(k) = floor((2·k·minor + major − 1) / (2·major)) along the minor axis: k·minor/major rounded
// to the nearest integer, halves towards the start point. The end pixel k = major is never drawn.
// Clipping finds the first and last k inside the raster directly, so lines aimed at coordinates far
// outside cost no more than visible ones.
void DrawGeneralRasterLine(TRaster raster, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                           uint32_t pixel) noexcept {
    const int64_t dx = x1 - x0;
    const int64_t dy = y1 - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
    const int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    if (major == 0 || raster.pixels == nullptr) return;

    const int64_t a0 = xMajor ? x0 : y0;
    const int64_t b0 = xMajor ? y0 : x0;
    const int64_t stepA = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int64_t stepB = (xMajor ? dy : dx) >= 0 ? 1 : -1;
    const int64_t width = raster.width;
    const int64_t height = raster.height;
    const int64_t extentA = xMajor ? width : height;
    const int64_t extentB = xMajor ? height : width;

    // A line with both ends inside the raster, as nearly every piece of a curve is, has every step
    // inside and starts at its start point: it needs none of the clipping arithmetic.
    const bool inside = std::min(x0, x1) >= 0 && std::max(x0, x1) < width && std::min(y0, y1) >= 0 &&
                        std::max(y0, y1) < height;
    const int64_t twiceMajor = 2 * major;
    Int128 kLo = 0;
    Int128 kHi = major - 1;
    int64_t m = 0;
    int64_t remainder = major - 1;
    const auto clip = [&] {
        // The steps whose major coordinate lies inside the raster.
        if (stepA > 0) {
            kLo = std::max<Int128>(kLo, -a0);
            kHi = std::min<Int128>(kHi, extentA - 1 - a0);
        } else {
            kLo = std::max<Int128>(kLo, a0 - (extentA - 1));
            kHi = std::min<Int128>(kHi, a0);
        }

        // The minor offsets that lie inside the raster, then the steps that have them.
        const int64_t mLo = std::max<int64_t>(0, stepB > 0 ? -b0 : b0 - (extentB - 1));
        const int64_t mHi = stepB > 0 ? extentB - 1 - b0 : b0;
        if (mHi < mLo) return false;
        if (minor == 0) {
            if (mLo > 0) return false;
        } else {
            kLo = std::max(kLo, CeilDiv(Int128{2} * major * mLo - major + 1, Int128{2} * minor));
            kHi = std::min(kHi,
                           CeilDiv(Int128{2} * major * (Int128{mHi} + 1) - major + 1, Int128{2} * minor) - 1);
        }
        if (kLo > kHi) return false;

        const Int128 numerator = Int128{2} * kLo * minor + major - 1;
        m = static_cast<int64_t>(numerator / twiceMajor);
        remainder = static_cast<int64_t>(numerator % twiceMajor);
        return true;
    };
    if (!inside && !clip()) return;

    const int64_t startA = a0 + stepA * static_cast<int64_t>(kLo);
    const int64_t startB = b0 + stepB * m;
    const int64_t x = xMajor ? startA : startB;
    const int64_t y = xMajor ? startB : startA;

    const std::ptrdiff_t row = raster.pixelsPerRow;
    const std::ptrdiff_t majorStep = xMajor ? stepA : stepA * row;
    const std::ptrdiff_t minorStep = xMajor ? stepB * row : stepB;
    uint32_t* target = raster.pixels + y * row + x;

    for (int64_t count = static_cast<int64_t>(kHi - kLo); count >= 0; --count) {
        *target = pixel;
        target += majorStep;
        remainder += 2 * minor;
        if (remainder >= twiceMajor) {
            remainder -= twiceMajor;
            target += minorStep;
        }
    }
}
