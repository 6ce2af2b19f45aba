#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mathObjects.h"
#include "rasterLine.h"
#include "virtualRenderer.h"

namespace {

/// A raster with its own pixels, all 0 at first.
struct TOwnedRaster {
    TOwnedRaster(int64_t width, int64_t height)
        : pixels(static_cast<std::size_t>(width * height)), raster{pixels.data(), width, width, height} {}
    std::vector<uint32_t> pixels;
    TRaster raster;
};

} // namespace

// Every upright line and every line one column wide (a curve's pieces and marks), from every start
// in and beside a small raster: the quick runs give the pixels of the general rule.
TEST(RasterLine, ShortLinesHaveThePixelsOfTheGeneralRule) {
    for (int64_t x0 = -2; x0 < 10; ++x0)
        for (int64_t y0 = -2; y0 < 10; ++y0)
            for (int64_t dx = -1; dx <= 2; ++dx)
                for (int64_t dy = -13; dy <= 13; ++dy) {
                    TOwnedRaster quick(8, 8), general(8, 8);
                    DrawRasterLine(quick.raster, x0, y0, x0 + dx, y0 + dy, 7);
                    DrawGeneralRasterLine(general.raster, x0, y0, x0 + dx, y0 + dy, 7);
                    ASSERT_EQ(quick.pixels, general.pixels)
                        << "(" << x0 << ", " << y0 << ") + (" << dx << ", " << dy << ")";
                }
}

// A renderer with a raster pen draws every curve, mark and clipped piece as its callbacks bound to a
// pen on the same raster (drawing with the general rule) do, and leaves the callbacks' pen where
// they would have left it.
TEST(RasterPen, DrawsCurvesAsTheCallbacksDo) {
    struct TCase {
        std::string formula;
        double start, end, step;
        bool skipJumps;
        TPixelRect clip;
        int64_t originX, originY; ///< of the raster's viewport
    };
    const std::vector<TCase> cases = {
        {"sin(a x)/a", -50, 50, 0.7, false, {0, 0, 300, 200}, 0, 0},
        {"a tan(x)", -3, 3, 1.5, true, {0, 0, 300, 200}, 0, 0},
        {"a x^2 - 3", -4, 4, 0.5, false, {-20, -30, 340, 230}, 0, 0},
        {"(x - a)^3 + a", -2, 2, 0.25, false, {0, 0, 300, 200}, 40, -25},
        {"a/x + sin(5x)", -1, 1, 0.5, true, {10, 5, 290, 190}, -7, 12},
    };
    for (const TCase& c : cases) {
        std::vector<uint32_t> pictures[2];
        TPixelPoint pens[2];
        for (int withRaster = 0; withRaster < 2; ++withRaster) {
            TKorvex engine;
            TTerm* formula = engine.MakeFormula("x", engine.Parse(c.formula, 0));
            tvariable* a = engine.FindVariable("a");
            a->sweepStart = c.start;
            a->sweepEnd = c.end;
            a->sweepStep = c.step;
            TOwnedRaster target(300, 200);
            TRasterPen pen(target.raster, c.originX, c.originY);
            TPixelPoint& callbackPen = pens[withRaster];
            uint32_t callbackPixel = RasterPixel(0);
            TVirtualRenderer renderer;
            renderer.engine = &engine;
            renderer.clipRect = c.clip;
            renderer.originX = 150;
            renderer.originY = 100;
            renderer.scaleY = -20;
            renderer.skipJumps = c.skipJumps;
            renderer.samplingThreads = 2;
            renderer.moveTo = [&](int32_t x, int32_t y) { callbackPen = {x, y}; };
            renderer.lineTo = [&](int32_t x, int32_t y) {
                ASSERT_FALSE(withRaster) << "a line through the callbacks";
                DrawGeneralRasterLine(target.raster, callbackPen.x + c.originX, callbackPen.y + c.originY,
                                      x + c.originX, y + c.originY, callbackPixel);
                callbackPen = {x, y};
            };
            renderer.setColor = [&](int32_t color) { callbackPixel = RasterPixel(color); };
            if (withRaster) renderer.rasterPen = &pen;
            renderer.DrawFormula(formula, 0x123456);
            pictures[withRaster] = target.pixels;
        }
        EXPECT_EQ(pictures[0], pictures[1]) << c.formula;
        EXPECT_EQ(pens[0].x, pens[1].x) << c.formula;
        EXPECT_EQ(pens[0].y, pens[1].y) << c.formula;
    }
}
