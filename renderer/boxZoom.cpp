#include "boxZoom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "viewLimits.h"

namespace {

/// A scale whose magnitude is held between the view's limits, with its sign.
double HeldScale(long double scale) {
    const long double magnitude = std::clamp<long double>(std::fabs(scale), kSmallestScale, kLargestScale);
    return static_cast<double>(std::copysign(magnitude, scale));
}

/// The origin that puts the world position of the box's centre (in the old view) at the window's
/// centre (in the new one).
int32_t CentredOrigin(int32_t origin, double scale, double newScale, long double boxCentre, int32_t side) {
    const long double world = (boxCentre - origin) / scale;
    const long double placed = std::round(side / 2.0L - world * newScale);
    if (!(placed > -kFarthestOrigin)) return -kFarthestOrigin;
    if (!(placed < kFarthestOrigin)) return kFarthestOrigin;
    return static_cast<int32_t>(placed);
}

} // namespace

std::optional<TRendererSettings> BoxZoom(const TRendererSettings& view, const TMarkedBox& box, int32_t width,
                                         int32_t height) {
    const int64_t boxWidth = std::abs(int64_t{box.x1} - box.x0);
    const int64_t boxHeight = std::abs(int64_t{box.y1} - box.y0);
    if (boxWidth < kSmallestBox || boxHeight < kSmallestBox || width <= 0 || height <= 0) return std::nullopt;
    TRendererSettings zoomed = view;
    zoomed.scaleX = HeldScale(static_cast<long double>(view.scaleX) * width / boxWidth);
    zoomed.scaleY = HeldScale(static_cast<long double>(view.scaleY) * height / boxHeight);
    zoomed.originX = CentredOrigin(view.originX, view.scaleX, zoomed.scaleX,
                                   (static_cast<long double>(box.x0) + box.x1) / 2, width);
    zoomed.originY = CentredOrigin(view.originY, view.scaleY, zoomed.scaleY,
                                   (static_cast<long double>(box.y0) + box.y1) / 2, height);
    return zoomed;
}
