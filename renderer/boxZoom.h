#pragma once

// Zooming to a box marked on the plot: the view whose scales make the box fill the window, x and y
// scaled apart, and whose origin puts the box's centre at the window's centre; within the view's
// limits, where the box would ask for more.

#include <cstdint>
#include <optional>

#include "virtualRenderer.h"

/// A rectangle marked with the mouse, in client pixels, its corners in any order.
struct TMarkedBox {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
};

/// A box narrower or lower than this is taken for a click, not a box to zoom to.
inline constexpr int32_t kSmallestBox = 5;

/// The view of a window of width by height pixels that shows the box of view; nothing for a box
/// smaller than kSmallestBox either way or a window without area. Scales and origin are held at the
/// view's limits.
std::optional<TRendererSettings> BoxZoom(const TRendererSettings& view, const TMarkedBox& box, int32_t width,
                                         int32_t height);
