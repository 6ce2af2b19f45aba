// Zooming to a marked box: the box's edges go to the window's edges, each axis with its own scale,
// within the view's limits.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "boxZoom.h"
#include "viewLimits.h"

namespace {

/// The pixel where a pixel of the old view lies in the new one.
long double Moved(long double pixel, int32_t origin, double scale, int32_t newOrigin, double newScale) {
    // Inverts the old view to a world coordinate, (pixel − origin) / scale, then applies the new
    // view. This is worked in long double so that rounding stays well inside the one-pixel
    // tolerance below.
    return newOrigin + (pixel - origin) / scale * newScale;
}

} // namespace

TEST(BoxZoom, TheBoxFillsTheWindowForRandomViewsAndBoxes) {
    // A fixed seed makes all 5000 random views and boxes the same on every run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> pixel(-50, 700);
    for (int round = 0; round < 5000; ++round) {
        TRendererSettings view;
        view.originX = std::uniform_int_distribution(-100000, 100000)(random);
        view.originY = std::uniform_int_distribution(-100000, 100000)(random);
        view.scaleX = std::pow(10.0, std::uniform_real_distribution(-6.0, 6.0)(random));
        view.scaleY = -std::pow(10.0, std::uniform_real_distribution(-6.0, 6.0)(random));
        const int32_t width = std::uniform_int_distribution(50, 1000)(random);
        const int32_t height = std::uniform_int_distribution(50, 1000)(random);
        const TMarkedBox box{pixel(random), pixel(random), pixel(random), pixel(random)};
        const std::optional<TRendererSettings> zoomed = BoxZoom(view, box, width, height);
        // A box narrower or shorter than kSmallestBox gives no view, whichever way its corners are
        // ordered.
        if (std::abs(box.x1 - box.x0) < kSmallestBox || std::abs(box.y1 - box.y0) < kSmallestBox) {
            EXPECT_FALSE(zoomed) << "round " << round;
            continue;
        }
        ASSERT_TRUE(zoomed) << "round " << round;
        EXPECT_GT(zoomed->scaleX, 0);
        EXPECT_LT(zoomed->scaleY, 0) << "world y still grows upwards";
        // min and max accept corners given in any order. Because scaleY is negative, the smaller
        // row is the box's top and must reach row 0.
        const long double left =
            Moved(std::min(box.x0, box.x1), view.originX, view.scaleX, zoomed->originX, zoomed->scaleX);
        const long double right =
            Moved(std::max(box.x0, box.x1), view.originX, view.scaleX, zoomed->originX, zoomed->scaleX);
        const long double top =
            Moved(std::min(box.y0, box.y1), view.originY, view.scaleY, zoomed->originY, zoomed->scaleY);
        const long double bottom =
            Moved(std::max(box.y0, box.y1), view.originY, view.scaleY, zoomed->originY, zoomed->scaleY);
        EXPECT_NEAR(left, 0, 1) << "round " << round;
        EXPECT_NEAR(right, width, 1) << "round " << round;
        EXPECT_NEAR(top, 0, 1) << "round " << round;
        EXPECT_NEAR(bottom, height, 1) << "round " << round;
    }
}

TEST(BoxZoom, StaysWithinTheViewsLimits) {
    TRendererSettings view;
    view.originX = 300;
    view.originY = 200;
    // A 5-pixel box at scale 1E99 asks for a scale beyond kLargestScale, and the result is clamped
    // to exactly that value, on both axes with opposite signs.
    view.scaleX = 1E99;
    view.scaleY = -1E99;
    const std::optional<TRendererSettings> deeper = BoxZoom(view, {100, 100, 105, 105}, 600, 400);
    ASSERT_TRUE(deeper);
    EXPECT_EQ(deeper->scaleX, kLargestScale);
    EXPECT_EQ(deeper->scaleY, -kLargestScale);

    view.scaleX = 1;
    // A box 90 million pixels to the left must still produce origins that OriginWithinLimits
    // accepts.
    const std::optional<TRendererSettings> far = BoxZoom(view, {-90'000'000, 0, -89'999'990, 10}, 600, 400);
    ASSERT_TRUE(far);
    EXPECT_TRUE(OriginWithinLimits(far->originX));
    EXPECT_TRUE(OriginWithinLimits(far->originY));
}

TEST(BoxZoom, AWindowWithoutAreaHasNoView) {
    // A zero width or height gives no view, even for the default settings.
    EXPECT_FALSE(BoxZoom({}, {0, 0, 100, 100}, 0, 400));
    EXPECT_FALSE(BoxZoom({}, {0, 0, 100, 100}, 600, 0));
}
