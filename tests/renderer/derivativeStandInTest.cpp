// Powers of brackets, whose listed derivative goes through ln and has no value where the bracket is
// not positive: the derivative curve, slopes and the derivative's own extrema and zeros come from the
// power rule's derivative there, and from the listed derivative wherever it has a value.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "curveTerm.h"
#include "hoverQuery.h"
#include "plotFixture.h"

namespace {

struct TDerivativeCurveCase {
    const char* formula;
    /// f'(x) of the member with parameter a, worked out by hand; NaN where it has no value.
    std::function<long double(long double x, long double a)> derivative;
    bool family = false; ///< a runs from -2 to 2
};

const TDerivativeCurveCase kDerivativeCurves[] = {
    {"(x-1)^2", [](long double x, long double) { return 2 * (x - 1); }},
    {"(x-1)^2(x+2)", [](long double x, long double) { return 3 * x * x - 3; }},
    {"(x^2-1)^2", [](long double x, long double) { return 4 * x * (x * x - 1); }},
    {"(x-0.31)^4+0.5", [](long double x, long double) { return 4 * std::pow(x - 0.31L, 3); }},
    {"((x-1)^2-2)^3",
     [](long double x, long double) {
         const long double inner = (x - 1) * (x - 1) - 2;
         return 3 * inner * inner * 2 * (x - 1);
     }},
    {"sqrt((x-1)^2)", [](long double x, long double) { return x == 1  ? NAN
                                                              : x > 1 ? 1.0L
                                                                      : -1.0L; }},
    {"(x-a)^2+a", [](long double x, long double a) { return 2 * (x - a); }, true},
};

// A line drawn: its colour, where the pen was and where it went.
using TSegment = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>;

std::set<TSegment> Segments(const std::vector<TCall>& calls) {
    std::set<TSegment> segments;
    int32_t color = 0;
    int32_t penX = 0;
    int32_t penY = 0;
    for (const TCall& call : calls) {
        if (call.kind == TCallKind::SetColor) color = call.y;
        if (call.kind == TCallKind::LineTo) segments.emplace(color, penX, penY, call.x, call.y);
        if (call.kind == TCallKind::MoveTo || call.kind == TCallKind::LineTo) {
            penX = call.x;
            penY = call.y;
        }
    }
    return segments;
}

class DerivativeStandInTest : public PlotFixture {
  protected:
    /// The derivative record of formula as the picture draws it: DrawPlot's stand-in beside it.
    std::vector<TCall> DrawDerivative(TTerm* formula, bool withStandIn) {
        const TDerivativeOf derivative(engine, formula->body, formula->argVariable,
                                       formula->derivative->body);
        recorder.calls.clear();
        renderer.DrawFormula(formula->derivative, 0x123456,
                             withStandIn ? derivative.Term().standIn : nullptr);
        return recorder.calls;
    }

