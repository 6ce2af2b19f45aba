/*
 * Checks TraceCurve, which evaluates a term column by column and draws it through moveTo and
 * lineTo: clipping at the edge the curve crosses, gaps where evaluation fails, marked extrema,
 * columns skipped when the arithmetic fails, and the value the argument keeps afterwards. The
 * fixture's view behaves as origin (300, 200) at 50 pixels per unit, so column c is x = (c − 300)
 * / 50 and value v is row 200 − 50v. Columns run from 1 to 600; a constant without an argument is
 * drawn from 0 to 600.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "korvexError.h"
#include "mathObjects.h"
#include "plotFixture.h"
#include "recorder.h"
#include "virtualRenderer.h"

namespace {

class TraceCurveTest : public PlotFixture {
  protected:
    // Traces formula as a function of x and returns the calls.
    const std::vector<TCall>& Trace(const std::string& formula) {
        // The returned reference is recorder.calls itself, so it is emptied only when a test
        // clears it.
        const OwnedTerm term = ParseTerm(engine, formula);
        renderer.TraceCurve(term.get(), engine.FindVariable("x"));
        return recorder.calls;
    }
};

// Where part appears in calls as one unbroken run, or calls.end().
std::vector<TCall>::const_iterator FindRun(const std::vector<TCall>& calls, const std::vector<TCall>& part) {
    // std::search requires part to appear as consecutive calls, in order.
    return std::search(calls.begin(), calls.end(), part.begin(), part.end());
}

struct TClipCase {
    const char* name;
    int32_t originY;
    double scaleY;
    std::vector<TCall> calls;
};

std::ostream& operator<<(std::ostream& out, const TClipCase& row) {
    return out << row.name;
}

class ClippingTest : public TraceCurveTest, public ::testing::WithParamInterface<TClipCase> {};

// x^2 over the columns x = -5 ... 6 of a 12 x 10 area: it enters and leaves through the same edge.
TEST_P(ClippingTest, CurveIsDrawnToTheEdgeItCrosses) {
    const TClipCase& row = GetParam();
    renderer.clipRect = {0, 0, 12, 10};
    renderer.originX = 6;
    renderer.originY = row.originY;
    renderer.scaleX = 1;
    renderer.scaleY = row.scaleY;
    renderer.showExtrema = false;
    EXPECT_EQ(Trace("x^2"), row.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClippingTest,
    ::testing::Values(TClipCase{"Top",
                                10,
                                -1,
                                {Move(2, 0), Line(3, 1), Line(4, 6), Line(5, 9), Line(6, 10), Line(7, 9),
                                 Line(8, 6), Line(9, 1), Line(10, 0)}},
                      TClipCase{"Bottom",
                                0,
                                1,
                                {Move(2, 10), Line(3, 9), Line(4, 4), Line(5, 1), Line(6, 0), Line(7, 1),
                                 Line(8, 4), Line(9, 9), Line(10, 10)}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(TraceCurveTest, PoleDrawsNothingBetweenTheEdges) {
    renderer.showExtrema = false;
    const std::vector<TCall>& calls = Trace("1/x");
    // Column 287 is x = -0.26, where 1/x ≈ -3.85 gives row ≈ 392. The curve runs to the bottom
    // edge at column 288, and the next stroke starts at the top edge in column 312, with nothing
    // drawn between.
    EXPECT_NE(FindRun(calls, {Line(287, 392), Line(288, 400), Move(312, 0), Line(313, 8)}), calls.end());
}

TEST_F(TraceCurveTest, FailingColumnsBeforeTheCurveDrawNothing) {
    const std::vector<TCall>& calls = Trace("ln(x)");
    ASSERT_FALSE(calls.empty());
    // Column 301 is x = 0.02, and ln(0.02) ≈ -3.91 gives row ≈ 395.6, rounded to 396. Columns 301
    // … 600 give 300 calls.
    EXPECT_EQ(calls.front(), Move(301, 396)) << "columns up to x = 0 fail";
    EXPECT_EQ(calls.size(), 300u);
    EXPECT_TRUE(recorder.Only(TCallKind::SetColor).empty()) << "no mark before three samples exist";
}

// ln|x| fails at x = 0 only. The history moves on in that column and keeps its last sample, so the
// samples on either side of it (equal by symmetry) meet as a flat stretch: no mark.
TEST_F(TraceCurveTest, FailingColumnDoesNotBreakTheLine) {
    const std::vector<TCall>& calls = Trace("ln(abs(x))");
    // Column 300 fails, and a Line still joins column 299 to column 301: 600 columns minus the
    // failed one leave one Move and 598 Lines.
    EXPECT_NE(FindRun(calls, {Line(299, 396), Line(301, 396)}), calls.end());
    EXPECT_EQ(calls.size(), 599u);
    EXPECT_TRUE(recorder.Only(TCallKind::SetColor).empty());
}

TEST_F(TraceCurveTest, ExtremumIsMarkedFromTheAxisToThePreviousPoint) {
    renderer.currentColor = 0x123456;
    const std::vector<TCall>& calls = Trace("x^2+1");
    // The minimum of x² + 1 at column 300 is row 150. After the point is drawn, a green stroke
    // runs from the axis row 200 up to it, then currentColor is set again and the curve goes on.
    EXPECT_NE(FindRun(calls, {Line(300, 150), Color(0x00FF00), Move(300, 200), Line(300, 150),
                              Color(0x123456), Line(301, 150)}),
              calls.end());
    EXPECT_EQ(recorder.Only(TCallKind::SetColor).size(), 2u);
}

TEST_F(TraceCurveTest, NoMarksOnAFlatCurveOrWhenSwitchedOff) {
    ParseTerm(engine, "x");
    // A constant curve never changes direction, so no extremum is marked.
    Trace("1");
    EXPECT_TRUE(recorder.Only(TCallKind::SetColor).empty());
    recorder.calls.clear();
    renderer.showExtrema = false;
    // With marks off and no setColor, the minimum's column is drawn as a plain run of lines.
    renderer.setColor = nullptr;
    const std::vector<TCall>& calls = Trace("x^2+1");
    EXPECT_NE(FindRun(calls, {Line(300, 150), Line(301, 150)}), calls.end());
}

struct TFailingArithmeticCase {
    const char* name;
    std::function<void(TVirtualRenderer&)> setUp;
};

std::ostream& operator<<(std::ostream& out, const TFailingArithmeticCase& row) {
    return out << row.name;
}

class FailingArithmeticTest : public TraceCurveTest,
                              public ::testing::WithParamInterface<TFailingArithmeticCase> {};

TEST_P(FailingArithmeticTest, SkipsEveryColumnWithoutError) {
    // Each case makes every column's pixel arithmetic fail: a zero scale, a 32-bit distance
    // overflow, a row that overflows the double, or a row beyond 32 bits. Columns are skipped
    // silently, with neither calls nor an exception.
    GetParam().setUp(renderer);
    EXPECT_NO_THROW(Trace("x"));
    EXPECT_TRUE(recorder.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingArithmeticTest,
    ::testing::Values(TFailingArithmeticCase{"ZeroScaleX", [](TVirtualRenderer& r) { r.scaleX = 0; }},
                      TFailingArithmeticCase{"ColumnDistanceOverflows",
                                             [](TVirtualRenderer& r) { r.originX = INT32_MIN; }},
                      TFailingArithmeticCase{"RowOverflowsTheDouble",
                                             [](TVirtualRenderer& r) {
                                                 r.originX = -100;
                                                 r.scaleY = 1e308;
                                             }},
                      TFailingArithmeticCase{"RowBeyond32Bit",
                                             [](TVirtualRenderer& r) {
                                                 r.originX = -100;
                                                 r.scaleY = -1e12;
                                             }}),
    [](const auto& row) { return std::string(row.param.name); });

// Columns 300 and beyond lie more than 2^31 - 1 pixels from the origin; a wrapped distance would
// put them on the screen.
TEST_F(TraceCurveTest, ColumnsTooFarFromTheOriginAreSkipped) {
    // Column c lies c − INT32_MIN − 300 pixels from the origin, which fits 32 bits only for c ≤
    // 299, so columns 1 … 299 give 299 calls.
    renderer.originX = INT32_MIN + 300;
    renderer.scaleX = 1e9;
    const std::vector<TCall>& calls = Trace("x");
    ASSERT_EQ(calls.size(), 299u);
    EXPECT_EQ(calls.back().x, 299);
}

// The first moveTo records the call and then raises. Only column 1 is lost, and since it left no
// previous point, column 2 starts again with a Move.
TEST_F(TraceCurveTest, CallbackErrorEndsOnlyItsColumn) {
    bool failed = false;
    renderer.moveTo = [&](int32_t x, int32_t y) {
        recorder.calls.push_back(Move(x, y));
        if (!failed) {
            failed = true;
            RaiseRangeError();
        }
    };
    // A zero y scale puts every row on the origin row 200.
    renderer.scaleY = 0;
    const std::vector<TCall>& calls = Trace("x");
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], Move(1, 200));
    EXPECT_EQ(calls[1], Move(2, 200)) << "the failed column left no previous point";
    EXPECT_EQ(calls[2], Line(3, 200));
}

// The argument is written once per run of columns; what it holds afterwards must still be the x of
// the last column drawn, also when a callback stops the drawing in the middle of a curve, and also
// when the curve is one of a family sampled on other threads.
TEST_F(TraceCurveTest, ArgumentIsLeftAtTheLastColumnDrawn) {
    const OwnedTerm line = ParseTerm(engine, "x");
    tvariable* x = engine.FindVariable("x");
    renderer.TraceCurve(line.get(), x);
    // Column 600 is x = (600 − 300) / 50 = 6.
    EXPECT_EQ(x->value->value, 6.0) << "column 600";

    // A stop at the lineTo of column 400 (x = 2), in the second slice of columns.
    renderer.lineTo = [](int32_t column, int32_t) {
        // Column 400 is x = 2, so the stop leaves the argument at 2.
        if (column == 400) throw TDrawingStopped();
    };
    EXPECT_THROW(renderer.TraceCurve(line.get(), x), TDrawingStopped);
    EXPECT_EQ(x->value->value, 2.0);

    TTerm* family = engine.MakeFormula("x", engine.Parse("x+a", 0));
    // a takes 0, 1, 2 and 3, one curve each, and beforeCurve counts the curves. The stop in the
    // third curve at column 350 must leave a = 2 and x = 1 with one thread and with two.
    tvariable* a = Sweep("a", 0, 3, 1);
    int curves = 0;
    renderer.beforeCurve = [&] { ++curves; };
    renderer.lineTo = [&](int32_t column, int32_t) {
        if (curves == 3 && column == 350) throw TDrawingStopped();
    };
    for (const unsigned threads : {1U, 2U}) {
        curves = 0;
        renderer.samplingThreads = threads;
        EXPECT_THROW(renderer.DrawFormula(family, 0), TDrawingStopped);
        EXPECT_EQ(x->value->value, 1.0) << threads << " threads";
        EXPECT_EQ(a->value->value, 2.0) << threads << " threads";
    }
}

TEST_F(TraceCurveTest, ConstantIsAHorizontalLineOverTheFullWidth) {
    const OwnedTerm term = ParseTerm(engine, "a");
    engine.SetVariableValue(engine.FindVariable("a"), 1);
    // A constant term with no argument variable is drawn as a single Move and Line across the full
    // width, at row 200 − 50 · 1 = 150.
    renderer.TraceCurve(term.get(), nullptr);
    EXPECT_EQ(recorder.calls, (std::vector<TCall>{Move(0, 150), Line(600, 150)}));
}

TEST_F(TraceCurveTest, ConstantReportsItsErrors) {
    const OwnedTerm term = ParseTerm(engine, "1/a");
    const auto errorOf = [&] {
        try {
            renderer.TraceCurve(term.get(), nullptr);
        } catch (const EKorvexError& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    // Evaluation errors of a constant propagate to the caller instead of being skipped like a
    // column's, and no call is made before the error. The last case is 1/1E-11 = 1E11, which at 50
    // pixels per unit lies beyond a 32-bit row.
    EXPECT_EQ(errorOf(), "No value set for: a");
    engine.SetVariableValue(engine.FindVariable("a"), 0);
    EXPECT_EQ(errorOf(), "Gleitkommadivision durch Null");
    engine.SetVariableValue(engine.FindVariable("a"), 1e-11);
    EXPECT_EQ(errorOf(), "Fehler bei Bereichsprüfung") << "the row lies beyond the 32-bit range";
    EXPECT_TRUE(recorder.calls.empty());
}

} // namespace
