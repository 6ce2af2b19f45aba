#pragma once

// The limits within which the plot window keeps its view. Inside them the renderer's pixel
// arithmetic cannot leave the 32-bit range and every pixel has a finite, normal world coordinate,
// at every pixel density a picture of the window is drawn at, so that painting, saving, the caption
// and zooming never fail; printing has room to enlarge the view.

#include <cmath>
#include <cstdint>

/// The smallest and the largest magnitude of a scale, in pixels per world unit.
inline constexpr double kSmallestScale = 1E-100;
inline constexpr double kLargestScale = 1E100;

/// The most device pixels per logical pixel the window draws its picture with; a denser screen
/// shows it enlarged.
inline constexpr int kLargestScreenDensity = 8;
/// The most device pixels per logical pixel of any picture of the window: a PNG is saved at the
/// screen's density or twice it.
inline constexpr int kLargestPictureDensity = 2 * kLargestScreenDensity;

/// How far the origin may lie from the window's top-left corner, in logical pixels either way.
inline constexpr int32_t kFarthestOrigin = 100'000'000;
static_assert(kFarthestOrigin <= INT32_MAX / kLargestPictureDensity,
              "the origin of every picture of the window is a 32-bit pixel");

/// The largest width and height of the plot window: each picture of it is kept in memory twice,
/// four bytes a pixel, and traced column by column.
inline constexpr int kLargestPlotSide = 8192;

inline bool ScaleWithinLimits(double scale) {
    const double magnitude = std::fabs(scale);
    return magnitude >= kSmallestScale && magnitude <= kLargestScale;
}

/// Whether a zoom step may multiply a scale by factor: not past the limit it goes towards. A scale
/// that lies beyond a limit may come back.
inline bool ZoomWithinLimits(double scale, double factor) {
    const double zoomed = std::fabs(scale * factor);
    return factor > 1 ? zoomed <= kLargestScale : zoomed >= kSmallestScale;
}

inline bool OriginWithinLimits(int32_t origin) {
    return origin >= -kFarthestOrigin && origin <= kFarthestOrigin;
}

/// The nearest origin within the limits.
inline int32_t ClampedOrigin(int64_t origin) {
    if (origin > kFarthestOrigin) return kFarthestOrigin;
    if (origin < -kFarthestOrigin) return -kFarthestOrigin;
    return static_cast<int32_t>(origin);
}