    /// In every column, a vertex of calls lies on the row of the closed form (give or take the
    /// rounding of a row), for every member.
    static void ExpectEveryColumnDrawn(const TDerivativeCurveCase& row, const std::vector<TCall>& calls) {
        std::set<std::pair<int32_t, int32_t>> vertices;
        for (const TCall& call : calls)
            if (call.kind == TCallKind::MoveTo || call.kind == TCallKind::LineTo)
                vertices.emplace(call.x, call.y);
        const std::vector<long double> members =
            row.family ? std::vector<long double>{-2, -1, 0, 1, 2} : std::vector<long double>{0};
        for (const long double a : members)
            for (int32_t column = 1; column <= 600; ++column) {
                const long double rowOfValue =
                    std::nearbyint(row.derivative((column - 300) / 50.0L, a) * -50 + 200);
                if (!(rowOfValue >= 1 && rowOfValue <= 399)) continue;
                const auto expected = static_cast<int32_t>(rowOfValue);
                EXPECT_TRUE(vertices.contains({column, expected}) ||
                            vertices.contains({column, expected - 1}) ||
                            vertices.contains({column, expected + 1}))
                    << "a = " << double(a) << ": nothing drawn at column " << column << ", row " << expected;
            }
    }
};

// Every line the listed derivative drew between neighbouring columns is drawn as before, pixel for
// pixel; and in every column, the curve passes through the row of the closed form, also where the
// listed derivative has no value.
TEST_F(DerivativeStandInTest, DerivativeCurveIsWholeAndKeepsWhatWasDrawn) {
    for (const TDerivativeCurveCase& row : kDerivativeCurves)
        for (const bool skipJumps : {false, true}) {
            std::vector<TCall> oneThread;
            for (const unsigned threads : {1U, 3U}) {
                SCOPED_TRACE(std::string(row.formula) + ", " + std::to_string(threads) + " threads" +
                             (skipJumps ? ", jumps left out" : ""));
                renderer.samplingThreads = threads;
                renderer.skipJumps = skipJumps;
                TTerm* formula = Formula(row.formula);
                if (row.family) Sweep("a", -2, 2, 1);
                const std::set<TSegment> listed = Segments(DrawDerivative(formula, false));
                const std::vector<TCall> calls = DrawDerivative(formula, true);
                if (threads == 1)
                    oneThread = calls;
                else
                    EXPECT_EQ(calls, oneThread) << "the calls depend on the sampling threads";
                const std::set<TSegment> whole = Segments(calls);
                for (const TSegment& segment : listed) {
                    // A line across columns without a value gives way to the curve drawn there.
                    if (std::get<3>(segment) - std::get<1>(segment) > 1) continue;
                    EXPECT_TRUE(whole.contains(segment)) << "a line of the listed derivative went missing";
                }
                EXPECT_GT(whole.size(), listed.size());
                ExpectEveryColumnDrawn(row, calls);
            }
        }
}

// The derivatives 3(x - a)^2 of (x - a)^3 have their minima (a | 0) where only the power rule gives
// them values on the left: the locus of the derivative curves runs through them along the axis.
TEST_F(DerivativeStandInTest, LocusOfTheDerivativesRunsThroughTheirExtrema) {
    TTerm* formula = Formula("(x-a)^3");
    Sweep("a", -2, 2, 0.5);
    renderer.showExtrema = false;
    renderer.showExtremaLocus = true;
    const std::vector<TCall> calls = DrawDerivative(formula, true);
    std::vector<TCall> locus{Color(renderer.extremaColor), Move(200, 200)};
    for (int32_t column = 225; column <= 400; column += 25)
        locus.push_back(Line(column, 200));
    locus.push_back(Color(renderer.currentColor));
    ASSERT_GE(calls.size(), locus.size());
    EXPECT_EQ(std::vector<TCall>(calls.end() - static_cast<std::ptrdiff_t>(locus.size()), calls.end()),
              locus);
}

// A product of powers of brackets c·(x-r1)^k1···(x-rm)^km, with its value and derivative worked out in
// long double apart from the engine.
struct TBracketProduct {
    long double c = 1;
    std::vector<long double> roots;
    std::vector<int> powers;

