#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>
#include <numbers>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "hoverQuery.h"
#include "hoverText.h"
#include "plotFixture.h"
#include "signChange.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kE = std::numbers::e;

using HoverTest = PlotFixture;

TEST(RefineSignChangeTest, ReachesNeighbouringDoublesFromAnyBracket) {
    int evaluations = 0;
    const TRealFunction tiny = [&](double x, double& y) {
        ++evaluations;
        y = x - 1E-300;
        return true;
    };
    EXPECT_EQ(RefineSignChange(tiny, -1E300, -1E300, 1E300, 1E300), 1E-300);
    EXPECT_LE(evaluations, 64) << "bisection over the order of the doubles";

    const TRealFunction square = [](double x, double& y) {
        y = x * x - 2;
        return true;
    };
    EXPECT_TRUE(NearClosedForm(*RefineSignChange(square, 1, -1, 2, 2), std::sqrt(2.0)));
    EXPECT_FALSE(RefineSignChange(square, 2, 2, 3, 7)) << "no sign change";
    const TRealFunction failing = [](double x, double& y) {
        y = x;
        return x <= 0.0;
    };
    EXPECT_FALSE(RefineSignChange(failing, -1, -1, 2, 2)) << "no value half way";
}

struct TExtremumForm {
    double x, y;
    bool maximum;
};

struct TExtremaCase {
    const char* name;
    const char* formula;
    std::function<std::vector<TExtremumForm>(double a)> extrema; ///< of the member with parameter a
    bool family = false;                                         ///< a runs from -3 to 3
};

std::ostream& operator<<(std::ostream& out, const TExtremaCase& row) {
    return out << row.formula;
}

class HoverExtremaTest : public PlotFixture, public ::testing::WithParamInterface<TExtremaCase> {};

