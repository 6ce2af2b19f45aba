#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "extremaLocus.h"
#include "plotFixture.h"

namespace {

struct TLocusCase {
    const char* name;
    const char* formula;
    double start, end, step;
    std::function<std::vector<TExtremum>(double a)> extrema; ///< of the member with parameter a, by x
};

std::ostream& operator<<(std::ostream& out, const TLocusCase& row) {
    return out << row.formula;
}

class ExtremaLocusTest : public PlotFixture, public ::testing::WithParamInterface<TLocusCase> {
  protected:
    std::vector<double> Members() const {
        const TLocusCase& row = GetParam();
        std::vector<double> members;
        for (double a = row.start; a <= row.end; a += row.step)
            members.push_back(a);
        return members;
    }
};

TEST_P(ExtremaLocusTest, ExtremaOfEachMemberAreTheClosedForm) {
    const TLocusCase& row = GetParam();
    TTerm* formula = Formula(row.formula);
    tvariable* a = engine.FindVariable("a");
    for (double value : Members()) {
        engine.SetVariableValue(a, value);
        const std::vector<TExtremum> found =
            CurveExtrema(engine, renderer, formula->body, formula->derivative->body, formula->argVariable);
        const std::vector<TExtremum> expected = row.extrema(value);
        ASSERT_EQ(found.size(), expected.size()) << "a = " << value;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_TRUE(NearClosedForm(found[i].x, expected[i].x)) << "a = " << value;
            EXPECT_TRUE(NearClosedForm(found[i].y, expected[i].y)) << "a = " << value;
            EXPECT_EQ(found[i].maximum, expected[i].maximum) << "a = " << value;
        }
    }
}

// The locus is drawn after the curves, in the extremum colour, as one line for each kind through
// the pixels of the extrema in the order of the parameter.
TEST_P(ExtremaLocusTest, DrawnThroughTheExtremaInParameterOrder) {
    const TLocusCase& row = GetParam();
    TTerm* formula = Formula(row.formula);
    tvariable* a = Sweep("a", row.start, row.end, row.step);
    renderer.showExtrema = false;
    renderer.showExtremaLocus = true;
    renderer.DrawFormula(formula, 0);

    std::vector<std::vector<TCall>> expected(2); // maxima, then minima
    for (double value : Members())
        for (const TExtremum& extremum : row.extrema(value)) {
            std::vector<TCall>& line = expected[extremum.maximum ? 0 : 1];
            const auto column = static_cast<int32_t>(std::nearbyint(extremum.x * 50 + 300));
            const auto rowOfPoint = static_cast<int32_t>(std::nearbyint(extremum.y * -50 + 200));
            line.push_back(line.empty() ? Move(column, rowOfPoint) : Line(column, rowOfPoint));
        }
    std::vector<TCall> locus{Color(renderer.extremaColor)};
    for (const std::vector<TCall>& line : expected)
        locus.insert(locus.end(), line.begin(), line.end());
    locus.push_back(Color(renderer.currentColor));

    const std::vector<TCall>& calls = recorder.calls;
    ASSERT_GE(calls.size(), locus.size());
    EXPECT_EQ(std::vector<TCall>(calls.end() - static_cast<std::ptrdiff_t>(locus.size()), calls.end()),
              locus);
    EXPECT_EQ(a->value->value, row.start) << "the parameter is left where the sweep left it";
}

INSTANTIATE_TEST_SUITE_P(
    Families, ExtremaLocusTest,
    ::testing::Values(
        // The locus is y = 1 - x^2.
        TLocusCase{"Parabola", "x^2-2*a*x+1", -3, 3, 1,
                   [](double a) {
                       return std::vector<TExtremum>{{a, 1 - a * a, false}};
                   }},
        // Both kinds lie on y = -2x^3.
        TLocusCase{
            "Cubic", "x^3-3*a*x", 0.5, 4, 0.5,
            [](double a) {
                const double root = std::sqrt(a);
                return std::vector<TExtremum>{{-root, 2 * a * root, true}, {root, -2 * a * root, false}};
            }},
        // The locus is y = x.
        TLocusCase{"ShiftedParabola", "(x-a)*(x-a)+a", -3, 3, 0.5,
                   [](double a) {
                       return std::vector<TExtremum>{{a, a, false}};
                   }},
        // The locus is the vertical line x = 1.
        TLocusCase{"Decay", "a*x*exp(-x)", 1, 3, 0.25,
                   [](double a) {
                       return std::vector<TExtremum>{{1, a / std::numbers::e, true}};
                   }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PlotFixture, NoLocusAtAPoleOrForASingleCurve) {
    renderer.showExtremaLocus = true;
    renderer.showExtrema = false;
    // 1/x^2 changes the sign of its derivative across its pole, which is no extremum.
    TTerm* pole = Formula("a/(x*x)");
    Sweep("a", 1, 2, 1);
    EXPECT_TRUE(
        CurveExtrema(engine, renderer, pole->body, pole->derivative->body, pole->argVariable).empty());
    renderer.DrawFormula(pole, 0);
    EXPECT_TRUE(recorder.Only(TCallKind::SetColor).size() == 3) << "two curves, no locus";

    recorder.calls.clear();
    renderer.DrawFormula(Formula("x^2+1"), 0);
    EXPECT_EQ(recorder.Only(TCallKind::SetColor), std::vector<TCall>{Color(0)}) << "not a family";
}

} // namespace
