// A picture drawn on a thread of its own, as the plot window draws it, stopped between curves by the
// thread that owns the formulas before it frees them.

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

#include "columnEvaluator.h"
#include "plotFixture.h"
#include "stopGranularity.h"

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

// A sum of sines of about 300 terms, in brackets of ten so that it stays far from the nesting limit,
// small enough to stay in the picture.
std::string LongSum() {
    std::string text = "(1";
    for (int term = 1; term < 300; ++term)
        text += (term % 10 == 0 ? ")+(sin(x+" : "+sin(x+") + std::to_string(term) + ")/300";
    return text + ")";
}

// A picture of each kind, stopped by a request made from a drawing call in the middle of a curve:
// the picture ends with TDrawingStopped within the slice of columns it is drawing, not at the end of
// the curve or of the picture. A curve of a long formula is evaluated in narrower slices.
TEST_F(Stopping, RequestEndsThePictureWithinASliceOfColumns) {
    struct TRow {
        const char* name;
        std::string formula; ///< swept over a = 1 to 3 by 0.5 when it has a
        unsigned threads;
        bool skipJumps;
        bool locus;
    };
    const TRow rows[] = {
        {"a single curve", "sin(x)", 1, false, false},
        {"a single curve of a long formula", LongSum(), 1, false, false},
        {"a single curve without jumps", "tan(x)", 1, true, false},
        {"a family on one thread", "sin(a x)", 1, false, true},
        {"a family on two threads", "sin(a x)", 2, false, true},
        {"a family on three threads", "sin(a x)", 3, false, true},
        {"a family without jumps", "tan(a x)", 3, true, true},
    };
    for (const TRow& row : rows) {
        TTerm* formula = Formula(row.formula);
        if (engine.FindVariable("a")) Sweep("a", 1, 3, 0.5);
        TStopSignal stop;
        TVirtualRenderer picture = renderer;
        picture.clipRect = {0, 0, 4000, 400};
        picture.samplingThreads = row.threads;
        picture.skipJumps = row.skipJumps;
        picture.showExtremaLocus = row.locus;
        picture.stop = &stop;
        int lines = 0;
        int linesAfterRequest = 0;
        picture.moveTo = [](int32_t, int32_t) {};
        picture.lineTo = [&](int32_t, int32_t) {
            if (stop.Requested()) ++linesAfterRequest;
            if (++lines == 1000) stop.Request();
        };
        EXPECT_THROW(picture.DrawFormula(formula, 0xFF), TDrawingStopped) << row.name;
        // A family is sampled apart from its drawing, which looks at the stop every slice.
        const std::size_t slice = TVirtualRenderer::CurveCount(formula) == 1
                                      ? ColumnsPerStopCheck(formula->body)
                                      : TColumnEvaluator::kSliceWidth;
        EXPECT_LE(linesAfterRequest, static_cast<int>(slice)) << row.name;
        if (row.formula.size() > 1000) {
            EXPECT_LT(slice, TColumnEvaluator::kSliceWidth / 4) << row.name;
        }
        FreeFormula(formula);
    }
}

// A stop requested as the last curve of a family is finished ends the picture before its locus of
// extrema, which comes after the curves and is the longest part of such a picture.
TEST_F(Stopping, RequestAfterTheLastCurveEndsThePictureBeforeTheLocus) {
    for (unsigned threads : {1U, 2U, 3U}) {
        TTerm* formula = Formula("sin(a x)");
        Sweep("a", 1, 2, 0.01);
        TVirtualRenderer picture = renderer;
        picture.samplingThreads = threads;
        picture.showExtrema = false;
        int curveLines = 0;
        picture.lineTo = [&](int32_t, int32_t) { ++curveLines; };
        picture.DrawFormula(formula, 0xFF);

        TStopSignal stop;
        picture.stop = &stop;
        picture.showExtremaLocus = true;
        int lines = 0;
        int linesAfterRequest = 0;
        picture.lineTo = [&](int32_t, int32_t) {
            if (stop.Requested()) ++linesAfterRequest;
            if (++lines == curveLines) stop.Request();
        };
        EXPECT_THROW(picture.DrawFormula(formula, 0xFF), TDrawingStopped) << threads << " threads";
        EXPECT_EQ(linesAfterRequest, 0) << threads << " threads";
        FreeFormula(formula);
    }
}

} // namespace
