// A picture drawn on a thread of its own, as the plot window draws it, stopped between curves by the
// thread that owns the formulas before it frees them.

#include <atomic>
#include <thread>

#include "plotFixture.h"

namespace {

class Stopping : public PlotFixture {
  protected:
    /// Freeing a formula record leaves its body and its derivative to whoever refers to them.
    void FreeFormula(TTerm* formula) {
        engine.FreeTerm(formula->derivative->body);
        engine.FreeTerm(formula->derivative);
        engine.FreeTerm(formula->body);
        engine.FreeTerm(formula);
    }
};

TEST_F(Stopping, CurveCountIsTheNumberOfCurvesDrawn) {
    struct TRow {
        const char* name;
        const char* formula;
        double start, end, step;
        int curves;
    };
    const TRow rows[] = {
        {"no parameter", "x^2", 0, 0, 1, 1},
        {"a single value", "a x", 3, 3, 1, 1},
        {"eleven values", "a x", -5, 5, 1, 11},
        {"a step beyond the range", "a x", 0, 1, 2, 1},
        {"the limit of a family", "a x", -2500, 2500, 0.5, 5001},
    };
    for (const TRow& row : rows) {
        TTerm* formula = Formula(row.formula);
        if (engine.FindVariable("a")) Sweep("a", row.start, row.end, row.step);
        int drawn = 0;
        renderer.beforeCurve = [&] { ++drawn; };
        renderer.DrawFormula(formula, 0xFF);
        EXPECT_EQ(drawn, row.curves) << row.name;
        EXPECT_EQ(TVirtualRenderer::CurveCount(formula), row.curves) << row.name;
        EXPECT_EQ(TVirtualRenderer::CurveCount(formula->body), 1) << row.name << ", a plain term";
        FreeFormula(formula);
    }
}

// The owner stops the picture, waits for its thread, and frees the formula while samplers may still
// have been running: nothing reads the formula after the wait (ThreadSanitizer and AddressSanitizer
// check that in their builds).
TEST_F(Stopping, StoppedPictureLetsItsOwnerFreeTheFormula) {
    for (unsigned threads : {1U, 2U, 4U}) {
        TTerm* formula = Formula("sin(a x)/a+a^3 sin(x)");
        Sweep("a", -2500, 2500, 1);
        std::atomic<bool> stop = false;
        std::atomic<int> curves = 0;
        TVirtualRenderer picture = renderer;
        picture.moveTo = [](int32_t, int32_t) {};
        picture.lineTo = [](int32_t, int32_t) {};
        picture.setColor = [](int32_t) {};
        picture.samplingThreads = threads;
        picture.beforeCurve = [&] {
            if (stop) throw TDrawingStopped();
            ++curves;
        };
        bool stopped = false;
        std::thread drawing([&] {
            try {
                picture.DrawFormula(formula, 0xFF);
            } catch (const TDrawingStopped&) {
                stopped = true;
            }
        });
        while (curves < 20)
            std::this_thread::yield();
        stop = true;
        drawing.join();
        FreeFormula(formula);
        EXPECT_TRUE(stopped) << threads << " threads";
        EXPECT_LT(curves, 5001) << threads << " threads";
    }
}

} // namespace
