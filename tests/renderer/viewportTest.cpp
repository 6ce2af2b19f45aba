/*
 * Checks the renderer's mapping between world and pixel coordinates. This covers its defaults,
 * saving and restoring the settings block by one assignment, WorldToPixel's round-half-to-even and
 * its range errors, TryRoundToPixel against std::nearbyint, PixelToWorld, CenterOn and ZoomAt.
 * Failures are compared by the message that ErrorOf extracts, and tests that expect an error also
 * check that no field was half updated.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "errorOf.h"
#include "korvexError.h"
#include "pixelArithmetic.h"
#include "virtualRenderer.h"

namespace {

// The message carried by every range error these tests expect.
const std::string kRangeError = "Fehler bei Bereichsprüfung";

// The window's usual state: a 600 x 400 client area with the origin in its middle.
TVirtualRenderer WindowRenderer() {
    // With the default scales of 50 and -50, one world unit is 50 pixels and the world origin sits
    // at pixel (300, 200).
    TVirtualRenderer renderer;
    renderer.clipRect = {0, 0, 600, 400};
    renderer.originX = 300;
    renderer.originY = 200;
    return renderer;
}

TEST(ViewportTest, NewRendererHasTheDefaults) {
    const TVirtualRenderer renderer;
    EXPECT_EQ(renderer.currentColor, 0);
    EXPECT_TRUE(renderer.showLabels);
    EXPECT_FALSE(renderer.showGrid);
    EXPECT_FALSE(renderer.showFrame);
    EXPECT_TRUE(renderer.showExtrema);
    EXPECT_EQ(renderer.tickLength, 10);
    EXPECT_EQ(renderer.gridX, 50);
    EXPECT_EQ(renderer.gridY, 50);
    EXPECT_EQ(renderer.originX, 0);
    EXPECT_EQ(renderer.originY, 0);
    EXPECT_EQ(renderer.clipRect.left, 0);
    EXPECT_EQ(renderer.clipRect.top, 0);
    EXPECT_EQ(renderer.clipRect.right, 0);
    EXPECT_EQ(renderer.clipRect.bottom, 0);
    EXPECT_EQ(renderer.scaleX, 50.0);
    // The negative scale makes a larger world y give a smaller pixel row.
    EXPECT_EQ(renderer.scaleY, -50.0);
    EXPECT_EQ(renderer.gridColor, 0x808080);
    EXPECT_EQ(renderer.axisColor, 0);
    EXPECT_EQ(renderer.frameColor, 0);
    EXPECT_EQ(renderer.extremaColor, 0x00FF00);
    EXPECT_FALSE(renderer.moveTo);
    EXPECT_FALSE(renderer.lineTo);
    EXPECT_FALSE(renderer.textOut);
    EXPECT_FALSE(renderer.textWidth);
    EXPECT_FALSE(renderer.textHeight);
    EXPECT_FALSE(renderer.setColor);
    EXPECT_EQ(renderer.engine, nullptr);
}

TEST(ViewportTest, SettingsBlockIsSavedAndRestoredByOneAssignment) {
    TVirtualRenderer renderer = WindowRenderer();
    const TRendererSettings saved = renderer.settings();
    renderer.scaleX = 7;
    renderer.gridY = 3;
    renderer.clipRect.right = 1250;
    renderer.showFrame = true;
    renderer.extremaColor = 0x123456;
    renderer.currentColor = 0xFF;
    // settings() returns an assignable reference, so one assignment puts back every field it
    // covers.
    renderer.settings() = saved;
    EXPECT_EQ(renderer.scaleX, 50.0);
    EXPECT_EQ(renderer.gridY, 50);
    EXPECT_EQ(renderer.clipRect.right, 600);
    EXPECT_FALSE(renderer.showFrame);
    EXPECT_EQ(renderer.extremaColor, 0x00FF00);
    EXPECT_EQ(renderer.currentColor, 0xFF) << "currentColor is not part of the settings block";
}

struct TWorldToPixelCase {
    const char* name;
    double scale;
    int32_t origin;
    double world;
    int32_t pixel;
};

std::ostream& operator<<(std::ostream& out, const TWorldToPixelCase& row) {
    return out << row.name;
}

class WorldToPixelTest : public ::testing::TestWithParam<TWorldToPixelCase> {};

// Both coordinates go through the same rounding, so every row is checked along x and along y.
TEST_P(WorldToPixelTest, RoundsHalvesToEven) {
    const TWorldToPixelCase& row = GetParam();
    TVirtualRenderer renderer;
    renderer.scaleX = row.scale;
    renderer.scaleY = row.scale;
    renderer.originX = row.origin;
    renderer.originY = row.origin;
    const TPixelPoint p = renderer.WorldToPixel(row.world, row.world);
    EXPECT_EQ(p.x, row.pixel);
    EXPECT_EQ(p.y, row.pixel);
}

// Worked rows: 1 * 50 + 300 = 350, and 1 * -50 + 200 = 150. Halves go to the even neighbour, and
// -2147483648.5 rounds to the even INT32_MIN. For the last row, 5 * 0.5 - 3 = -0.5 rounds to 0,
// whereas rounding 2.5 first would give 2 - 3 = -1.
INSTANTIATE_TEST_SUITE_P(Cases, WorldToPixelTest,
                         ::testing::Values(TWorldToPixelCase{"DefaultScale", 50, 300, 1, 350},
                                           TWorldToPixelCase{"NegativeScale", -50, 200, 1, 150},
                                           TWorldToPixelCase{"HalfDownToEven", 1, 0, 2.5, 2},
                                           TWorldToPixelCase{"HalfUpToEven", 1, 0, 3.5, 4},
                                           TWorldToPixelCase{"NegativeHalfToEven", 1, 0, -2.5, -2},
                                           TWorldToPixelCase{"BelowHalf", 1, 0, 2.4999, 2},
                                           TWorldToPixelCase{"LargestPixel", 1, 0, 2147483647.4, INT32_MAX},
                                           TWorldToPixelCase{"SmallestPixelFromHalf", 1, 0, -2147483648.5,
                                                             INT32_MIN},
                                           TWorldToPixelCase{"OriginAddedBeforeRounding", 0.5, -3, 5, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ViewportTest, WorldToPixelOutsideThe32BitRangeIsARangeError) {
    TVirtualRenderer renderer;
    renderer.scaleX = 1;
    renderer.scaleY = 1;
    // 2147483647.5 rounds to the even 2147483648, one past INT32_MAX. In the last case, 1e300 *
    // 1e300 is infinite.
    EXPECT_EQ(ErrorOf([&] { renderer.WorldToPixel(2147483647.5, 0); }), kRangeError) << "rounds to 2^31";
    EXPECT_EQ(ErrorOf([&] { renderer.WorldToPixel(0, -2147483649.0); }), kRangeError);
    EXPECT_EQ(ErrorOf([&] { renderer.WorldToPixel(1e308, 0); }), kRangeError);
    renderer.scaleX = 1e300;
    EXPECT_EQ(ErrorOf([&] { renderer.WorldToPixel(1e300, 0); }), kRangeError) << "the product overflows";
}

// Rounding to pixels does without a library call; it must round as nearbyint does, and fail exactly
// where nearbyint's result leaves the 32-bit range.
TEST(ViewportTest, RoundingToPixelsAgreesWithNearbyint) {
    // The values cover signed zeros, the largest double below one half, halves of both signs,
    // values just inside and outside both ends of the 32-bit range, magnitudes from 2^51 upward
    // where halves stop being representable, infinities and NaN.
    const double values[] = {0.0,
                             -0.0,
                             0.49999999999999994, // the largest double below one half
                             -0.49999999999999994,
                             0.5,
                             -0.5,
                             1.5,
                             -1.5,
                             4.9406564584124654e-324,
                             -2147483647.5,
                             -2147483648.5,
                             -2147483648.5000005,
                             2147483647.4999998,
                             2147483647.5,
                             2251799813685247.5, // 2^51 - 0.5
                             2251799813685248.0, // 2^51
                             -4503599627370495.5,
                             9007199254740993.0,
                             1e300,
                             -1e300,
                             HUGE_VAL,
                             -HUGE_VAL,
                             std::nan("")};
    for (const double value : values) {
        const double expected = std::nearbyint(value);
        // NaN fails both comparisons and the infinities fail one, so all three are expected to be
        // rejected.
        const bool fits = expected >= INT32_MIN && expected <= INT32_MAX;
        // 12345 is a sentinel, so a result that should have been written but was not shows up in
        // the check below.
        int32_t pixel = 12345;
        EXPECT_EQ(TryRoundToPixel(value, pixel), fits) << value;
        if (fits) {
            EXPECT_EQ(pixel, static_cast<int32_t>(expected)) << value;
        }
    }
}

TEST(ViewportTest, PixelToWorldDividesByTheScales) {
    const TVirtualRenderer renderer = WindowRenderer();
    // (0 - 300) / 50 = -6 and (0 - 200) / -50 = 4.
    const TWorldPoint w = renderer.PixelToWorld(0, 0);
    EXPECT_EQ(w.x, -6.0);
    EXPECT_EQ(w.y, 4.0);
    // (325 - 300) / 50 = 0.5 and (225 - 200) / -50 = -0.5.
    const TWorldPoint p = renderer.PointToWorld({325, 225});
    EXPECT_EQ(p.x, 0.5);
    EXPECT_EQ(p.y, -0.5);
}

TEST(ViewportTest, PixelToWorldReportsOverflowAndZeroScale) {
    TVirtualRenderer renderer;
    renderer.originX = INT32_MIN;
    // 1 - INT32_MIN does not fit in 32 bits, so the subtraction is rejected before any division.
    EXPECT_EQ(ErrorOf([&] { renderer.PixelToWorld(1, 0); }), kRangeError) << "1 - originX overflows";
    renderer.originX = 0;
    renderer.scaleX = 0;
    // With scale 0, a nonzero offset is a division by zero and a zero offset is 0/0, an invalid
    // operation. Each raises its own floating-point error.
    EXPECT_EQ(ErrorOf([&] { renderer.PixelToWorld(5, 0); }), "Gleitkommadivision durch Null");
    EXPECT_EQ(ErrorOf([&] { renderer.PixelToWorld(0, 0); }), "Ungültige Gleitkommaoperation");
    renderer.scaleX = 1e-310;
    // 5 / 1e-310 is about 5e310, past the largest double.
    EXPECT_EQ(ErrorOf([&] { renderer.PixelToWorld(5, 0); }), "Gleitkommaüberlauf");
}

TEST(ViewportTest, CenterOnPutsThePointOnTheIntegerCentre) {
    TVirtualRenderer renderer;
    // A 601 by 401 clip has its integer centre at (300, 200), with the halves of the odd sizes
    // dropped.
    renderer.clipRect = {0, 0, 601, 401};
    renderer.CenterOn(1.3, -2.7);
    const TPixelPoint p = renderer.WorldToPixel(1.3, -2.7);
    EXPECT_EQ(p.x, 300);
    EXPECT_EQ(p.y, 200);
}

TEST(ViewportTest, CenterOnOverflowIsARangeErrorAndKeepsTheOrigin) {
    TVirtualRenderer renderer;
    renderer.clipRect = {INT32_MAX, 0, INT32_MAX, 400};
    renderer.originX = 7;
    renderer.originY = 9;
    EXPECT_EQ(ErrorOf([&] { renderer.CenterOn(0, 0); }), kRangeError) << "right + left overflows";
    renderer.clipRect = {0, 0, 600, 400};
    renderer.originY = INT32_MAX - 10;
    EXPECT_EQ(ErrorOf([&] { renderer.CenterOn(0, -1); }), kRangeError) << "the new originY overflows";
    // Both failed calls leave the origins as they were. originX still holds 7 from before the
    // first failure.
    EXPECT_EQ(renderer.originX, 7);
    EXPECT_EQ(renderer.originY, INT32_MAX - 10);
}

struct TZoomCase {
    const char* name;
    double x, y, factor;
    double scaleX, scaleY;
    int32_t originX, originY;
};

std::ostream& operator<<(std::ostream& out, const TZoomCase& row) {
    return out << row.name;
}

class ZoomAtTest : public ::testing::TestWithParam<TZoomCase> {};

// Worked rows: the scale is multiplied by the factor, then the origin becomes centre - scale *
// point. For OutAtOne, 300 - 25 * 1 = 275. For InAtPoint, 300 - 100 * (-2) = 500 and 200 - (-100)
// * 1 = 300.
TEST_P(ZoomAtTest, ScalesThenCentres) {
    const TZoomCase& row = GetParam();
    TVirtualRenderer renderer = WindowRenderer();
    renderer.ZoomAtPoint({row.x, row.y}, row.factor);
    EXPECT_EQ(renderer.scaleX, row.scaleX);
    EXPECT_EQ(renderer.scaleY, row.scaleY);
    EXPECT_EQ(renderer.originX, row.originX);
    EXPECT_EQ(renderer.originY, row.originY);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoomAtTest,
                         ::testing::Values(TZoomCase{"InAtOrigin", 0, 0, 2, 100, -100, 300, 200},
                                           TZoomCase{"OutAtOne", 1, 0, 0.5, 25, -25, 275, 200},
                                           TZoomCase{"InAtPoint", -2, 1, 2, 100, -100, 500, 300}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ViewportTest, ZoomAtOverflowingScaleIsAnOverflowAndKeepsTheScales) {
    TVirtualRenderer renderer = WindowRenderer();
    renderer.scaleX = 1e300;
    // 1e300 * 1e10 overflows. Neither scale changes, so scaleY is not updated before the failing
    // product is found.
    EXPECT_EQ(ErrorOf([&] { renderer.ZoomAt(0, 0, 1e10); }), "Gleitkommaüberlauf");
    EXPECT_EQ(renderer.scaleX, 1e300);
    EXPECT_EQ(renderer.scaleY, -50.0);
}

} // namespace
