// What the legend says about a family, held against the family the renderer draws: its curves, their
// colours and the ranges the parameters walk through.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "familySummary.h"
#include "plotFixture.h"

namespace {

class FamilySummary : public PlotFixture {};

/// A walk over exact binary fractions, whose count is known without stepping.
struct TExactWalk {
    double start;
    double end;
    double step;
};

double ExactCount(const TExactWalk& walk) {
    return walk.end < walk.start ? 0 : std::floor((walk.end - walk.start) / walk.step) + 1;
}

} // namespace

TEST_F(FamilySummary, CountsAndColoursAreThoseOfTheDrawnCurvesForRandomRanges) {
    std::mt19937 random(21);
    const double steps[] = {0.25, 0.5, 1, 2, 3};
    TTerm* formula = Formula("a*x+b*x^2+c");
    // Only the curves' colours are set.
    renderer.showExtrema = false;
    for (int round = 0; round < 300; ++round) {
        double combinations = 1;
        for (const char* name : {"a", "b", "c"}) {
            // Ranges that end before they start are left out: the renderer's walk carries into them.
            const int32_t a = std::uniform_int_distribution(-6, 6)(random);
            const int32_t b = std::uniform_int_distribution(-6, 6)(random);
            const TExactWalk walk{static_cast<double>(std::min(a, b)), static_cast<double>(std::max(a, b)),
                                  steps[std::uniform_int_distribution(0, 4)(random)]};
            tvariable* parameter = Sweep(name, walk.start, walk.end, walk.step);
            parameter->colorFrom = std::uniform_int_distribution(0, 0xFFFFFF)(random);
            parameter->colorTo = std::uniform_int_distribution(0, 0xFFFFFF)(random);
            if (walk.start != walk.end) combinations *= ExactCount(walk);
        }
        const TFamilySummary summary = SummarizeFamily(formula, 0x123456);
        recorder.calls.clear();
        renderer.DrawFormula(formula, 0x123456);
        const std::vector<TCall> colours = recorder.Only(TCallKind::SetColor);
        ASSERT_EQ(summary.combinations, combinations) << "round " << round;
        if (summary.swept.empty()) {
            EXPECT_EQ(summary.drawn, 1);
            continue;
        }
        // The first SetColor is the formula's own, then one per curve.
        ASSERT_EQ(summary.drawn, static_cast<int>(colours.size()) - 1) << "round " << round;
        if (summary.drawn == 0) continue;
        EXPECT_EQ(summary.firstColor, colours[1].y) << "round " << round;
        // A family cut by the limit ends before its last combination, whose colour the legend shows.
        if (summary.drawn == summary.combinations) {
            EXPECT_EQ(summary.lastColor, colours.back().y) << "round " << round;
        }
        for (const TSweptParameter& parameter : summary.swept) {
            const tvariable* variable = engine.FindVariable(parameter.name);
            const double count = ExactCount({variable->sweepStart, variable->sweepEnd, variable->sweepStep});
            EXPECT_EQ(parameter.walk.count, count) << parameter.name;
            if (count > 0) {
                EXPECT_EQ(parameter.walk.last, variable->sweepStart + (count - 1) * variable->sweepStep);
            }
        }
    }
}

TEST_F(FamilySummary, TellsHowManyCurvesTheLimitLeftOut) {
    TTerm* formula = Formula("a*x^3+b*x^2+c*x+d");
    for (const char* name : {"a", "b", "c", "d"})
        Sweep(name, -10, 10, 1);
    const TFamilySummary summary = SummarizeFamily(formula, 0);
    EXPECT_EQ(summary.drawn, 5001);
    EXPECT_EQ(summary.combinations, 194481);
}

TEST_F(FamilySummary, WalksOfEveryLength) {
    struct TCase {
        const char* name;
        double start, end, step;
        double count, last;
    };
    const TCase cases[] = {
        {"step 0 is taken as 1", 0, 3, 0, 4, 3},
        {"end between two steps", 0, 1, 0.3, 4, 0.3 + 0.3 + 0.3},
        {"end before start", 1, 0, 1, 0, 1},
        {"negative step leaves the range at once", 0, 5, -1, 1, 0},
        {"longer than is stepped through", 0, 3E6, 1, 3E6 + 1, 3E6},
        {"a step too small to move the value", 1E300, 2E300, 1, INFINITY, 1E300},
    };
    for (const TCase& row : cases) {
        tvariable parameter;
        parameter.sweepStart = row.start;
        parameter.sweepEnd = row.end;
        parameter.sweepStep = row.step;
        const TParameterWalk walk = WalkOfParameter(parameter);
        EXPECT_EQ(walk.count, row.count) << row.name;
        EXPECT_EQ(walk.last, row.last) << row.name;
    }
}