    std::string Text() const {
        std::ostringstream text;
        text << double(c);
        for (std::size_t i = 0; i < roots.size(); ++i)
            text << "(x-" << double(roots[i]) << ")^" << powers[i];
        return text.str();
    }
    long double Value(long double x) const {
        long double product = c;
        for (std::size_t i = 0; i < roots.size(); ++i)
            product *= std::pow(x - roots[i], powers[i]);
        return product;
    }
    long double Derivative(long double x) const {
        long double sum = 0;
        for (std::size_t i = 0; i < roots.size(); ++i) {
            long double summand = c * powers[i] * std::pow(x - roots[i], powers[i] - 1);
            for (std::size_t j = 0; j < roots.size(); ++j)
                if (j != i) summand *= std::pow(x - roots[j], powers[j]);
            sum += summand;
        }
        return sum;
    }
};

// Every extremum a tooltip names on random products of brackets lies where the closed form's
// derivative changes sign within 1E-12 of it, in the direction its kind says, with the curve's value.
TEST_F(DerivativeStandInTest, TooltipExtremaOfRandomBracketProductsAreConfirmedInLongDouble) {
    std::mt19937 random(1312);
    std::uniform_int_distribution<int> count(1, 3);
    std::uniform_int_distribution<int> power(2, 4);
    std::uniform_int_distribution<int> hundredths(-300, 300);
    int confirmed = 0;
    for (int product = 0; product < 40; ++product) {
        TBracketProduct p;
        p.c = (hundredths(random) % 50 + 51) / 100.0L;
        for (int i = count(random); i-- > 0;) {
            p.roots.push_back(hundredths(random) / 100.0L);
            p.powers.push_back(power(random));
        }
        // The text holds the roots as doubles; the closed form takes them as the engine reads them.
        for (long double& root : p.roots)
            root = static_cast<double>(root);
        p.c = static_cast<double>(p.c);
        SCOPED_TRACE(p.Text());
        TTerm* formula = Formula(p.Text());
        recorder.calls.clear();
        renderer.DrawFormula(formula, 0);
        for (const auto& [column, reach] : Marks()) {
            const THoverAnswer answer =
                HoverAt(renderer, Plotted(formula), column, (200 + std::clamp(reach, 0, 400)) / 2);
            if (answer.kind != THoverKind::Maximum && answer.kind != THoverKind::Minimum) continue;
            const long double x = answer.x;
            const long double reachOfX = 1E-12L * std::max(1.0L, std::fabs(x));
            const long double before = p.Derivative(x - reachOfX);
            const long double after = p.Derivative(x + reachOfX);
            EXPECT_TRUE(answer.kind == THoverKind::Maximum ? before >= 0 && after <= 0
                                                           : before <= 0 && after >= 0)
                << "no extremum of its kind within 1E-12 of x = " << answer.x << " (slopes " << double(before)
                << ", " << double(after) << ")";
            EXPECT_NEAR(answer.y, double(p.Value(x)), 1E-12 * std::max(1.0, std::fabs(answer.y)));
            ++confirmed;
        }
    }
    EXPECT_GT(confirmed, 40);
}

// Curve tooltips left of the double root name the slope, and the derivative curve there is answered
// with its own value, slope, extremum and zero, all from the power rule.
TEST_F(DerivativeStandInTest, HoverAnswersWhereTheListedDerivativeHasNoValue) {
    TTerm* cubic = Formula("(x-1)^2(x+2)");
    // f(-0.5) = 3.375 lies at row 31.25.
    const THoverAnswer onCurve = HoverAt(renderer, Plotted(cubic), 275, 31);
    ASSERT_EQ(onCurve.kind, THoverKind::Curve);
    ASSERT_TRUE(onCurve.slope.has_value());
    EXPECT_TRUE(NearClosedForm(*onCurve.slope, 3 * 0.25 - 3));

    // f' = 3x^2 - 3 has its minimum -3 at x = 0, where the derivative curve's mark reaches row 350.
    const THoverAnswer minimum = HoverAt(renderer, Plotted(cubic, true), 300, 275);
    EXPECT_EQ(minimum.plotted, 1U);
    ASSERT_EQ(minimum.kind, THoverKind::Minimum);
    EXPECT_TRUE(NearClosedForm(minimum.x, 0));
    EXPECT_TRUE(NearClosedForm(minimum.y, -3));
    ASSERT_TRUE(minimum.slope.has_value());
    EXPECT_TRUE(NearClosedForm(*minimum.slope, 0));

    // f' = 2(x - 1) crosses the axis at x = 1, coming from values only the power rule has.
    TTerm* parabola = Formula("(x-1)^2+1");
    const THoverAnswer zero = HoverAt(renderer, Plotted(parabola, true), 350, 200);
    EXPECT_EQ(zero.plotted, 1U);
    ASSERT_EQ(zero.kind, THoverKind::Zero);
    EXPECT_TRUE(NearClosedForm(zero.x, 1));
    const THoverAnswer onDerivative = HoverAt(renderer, Plotted(parabola, true), 300, 300);
    EXPECT_EQ(onDerivative.plotted, 1U);
    ASSERT_EQ(onDerivative.kind, THoverKind::Curve);
    EXPECT_TRUE(NearClosedForm(onDerivative.y, -2));
    ASSERT_TRUE(onDerivative.slope.has_value());
    EXPECT_TRUE(NearClosedForm(*onDerivative.slope, 2));
}

} // namespace