// Every mark of the picture, asked about at the middle of its line, names the extremum of the closed
// form nearest to it; and every extremum in view has a mark.
TEST_P(HoverExtremaTest, EveryMarkIsRefinedToTheClosedForm) {
    const TExtremaCase& row = GetParam();
    TTerm* formula = Formula(row.formula);
    if (row.family) Sweep("a", -3, 3, 1);
    renderer.DrawFormula(formula, 0);
    const auto marks = Marks();
    ASSERT_FALSE(marks.empty());
    for (const auto& [column, reach] : marks) {
        const THoverAnswer answer = HoverAt(renderer, Plotted(formula), column, (200 + reach) / 2);
        SCOPED_TRACE("mark at column " + std::to_string(column));
        ASSERT_TRUE(answer.kind == THoverKind::Maximum || answer.kind == THoverKind::Minimum);
        const double a = answer.parameters.empty() ? 0.0 : answer.parameters[0].second;
        const std::vector<TExtremumForm> forms = row.extrema(a);
        const TExtremumForm* nearest = &forms[0];
        for (const TExtremumForm& form : forms)
            if (std::fabs(form.x - answer.x) < std::fabs(nearest->x - answer.x)) nearest = &form;
        EXPECT_TRUE(NearClosedForm(answer.x, nearest->x));
        EXPECT_TRUE(NearClosedForm(answer.y, nearest->y));
        EXPECT_EQ(answer.kind == THoverKind::Maximum, nearest->maximum);
    }
    if (!row.family)
        for (const TExtremumForm& form : row.extrema(0)) {
            const double column = form.x * 50 + 300;
            EXPECT_TRUE(std::any_of(marks.begin(), marks.end(),
                                    [&](const auto& mark) { return std::fabs(mark.first - column) <= 2; }))
                << "no mark near x = " << form.x;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, HoverExtremaTest,
    ::testing::Values(
        TExtremaCase{"Parabola", "x^2+1",
                     [](double) {
                         return std::vector<TExtremumForm>{{0, 1, false}};
                     }},
        TExtremaCase{"Cubic", "x^3-3*x",
                     [](double) {
                         return std::vector<TExtremumForm>{{-1, 2, true}, {1, -2, false}};
                     }},
        TExtremaCase{"Quartic", "x^4-2*x^2",
                     [](double) {
                         return std::vector<TExtremumForm>{{-1, -1, false}, {0, 0, true}, {1, -1, false}};
                     }},
        // Flat: the derivative, a sum of products of x - 0.31, is tiny over several columns. (A power
        // of x - 0.31 would be differentiated through ln(x - 0.31), which has no value left of 0.31.)
        TExtremaCase{"FlatQuartic", "(x-0.31)*(x-0.31)*(x-0.31)*(x-0.31)+0.5",
                     [](double) {
                         return std::vector<TExtremumForm>{{0.31, 0.5, false}};
                     }},
        // So flat that three columns have the same row, and the mark stands beside the minimum.
        TExtremaCase{"FlatTenthPower", "x^10+1",
                     [](double) {
                         return std::vector<TExtremumForm>{{0, 1, false}};
                     }},
        TExtremaCase{"Sine", "sin(x)",
                     [](double) {
                         return std::vector<TExtremumForm>{{-3 * kPi / 2, 1, true},
                                                           {-kPi / 2, -1, false},
                                                           {kPi / 2, 1, true},
                                                           {3 * kPi / 2, -1, false}};
                     }},
        TExtremaCase{"ExponentialDecay", "x*exp(-x)",
                     [](double) {
                         return std::vector<TExtremumForm>{{1, 1 / kE, true}};
                     }},
        TExtremaCase{"LogarithmOverX", "ln(x)/x",
                     [](double) {
                         return std::vector<TExtremumForm>{{kE, 1 / kE, true}};
                     }},
        // The column at x = -0.02 fails (0 / 0), next to the minimum at 0.005.
        TExtremaCase{"FailingNeighbour", "(x-0.005)*(x-0.005)+(x+0.02)/(x+0.02)",
                     [](double) {
                         return std::vector<TExtremumForm>{{0.005, 1, false}};
                     }},
        // The derivative sign(x - 0.01) is 0 only at the minimum.
        TExtremaCase{"Kink", "abs(x-0.01)",
                     [](double) {
                         return std::vector<TExtremumForm>{{0.01, 0, false}};
                     }},
        TExtremaCase{"Family", "x^2-2*a*x+1",
                     [](double a) {
                         return std::vector<TExtremumForm>{{a, 1 - a * a, false}};
                     },
                     true},
        // Powers of brackets, whose listed derivative goes through ln and has no value where the
        // bracket is not positive: the power rule's derivative refines them there.
        TExtremaCase{"SquaredBracketTimesLinear", "(x-1)^2(x+2)",
                     [](double) {
                         return std::vector<TExtremumForm>{{-1, 4, true}, {1, 0, false}};
                     }},
        TExtremaCase{"ShiftedSquare", "(x+1)^2-1",
                     [](double) {
                         return std::vector<TExtremumForm>{{-1, -1, false}};
                     }},
        TExtremaCase{"SquareBelowFour", "4-(x-1)^2",
                     [](double) {
                         return std::vector<TExtremumForm>{{1, 4, true}};
                     }},
        TExtremaCase{"SquaredQuadratic", "(x^2-1)^2",
                     [](double) {
                         return std::vector<TExtremumForm>{{-1, 0, false}, {0, 1, true}, {1, 0, false}};
                     }},
        TExtremaCase{"SquaredLinear", "(2x+1)^2+3",
                     [](double) {
                         return std::vector<TExtremumForm>{{-0.5, 3, false}};
                     }},
        TExtremaCase{"FlatFourthPower", "(x-0.31)^4+0.5",
                     [](double) {
                         return std::vector<TExtremumForm>{{0.31, 0.5, false}};
                     }},
        TExtremaCase{"SquareFamily", "(x-a)^2+a",
                     [](double a) {
                         return std::vector<TExtremumForm>{{a, a, false}};
                     },
                     true}),
    [](const auto& row) { return std::string(row.param.name); });

struct TZeroCase {
    const char* name;
    const char* formula;
    std::vector<double> zeros;
};

std::ostream& operator<<(std::ostream& out, const TZeroCase& row) {
    return out << row.formula;
}

class HoverZerosTest : public PlotFixture, public ::testing::WithParamInterface<TZeroCase> {};

TEST_P(HoverZerosTest, ZeroOnTheAxisIsRefinedToTheClosedForm) {
    const TZeroCase& row = GetParam();
    TTerm* formula = Formula(row.formula);
    for (double zero : row.zeros) {
        const auto column = static_cast<int32_t>(std::lround(zero * 50 + 300));
        const THoverAnswer answer = HoverAt(renderer, Plotted(formula), column, 201);
        EXPECT_EQ(answer.kind, THoverKind::Zero) << "at x = " << zero;
        EXPECT_TRUE(NearClosedForm(answer.x, zero));
    }
}

const double kPlastic = std::cbrt((9 + std::sqrt(69.0)) / 18) + std::cbrt((9 - std::sqrt(69.0)) / 18);

INSTANTIATE_TEST_SUITE_P(Formulas, HoverZerosTest,
                         ::testing::Values(TZeroCase{"Square", "x^2-2", {-std::sqrt(2.0), std::sqrt(2.0)}},
                                           TZeroCase{"Cubic", "x^3-x-1", {kPlastic}},
                                           TZeroCase{"Exponential", "exp(x)-2", {std::log(2.0)}},
                                           TZeroCase{"SineOnAndBetweenColumns", "sin(x)", {-kPi, 0, kPi}},
                                           TZeroCase{"Cosine", "cos(x)", {-kPi / 2, kPi / 2}}),
                         [](const auto& row) { return std::string(row.param.name); });

// A derivative that has no value on one side of the extremum, (x - 0.31)^4 differentiated through
// ln(x - 0.31) with nothing standing in: the curve's own values place it, as well as comparing them can.
TEST_F(HoverTest, ExtremumWithoutDerivativeFromTheCurve) {
    TTerm* formula = Formula("(x-0.31)^4+0.5");
    renderer.DrawFormula(formula, 0);
    ASSERT_FALSE(Marks().empty());
    const std::vector<TPlottedTerm> listedOnly{{formula, formula->derivative->body, false}};
    const THoverAnswer answer = HoverAt(renderer, listedOnly, Marks()[0].first, 175);
    EXPECT_EQ(answer.kind, THoverKind::Minimum);
    EXPECT_NEAR(answer.x, 0.31, 1E-3);
    EXPECT_NEAR(answer.y, 0.5, 1E-12);
}

// x^x turns at 1/e, between the column of x = 0, where its derivative x^x (ln x + 1) has no value, and
// the next one: the derivative's samples show no sign change, but the extremum is still its zero.
TEST_F(HoverTest, ExtremumBesideAColumnWhereTheDerivativeHasNoValue) {
    renderer.scaleX = 2; // column 300 is x = 0, column 301 x = 0.5
    TTerm* formula = Formula("x^x");
    renderer.DrawFormula(formula, 0);
    const auto marks = Marks();
    const auto mark = std::find_if(marks.begin(), marks.end(), [](auto& at) { return at.first == 301; });
    ASSERT_NE(mark, marks.end());
    const THoverAnswer answer = HoverAt(renderer, Plotted(formula), 301, (200 + mark->second) / 2);
    EXPECT_EQ(answer.kind, THoverKind::Minimum);
    EXPECT_TRUE(NearClosedForm(answer.x, 1 / kE)) << std::setprecision(17) << answer.x;
    EXPECT_TRUE(NearClosedForm(answer.y, std::exp(-1 / kE))) << std::setprecision(17) << answer.y;
}

TEST_F(HoverTest, PoleIsNoZero) {
    renderer.scaleY = -1; // the curve crosses the axis near its poles within the plot
    for (const auto& [text, column] : {std::pair{"tan(x)", 378}, std::pair{"tan(x)", 379},
                                       std::pair{"1/(x-1.01)", 350}, std::pair{"1/(x-1.01)", 351}}) {
        TTerm* formula = Formula(text);
        EXPECT_NE(HoverAt(renderer, Plotted(formula), column, 200).kind, THoverKind::Zero) << text;
    }
}

struct TPoleCase {
    std::string formula;
    std::vector<TExtremumForm> extrema; ///< every extremum of the curve in view
};

// A pole turns the drawn columns as an extremum does, and the picture marks it; asked about every
// mark, the answer is an extremum of the closed form or no extremum at all.
TEST_F(HoverTest, PoleIsNoExtremum) {
    std::vector<TPoleCase> rows{
        {"tan(x)", {}},
        {"1/x", {}},
        {"1/(x-1.01)", {}},
        {"1/(x*x)", {}},
        {"x+1/x", {{-1, -2, true}, {1, 2, false}}},
        {"1/(x*x-1)", {{0, -1, true}}},
    };
    // Poles at random places, between columns and on them.
    std::mt19937 random(4711);
    for (int pole = 0; pole < 6; ++pole) {
        const int thousandths = std::uniform_int_distribution<int>(-5000, 5000)(random);
        const std::string shift = thousandths < 0 ? "+" + std::to_string(-thousandths) + "/1000"
                                                  : "-" + std::to_string(thousandths) + "/1000";
        const double c = thousandths / 1000.0;
        rows.push_back({"1/(x" + shift + ")", {}});
        rows.push_back({"tan(x" + shift + ")", {}});
        rows.push_back({"x+1/(x" + shift + ")", {{c - 1, c - 2, true}, {c + 1, c + 2, false}}});
    }
    for (const double scaleY : {-50.0, -1.0}) {
        renderer.scaleY = scaleY;
        for (const TPoleCase& row : rows) {
            TTerm* formula = Formula(row.formula);
            recorder.calls.clear();
            renderer.DrawFormula(formula, 0);
            for (const auto& [column, reach] : Marks()) {
                SCOPED_TRACE(row.formula + ", mark at column " + std::to_string(column));
                const int32_t middle = (200 + std::clamp(reach, 0, 400)) / 2;
                const THoverAnswer answer = HoverAt(renderer, Plotted(formula), column, middle);
                if (answer.kind != THoverKind::Maximum && answer.kind != THoverKind::Minimum) continue;
                const auto named =
                    std::find_if(row.extrema.begin(), row.extrema.end(), [&](const auto& form) {
                        return NearClosedForm(answer.x, form.x) && NearClosedForm(answer.y, form.y);
                    });
                EXPECT_NE(named, row.extrema.end()) << HoverText(engine, Plotted(formula), answer);
            }
        }
    }
}

TEST_F(HoverTest, ZerosOfAFamilyBelongToTheirMember) {
    TTerm* formula = Formula("x^2-a");
    Sweep("a", 1, 4, 1);
    for (double a : {1.0, 2.0, 3.0, 4.0})
        for (double sign : {-1.0, 1.0}) {
            const double zero = sign * std::sqrt(a);
            const THoverAnswer answer =
                HoverAt(renderer, Plotted(formula), static_cast<int32_t>(std::lround(zero * 50 + 300)), 200);
            ASSERT_EQ(answer.kind, THoverKind::Zero);
            ASSERT_EQ(answer.parameters.size(), 1u);
            EXPECT_EQ(answer.parameters[0].second, a);
            EXPECT_TRUE(NearClosedForm(answer.x, zero));
        }
}

TEST_F(HoverTest, NearestMemberOfALargeFamilyWithItsSlope) {
    for (const double extent : {10.0, 2500.0}) {
        TTerm* formula = Formula("x+a");
        Sweep("a", -extent, extent, 1);
        tvariable* a = engine.FindVariable("a");
        engine.SetVariableValue(a, 7);
        const THoverAnswer answer = HoverAt(renderer, Plotted(formula), 350, 102);
        ASSERT_EQ(answer.kind, THoverKind::Curve) << extent;
        EXPECT_EQ(answer.parameters, (std::vector<std::pair<std::string, double>>{{"a", 1}}));
        EXPECT_EQ(answer.x, 1);
        EXPECT_EQ(answer.y, 2);
        EXPECT_EQ(answer.slope, 1.0);
        EXPECT_DOUBLE_EQ(answer.distance, 2 / std::sqrt(2.0)) << "perpendicular to the line";
        EXPECT_EQ(a->value->value, 7) << "the parameter keeps its value";
    }
}

TEST_F(HoverTest, NothingBeyondFourPixels) {
    TTerm* formula = Formula("x+1");
    EXPECT_EQ(HoverAt(renderer, Plotted(formula), 350, 100 - 6).kind, THoverKind::Nothing);
    EXPECT_EQ(HoverAt(renderer, Plotted(formula), 350, 100 - 5).kind, THoverKind::Curve)
        << "the 45-degree line lies 5 / sqrt(2) pixels away";
    EXPECT_EQ(HoverAt(renderer, Plotted(formula), 600 + 1, 100).kind, THoverKind::Nothing)
        << "outside the plot";
}

TEST_F(HoverTest, TextNamesThePointAndTheMember) {
    TTerm* cubic = Formula("x^3-3*x");
    EXPECT_EQ(HoverText(engine, Plotted(cubic), HoverAt(renderer, Plotted(cubic), 250, 150)),
              "Maximum (-1 | 2)\nf(x) = " + engine.TermToString(cubic->body));

    TTerm* family = Formula("x+a*b");
    Sweep("a", 1, 3, 1);
    Sweep("b", -1, -1, 0);
    const THoverAnswer answer = HoverAt(renderer, Plotted(family), 350, 250);
    EXPECT_EQ(HoverText(engine, Plotted(family), answer),
              "f(x) = " + engine.TermToString(family->body) + "\na = 2, b = -1\nx = 1, y = -1, f'(x) = 1");
}

// A member is named by the value its sweep means, the start plus whole steps, and not by the sum of
// steps that reaches it: each member of x + a, read back from its curve, is named with the digits of
// the start and the step.
TEST_F(HoverTest, MemberIsNamedByItsSweptValue) {
    struct TSweepCase {
        double start, end, step;
        int decimals;
    };
    std::vector<TSweepCase> sweeps{
        {-1, 4, 0.005, 3}, {-3.9, 3.9, 0.1, 1}, {0.25, 3.5, 0.0625, 4}, {-2.7, 2.7, 0.3, 1}};
    // Random sweeps of start k / 10^d and step m / 10^e, of up to 1001 members: named with the
    // decimals of the longer of the two, once trailing zeros are gone.
    const auto decimals = [](int64_t digits, int places) {
        while (places > 0 && digits % 10 == 0) {
            digits /= 10;
            --places;
        }
        return places;
    };
    std::mt19937 random(20261213);
    for (int sweep = 0; sweep < 12; ++sweep) {
        const int64_t startDigits = std::uniform_int_distribution<int64_t>(-50000, 50000)(random);
        const int startPlaces = std::uniform_int_distribution<int>(0, 3)(random);
        const int64_t stepDigits = std::uniform_int_distribution<int64_t>(1, 999)(random);
        const int stepPlaces = std::uniform_int_distribution<int>(0, 4)(random);
        const int members = std::uniform_int_distribution<int>(2, 1001)(random);
        const double start = double(startDigits) / std::pow(10.0, startPlaces);
        const double step = double(stepDigits) / std::pow(10.0, stepPlaces);
        sweeps.push_back({start, start + (members - 0.5) * step, step,
                          std::max(decimals(startDigits, startPlaces), decimals(stepDigits, stepPlaces))});
    }
    for (const TSweepCase& sweep : sweeps) {
        TTerm* formula = Formula("x+a");
        Sweep("a", sweep.start, sweep.end, sweep.step);
        // The sweep spans the rows from 390 up to 10 at x = 0, where the curve x + a has the row of a.
        renderer.scaleY = -380 / (sweep.end - sweep.start);
        renderer.originY = static_cast<int32_t>(std::lround(390 - sweep.start * renderer.scaleY));
        int named = 0;
        for (int32_t row = 10; row <= 390; row += 16) {
            const THoverAnswer answer = HoverAt(renderer, Plotted(formula), 300, row);
            if (answer.kind != THoverKind::Curve) continue;
            ++named;
            const double a = answer.y - answer.x;
            const long double steps = std::nearbyint((a - sweep.start) / sweep.step);
            std::ostringstream value;
            value << std::fixed << std::setprecision(sweep.decimals)
                  << static_cast<long double>(sweep.start) + steps * static_cast<long double>(sweep.step);
            std::string expected = value.str();
            while (expected.find('.') != std::string::npos &&
                   (expected.back() == '0' || expected.back() == '.'))
                expected.pop_back();
            if (expected == "-0") expected = "0";
            const std::string text = HoverText(engine, Plotted(formula), answer);
            EXPECT_NE(text.find("\na = " + expected + "\n"), std::string::npos)
                << "row " << row << " of the sweep from " << sweep.start << " by " << sweep.step << ":\n"
                << text;
        }
        EXPECT_GE(named, 2) << "members of the sweep from " << sweep.start << " by " << sweep.step;
    }
}

// However long the formula and however many parameters it has, each line of the text stays short.
TEST_F(HoverTest, TextLinesStayShort) {
    std::string sum = "x";
    std::string terms = "x";
    for (char name = 'a'; name <= 'w'; ++name) {
        sum += std::string("+") + name;
        terms += std::string("+sin(") + name + "*x)/" + std::to_string(name - 'a' + 2);
    }
    for (const std::string& text : {sum, terms + terms + terms}) {
        TTerm* formula = Formula(text);
        const THoverAnswer answer = HoverAt(renderer, Plotted(formula), 350, 150); // y = x at (1 | 1)
        ASSERT_EQ(answer.kind, THoverKind::Curve) << text;
        const std::string hover = HoverText(engine, Plotted(formula), answer);
        std::istringstream lines(hover);
        for (std::string line; std::getline(lines, line);) {
            std::size_t characters = 0;
            for (const char byte : line)
                characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
            EXPECT_LE(characters, kLongestHoverLine) << line;
        }
        EXPECT_NE(hover.find("a = 0, b = 0"), std::string::npos) << hover;
        EXPECT_NE(hover.find(" weitere\nx = 1, y = 1"), std::string::npos) << hover;
    }
}

} // namespace
