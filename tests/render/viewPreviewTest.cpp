// Where the last picture stands in a view that moved since it was drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "viewPreview.h"

namespace {

// Builds a view with the given origin pixel and scale. scaleY gets the negated scale, so a
// positive argument gives the negative y scale the other cases start from, and View(…, -50) turns
// both axes over.
TRendererSettings View(int32_t originX, int32_t originY, double scale) {
    TRendererSettings view;
    view.originX = originX;
    view.originY = originY;
    view.scaleX = scale;
    view.scaleY = -scale;
    return view;
}

struct TPlacementCase {
    const char* name;
    TRendererSettings shown;
    // Source pixels per logical pixel of the picture. At 2 the source rectangle doubles while the
    // target stays the same: a pan by (60, 30) reads {0, 0, 1080, 740} and draws into {60, 30,
    // 540, 370}.
    int density;
    TRendererSettings wanted;
    // source is the part of the old picture to copy and target is where it lands in the window.
    // Both are given in the window's 600 × 400 logical pixels, with source scaled by density.
    std::optional<TPreviewPlacement> expected; ///< nothing: only the window's colour
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

// A picture of 600 × 400 logical pixels in a window of the same size.
TEST(PlacePreview, ShiftsWithAPanScalesWithAZoomAndGivesUpWhereTheViewsDoNotMatch) {
    // Every case is drawn from this view: origin at the window's centre and 50 pixels per unit.
    const TRendererSettings centre = View(300, 200, 50);
    // Cases traced through old pixel p ↦ newOrigin + (p − 300) · newScale / 50. Panning to origin
    // (360, 230) sends old (0, 0) to (60, 30), so 540 × 370 of the picture stays visible. Scale
    // 100 at origin (200, 200) sends old columns 200 and 500 to 0 and 600, and old rows 100 and
    // 300 to 0 and 400, which gives source {200, 100, 300, 200}. A pan of 600 leaves no overlap,
    // so the result is empty.
    const TPlacementCase cases[] = {
        {"the same view", centre, 1, centre, TPreviewPlacement{{0, 0, 600, 400}, {0, 0, 600, 400}}},
        {"a pan right and down", centre, 1, View(360, 230, 50),
         TPreviewPlacement{{0, 0, 540, 370}, {60, 30, 540, 370}}},
        {"a pan left and up", centre, 1, View(250, 190, 50),
         TPreviewPlacement{{50, 10, 550, 390}, {0, 0, 550, 390}}},
        {"a pan at twice the density", centre, 2, View(360, 230, 50),
         TPreviewPlacement{{0, 0, 1080, 740}, {60, 30, 540, 370}}},
        {"a pan by the whole width", centre, 1, View(900, 200, 50), std::nullopt},
        {"halved about the centre", centre, 1, View(300, 200, 25),
         TPreviewPlacement{{0, 0, 600, 400}, {150, 100, 300, 200}}},
        {"doubled about (350, 200)", centre, 1, View(200, 200, 100),
         TPreviewPlacement{{200, 100, 300, 200}, {0, 0, 600, 400}}},
        {"enlarged a million times about the origin", centre, 1, View(300, 200, 50E6),
         TPreviewPlacement{{300 - 300E-6, 200 - 200E-6, 600E-6, 400E-6}, {0, 0, 600, 400}}},
        {"enlarged 1E200 times, beyond a double's precision", centre, 1, View(300, 200, 50E200),
         std::nullopt},
        {"from the scale 0", View(300, 200, 0), 1, centre, std::nullopt},
        {"to the scale 0", centre, 1, View(300, 200, 0), std::nullopt},
        {"an infinite scale", centre, 1, View(300, 200, kInfinity), std::nullopt},
        {"a scale that is not a number", centre, 1, View(300, 200, std::nan("")), std::nullopt},
        {"the scale turned over", centre, 1, View(300, 200, -50), std::nullopt},
        {"an origin at the 32-bit limit, enlarged beyond the doubles", View(-2147483647 - 1, 0, 1E-300), 1,
         View(300, 200, 1E10), std::nullopt},
    };
    // Each case is traced by its name, so a failing check names the case it came from.
    for (const TPlacementCase& placement : cases) {
        SCOPED_TRACE(placement.name);
        const std::optional<TPreviewPlacement> placed = PlacePreview(
            placement.shown, QSizeF(600, 400), placement.density, placement.wanted, QSizeF(600, 400));
        // Whether a placement exists is asserted before its rectangles are compared, because with
        // no value there is nothing to dereference.
        ASSERT_EQ(placed.has_value(), placement.expected.has_value());
        if (!placed) continue;
        // Source and target are checked alike to within 1E-9, since the million-fold zoom gives
        // fractional rectangles such as a width of 600E-6.
        for (const auto& [rect, expected] : {std::pair{placed->source, placement.expected->source},
                                             {placed->target, placement.expected->target}}) {
            EXPECT_NEAR(rect.left(), expected.left(), 1E-9);
            EXPECT_NEAR(rect.top(), expected.top(), 1E-9);
            EXPECT_NEAR(rect.width(), expected.width(), 1E-9);
            EXPECT_NEAR(rect.height(), expected.height(), 1E-9);
        }
    }
}
