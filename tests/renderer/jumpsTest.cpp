#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "plotFixture.h"

namespace {

struct TLineCall {
    int32_t fromX, fromY, toX, toY;
};

// The lines of the recorded calls, each from the pen position before it.
std::vector<TLineCall> Lines(const std::vector<TCall>& calls) {
    std::vector<TLineCall> lines;
    int32_t penX = 0;
    int32_t penY = 0;
    for (const TCall& call : calls) {
        if (call.kind == TCallKind::LineTo) lines.push_back({penX, penY, call.x, call.y});
        if (call.kind == TCallKind::MoveTo || call.kind == TCallKind::LineTo) {
            penX = call.x;
            penY = call.y;
        }
    }
    return lines;
}

struct TJumpCase {
    const char* name;
    const char* formula;
    double scaleY;
    std::vector<double> jumps; ///< world x of each jump or pole in view
};

std::ostream& operator<<(std::ostream& out, const TJumpCase& row) {
    return out << row.formula;
}

class SkipJumpsTest : public PlotFixture, public ::testing::WithParamInterface<TJumpCase> {
  protected:
    std::vector<TCall> Draw(bool skipJumps) {
        const TJumpCase& row = GetParam();
        renderer.scaleY = row.scaleY;
        renderer.skipJumps = skipJumps;
        recorder.calls.clear();
        renderer.DrawFormula(Formula(row.formula), 0);
        return recorder.calls;
    }

    // A line across the jump at column: one that passes over it, or one more than a few rows high
    // that touches it.
    static bool JoinsAcross(const std::vector<TCall>& calls, double column) {
        for (const TLineCall& line : Lines(calls)) {
            const double left = std::min(line.fromX, line.toX);
            const double right = std::max(line.fromX, line.toX);
            if (left < column - 1 || right > column + 1) continue;
            if ((left < column && column < right) || std::abs(line.toY - line.fromY) > 3) return true;
        }
        return false;
    }
};

TEST_P(SkipJumpsTest, NoLineAndNoMarkAcrossAJump) {
    const std::vector<TCall> joined = Draw(false);
    const std::vector<TCall> skipped = Draw(true);
    for (double jump : GetParam().jumps) {
        const double column = jump * 50 + 300;
        EXPECT_TRUE(JoinsAcross(joined, column)) << "without the item, a line at x = " << jump;
        EXPECT_FALSE(JoinsAcross(skipped, column)) << "with the item, a line at x = " << jump;
        for (const auto& [markColumn, reach] : Marks())
            EXPECT_GT(std::fabs(markColumn - column), 1.5) << "mark at the jump at x = " << jump;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, SkipJumpsTest,
    ::testing::Values(
        // With the default scale, both sides of a pole lie far beyond the plot, where nothing is drawn.
        TJumpCase{"Tangent", "tan(x)", -1, {-3 * M_PI / 2, -M_PI / 2, M_PI / 2, 3 * M_PI / 2}},
        TJumpCase{"Pole", "1/(x-1.01)", -1, {1.01}}, TJumpCase{"PoleOnAColumn", "1/(x-1)", -1, {1}},
        TJumpCase{"Sign", "sign(x)", -50, {0}}, TJumpCase{"Int", "int(x)", -50, {-4, -3, -2, -1, 1, 2, 3, 4}},
        // The columns beside x = 0 have the same row: the join over the failing column is level.
        TJumpCase{"LogarithmOfAbs", "ln(abs(x))", -50, {0}}),
    [](const auto& row) { return std::string(row.param.name); });

class ContinuousCurveTest : public PlotFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(ContinuousCurveTest, DrawsExactlyAsWithoutTheItem) {
    for (double scaleY : {-50.0, -1.0, -2000.0}) {
        renderer.scaleY = scaleY;
        TTerm* formula = Formula(GetParam());
        renderer.DrawFormula(formula, 0);
        const std::vector<TCall> joined = recorder.calls;
        recorder.calls.clear();
        renderer.skipJumps = true;
        renderer.DrawFormula(formula, 0);
        EXPECT_EQ(recorder.calls, joined) << "scale " << scaleY;
        recorder.calls.clear();
        renderer.skipJumps = false;
    }
}

INSTANTIATE_TEST_SUITE_P(Formulas, ContinuousCurveTest,
                         ::testing::Values("sin(x)", "x^3", "exp(10*x)", "sqrt(x)", "x^2-2*a*x+1",
                                           "sin(50*x)"));

} // namespace
