#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <utility>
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
    const TDerivativeOf slope(engine, formula->body, formula->argVariable, formula->derivative->body);
    for (double value : Members()) {
        engine.SetVariableValue(a, value);
        const std::vector<TExtremum> found =
            CurveExtrema(engine, renderer, formula->body, slope.Term(), formula->argVariable);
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
        // The same as a power of a bracket, whose listed derivative has no value left of each minimum.
        TLocusCase{"SquaredBracket", "(x-a)^2+a", -3, 3, 0.5,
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

// An extremum of a member in closed form, with the branch it lies on: the extrema of one branch
// move continuously with the parameter.
struct TBranchPoint {
    double x = 0.0;
    double y = 0.0;
    bool maximum = false;
    int branch = 0;
};

struct TShapeCase {
    const char* name;
    const char* formula;
    double start, end, step;
    /// The extrema of the member with parameter a, however far out.
    std::function<std::vector<TBranchPoint>(double a)> extrema;
    bool fineStep; ///< neighbouring members are so close that every line follows one branch
};

// The extrema of sin(a x + c): a x + c = pi/2 + k pi, branch k, a maximum for even k.
std::vector<TBranchPoint> SineExtrema(double a, double c) {
    std::vector<TBranchPoint> extrema;
    if (a == 0) return extrema;
    for (int k = -200; k <= 200; ++k)
        extrema.push_back(
            {(std::numbers::pi / 2 + k * std::numbers::pi - c) / a, k % 2 == 0 ? 1.0 : -1.0, k % 2 == 0, k});
    return extrema;
}

// The lines of the locus, read from the calls after the last change to the extremum colour.
std::vector<std::vector<TCall>> LocusLines(const std::vector<TCall>& calls, int32_t extremaColor) {
    std::vector<std::vector<TCall>> lines;
    const auto begin = std::find(calls.rbegin(), calls.rend(), Color(extremaColor)).base();
    for (auto call = begin; call != calls.end(); ++call) {
        if (call->kind == TCallKind::MoveTo) lines.emplace_back();
        if (call->kind == TCallKind::MoveTo || call->kind == TCallKind::LineTo) lines.back().push_back(*call);
    }
    return lines;
}

// Families whose number of extrema in view changes from member to member, or whose extrema leave the
// picture on one side as others come in on the other: the locus is drawn without fault, each of its
// vertices is an extremum of the member it stands for (checked against the closed form), the members
// of a line follow each other, and each line joins an extremum only to a near one of the next member,
// less than half as far as the next extremum of the same kind of either member. Where the step is
// fine, every line follows one branch, and the lines hold nearly all extrema in view.
TEST_F(PlotFixture, LocusJoinsEachExtremumToANearOneOfTheNextMember) {
    const TShapeCase rows[] = {
        {"more extrema as a grows", "sin(a x)", 1, 2, 0.01, [](double a) { return SineExtrema(a, 0); }, true},
        {"a coarse sweep through 0", "sin(a x)", -10, 10, 1, [](double a) { return SineExtrema(a, 0); },
         false},
        {"extrema moving out of the picture", "sin(x-a)", 0, 12, 0.25,
         [](double a) { return SineExtrema(1, -a); }, true},
        {"extrema appearing at a = 0", "x^3-3a x", -2, 2, 0.125,
         [](double a) {
             if (a <= 0) return std::vector<TBranchPoint>{};
             const double root = std::sqrt(a);
             return std::vector<TBranchPoint>{{-root, 2 * a * root, true, 0},
                                              {root, -2 * a * root, false, 1}};
         },
         true},
    };
    renderer.showExtrema = false;
    renderer.showExtremaLocus = true;
    renderer.extremaColor = 0x123456;
    const auto pixelOf = [](const TBranchPoint& p) {
        return std::pair{std::nearbyint(p.x * 50 + 300), std::nearbyint(p.y * -50 + 200)};
    };
    for (const TShapeCase& row : rows) {
        recorder.calls.clear();
        TTerm* formula = Formula(row.formula);
        Sweep("a", row.start, row.end, row.step);
        renderer.DrawFormula(formula, 0);

        // The extrema of each member that lie in view, where the locus can find them.
        std::vector<std::vector<TBranchPoint>> members;
        for (int i = 0; row.start + i * row.step <= row.end + row.step / 2; ++i) {
            std::vector<TBranchPoint> inView;
            for (const TBranchPoint& p : row.extrema(row.start + i * row.step)) {
                const auto [column, pixelRow] = pixelOf(p);
                if (column >= 0 && column <= 601 && pixelRow > -1E6 && pixelRow < 1E6) inView.push_back(p);
            }
            members.push_back(inView);
        }
        // The extremum of member m that the vertex stands for, if any.
        const auto extremumAt = [&](std::size_t m, const TCall& vertex) -> const TBranchPoint* {
            for (const TBranchPoint& p : members[m]) {
                const auto [column, pixelRow] = pixelOf(p);
                if (std::fabs(column - vertex.x) <= 1 && std::fabs(pixelRow - vertex.y) <= 1) return &p;
            }
            return nullptr;
        };
        // Half the distance in pixels from p to the next extremum of its kind in member m.
        const auto halfSpacing = [&](std::size_t m, const TBranchPoint& p) {
            double nearest = std::numeric_limits<double>::infinity();
            for (const TBranchPoint& q : members[m])
                if (&q != &p && q.maximum == p.maximum)
                    nearest = std::min(nearest, std::hypot(q.x - p.x, q.y - p.y) * 50);
            return nearest / 2;
        };

        std::size_t vertices = 0;
        std::size_t inView = 0;
        for (const std::vector<TBranchPoint>& member : members)
            inView += std::count_if(member.begin(), member.end(), [&](const TBranchPoint& p) {
                return std::fabs(pixelOf(p).first - 300) < 298;
            });
        for (const std::vector<TCall>& line : LocusLines(recorder.calls, renderer.extremaColor)) {
            ASSERT_GE(line.size(), 2U) << row.name;
            vertices += line.size();
            // The first member whose extrema give the whole line, one member after another.
            bool found = false;
            for (std::size_t first = 0; !found && first + line.size() <= members.size(); ++first) {
                found = true;
                for (std::size_t j = 0; found && j < line.size(); ++j) {
                    const TBranchPoint* p = extremumAt(first + j, line[j]);
                    found = p != nullptr;
                    if (!found || j == 0) continue;
                    const TBranchPoint* before = extremumAt(first + j - 1, line[j - 1]);
                    const double length = std::hypot(line[j].x - line[j - 1].x, line[j].y - line[j - 1].y);
                    found =
                        p->maximum == before->maximum &&
                        length <=
                            std::min(halfSpacing(first + j, *p), halfSpacing(first + j - 1, *before)) + 2 &&
                        (!row.fineStep || p->branch == before->branch);
                }
            }
            EXPECT_TRUE(found) << row.name << ": a line from (" << line.front().x << ", " << line.front().y
                               << ") of " << line.size() << " vertices";
        }
        if (row.fineStep) {
            EXPECT_GE(vertices, inView * 95 / 100) << row.name;
        }
    }
}

} // namespace
