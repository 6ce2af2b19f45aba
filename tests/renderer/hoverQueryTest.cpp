#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// x sin(10x) has a minimum at 0 between maxima near ±0.2; with columns 0.4 apart the samples of the
// slope are positive left of it and negative right, as at a maximum, and the bisection meets the
// slope's exact zero at 0, whose own sides say minimum.
TEST_F(HoverTest, AnExactZeroOfTheSlopeIsOfTheKindItsSidesSay) {
    renderer.scaleX = 2.5; // column 300 is x = 0, column 301 x = 0.4
    TTerm* formula = Formula("x sin(10x)");
    renderer.DrawFormula(formula, 0);
    const auto marks = Marks();
    const auto mark = std::find_if(marks.begin(), marks.end(), [](auto& at) { return at.first == 300; });
    ASSERT_NE(mark, marks.end());
    const THoverAnswer answer = HoverAt(renderer, Plotted(formula), 300, (200 + mark->second) / 2);
    EXPECT_EQ(answer.kind, THoverKind::Minimum);
    EXPECT_EQ(answer.x, 0.0);
    EXPECT_EQ(answer.y, 0.0);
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

// The pixel of a point of the fixture's view.
int32_t ColumnOf(double x) {
    return static_cast<int32_t>(std::lround(x * 50 + 300));
}

int32_t RowOf(double y) {
    return static_cast<int32_t>(std::lround(200 - y * 50));
}

struct TPointCase {
    const char* name;
    std::vector<const char*> formulas; ///< drawn in this order, each of x and perhaps a
    double sweepStart = 0, sweepEnd = 0, sweepStep = 0; ///< of a, where a formula has it
    THoverKind kind;
    std::vector<std::pair<double, double>> points; ///< closed forms of the points of that kind
};

std::ostream& operator<<(std::ostream& out, const TPointCase& row) {
    return out << row.name;
}

class HoverPointsTest : public PlotFixture, public ::testing::WithParamInterface<TPointCase> {};

// Asked about at its pixel, every crossing and inflection point of the closed form is named with its
// coordinates to the last bits.
TEST_P(HoverPointsTest, PointIsRefinedToTheClosedForm) {
    const TPointCase& row = GetParam();
    std::vector<const TTerm*> formulas;
    for (const char* text : row.formulas)
        formulas.push_back(Formula(text));
    if (row.sweepStep != 0) Sweep("a", row.sweepStart, row.sweepEnd, row.sweepStep);
    const std::vector<TPlottedTerm>& plotted = Plotted(formulas);
    for (const auto& [x, y] : row.points) {
        SCOPED_TRACE("at (" + std::to_string(x) + " | " + std::to_string(y) + ")");
        const THoverAnswer answer = HoverAt(renderer, plotted, ColumnOf(x), RowOf(y));
        ASSERT_EQ(answer.kind, row.kind) << HoverText(engine, plotted, answer);
        EXPECT_TRUE(NearClosedForm(answer.x, x));
        EXPECT_TRUE(NearClosedForm(answer.y, y));
    }
}

const double kRootHalf = std::sqrt(0.5);

INSTANTIATE_TEST_SUITE_P(
    Formulas, HoverPointsTest,
    ::testing::Values(
        TPointCase{"SineAndCosine",
                   {"sin(x)", "cos(x)"},
                   0,
                   0,
                   0,
                   THoverKind::Intersection,
                   {{-7 * kPi / 4, kRootHalf}, {-3 * kPi / 4, -kRootHalf}, {kPi / 4, kRootHalf},
                    {5 * kPi / 4, -kRootHalf}}},
        TPointCase{"LinesOfAFamilyAndAParabola", {"a*x", "x^2"}, 0.5, 2, 0.5, THoverKind::Intersection,
                   {{0.5, 0.25}, {1, 1}, {1.5, 2.25}}},
        TPointCase{"MembersOfAFamily", {"x^a"}, 1, 2, 1, THoverKind::Intersection, {{1, 1}}},
        TPointCase{"ParabolaAndALine", {"x^2", "2*x+3"}, 0, 0, 0, THoverKind::Intersection,
                   {{-1, 1}}},
        TPointCase{"CubicTurnsAtOne", {"x^3-3*x^2"}, 0, 0, 0, THoverKind::Inflection, {{1, -2}}},
        TPointCase{"ShiftedSine", {"sin(x)+0.5"}, 0, 0, 0, THoverKind::Inflection,
                   {{-kPi, 0.5}, {0, 0.5}, {kPi, 0.5}}},
        TPointCase{"ExponentialDecay", {"x*exp(-x)"}, 0, 0, 0, THoverKind::Inflection, {{2, 2 / (kE * kE)}}},
        TPointCase{"Arctangent", {"atan(x)+1"}, 0, 0, 0, THoverKind::Inflection, {{0, 1}}},
        TPointCase{"CubicFamily", {"(x-a)^3+2*a"}, -1, 1, 1, THoverKind::Inflection, {{-1, -2}, {1, 2}}}),
    [](const auto& row) { return std::string(row.param.name); });

// A cubic c0 + c1 x + c2 x^2 + c3 x^3 in long double, apart from the engine.
struct TCubic {
    std::array<long double, 4> c{};

    long double At(long double x) const { return ((c[3] * x + c[2]) * x + c[1]) * x + c[0]; }
    TCubic Slope() const { return {{c[1], 2 * c[2], 3 * c[3], 0}}; }
    TCubic Minus(const TCubic& other) const {
        return {{c[0] - other.c[0], c[1] - other.c[1], c[2] - other.c[2], c[3] - other.c[3]}};
    }
    std::string Text() const {
        std::ostringstream text;
        text << std::setprecision(20) << "(" << double(c[3]) << ")*x*x*x+(" << double(c[2]) << ")*x*x+("
             << double(c[1]) << ")*x+(" << double(c[0]) << ")";
        return text.str();
    }
};

// The points in the view where the cubic changes sign, each bisected in long double down to
// neighbouring long doubles.
std::vector<long double> SignChangesOf(const TCubic& f) {
    std::vector<long double> zeros;
    constexpr long double kStep = 1.0L / 1024;
    long double last = f.At(-6);
    for (long double x = -6 + kStep; x <= 6; x += kStep) {
        const long double here = f.At(x);
        if (here == 0) {
            zeros.push_back(x);
        } else if (last != 0 && (last < 0) != (here < 0)) {
            long double lo = x - kStep;
            long double hi = x;
            for (int step = 0; step < 200 && std::nextafter(lo, hi) != hi; ++step) {
                const long double middle = lo + (hi - lo) / 2;
                ((f.At(middle) < 0) == (last < 0) ? lo : hi) = middle;
            }
            zeros.push_back(lo + (hi - lo) / 2);
        }
        last = here;
    }
    return zeros;
}

// Random cubics, two formulas or the members of a family p x^3 + q x^2 + r x + s + a (x - t), all of
// which cross at t: asked about at its pixel, each crossing and inflection point in view that no other
// point of the picture's answers lies near is named as the independent long double bisection places it.
TEST_F(HoverTest, CrossingsAndInflectionsOfRandomCubicsAgreeWithLongDouble) {
    std::mt19937 random(20261213);
    const auto coefficient = [&](int range) {
        return std::uniform_int_distribution<int>(-range, range)(random) / 16.0L;
    };
    int checked = 0;
    for (int round = 0; round < 60; ++round) {
        std::vector<TCubic> curves;
        std::vector<const TTerm*> formulas;
        if (round % 2 == 0) {
            for (int i = 0; i < 2; ++i) {
                curves.push_back({{coefficient(48), coefficient(32), coefficient(16), coefficient(8)}});
                formulas.push_back(Formula(curves.back().Text()));
            }
        } else {
            const TCubic cubic{{coefficient(48), coefficient(32), coefficient(16), coefficient(8)}};
            const long double t = coefficient(64);
            std::ostringstream text;
            text << cubic.Text() << "+a*(x-(" << double(t) << "))";
            formulas.push_back(Formula(text.str()));
            Sweep("a", 0.5, 1.5, 0.5);
            for (const long double a : {0.5L, 1.0L, 1.5L})
                curves.push_back({{cubic.c[0] - a * t, cubic.c[1] + a, cubic.c[2], cubic.c[3]}});
        }
        const std::vector<TPlottedTerm>& plotted = Plotted(formulas);

        struct TExpected {
            THoverKind kind;
            long double x, y;
        };
        std::vector<TExpected> points; // every point of the picture's answers, of each kind
        for (const TCubic& curve : curves) {
            for (const long double x : SignChangesOf(curve))
                points.push_back({THoverKind::Zero, x, 0});
            for (const long double x : SignChangesOf(curve.Slope()))
                points.push_back({THoverKind::Maximum, x, curve.At(x)});
            for (const long double x : SignChangesOf(curve.Slope().Slope()))
                points.push_back({THoverKind::Inflection, x, curve.At(x)});
        }
        for (std::size_t i = 0; i < curves.size(); ++i)
            for (std::size_t j = i + 1; j < curves.size(); ++j)
                for (const long double x : SignChangesOf(curves[i].Minus(curves[j])))
                    points.push_back({THoverKind::Intersection, x, curves[i].At(x)});

        const auto pixel = [](const TExpected& point) {
            return std::pair{300 + 50 * point.x, 200 - 50 * point.y};
        };
        for (const TExpected& point : points) {
            if (point.kind != THoverKind::Intersection && point.kind != THoverKind::Inflection) continue;
            const auto [column, row] = pixel(point);
            if (column < 10 || column > 590 || row < 10 || row > 390) continue;
            const bool alone = std::none_of(points.begin(), points.end(), [&](const TExpected& other) {
                const auto [otherColumn, otherRow] = pixel(other);
                const long double distance = std::hypot(otherColumn - column, otherRow - row);
                const bool same = other.kind == point.kind && std::fabs(other.x - point.x) < 1E-9L;
                return !same && distance < 2 * kHoverReach + 2;
            });
            if (!alone) continue;
            const THoverAnswer answer = HoverAt(renderer, plotted, int32_t(std::lround(double(column))),
                                                int32_t(std::lround(double(row))));
            SCOPED_TRACE("round " + std::to_string(round) + " at x = " + std::to_string(double(point.x)));
            ASSERT_EQ(answer.kind, point.kind) << HoverText(engine, plotted, answer);
            const long double reach = 1E-12L * std::max(std::fabs(point.x), 1.0L / 50);
            EXPECT_LE(std::fabs(answer.x - point.x), reach) << std::setprecision(21) << answer.x << " is not "
                                                            << point.x;
            EXPECT_LE(std::fabs(answer.y - point.y), 1E-12L * std::max(std::fabs(point.y), 1.0L));
            ++checked;
        }
    }
    EXPECT_GE(checked, 40);
}

// A zero where the curve turns is named as both; a zero elsewhere, or a curve without turns, names
// no inflection point.
TEST_F(HoverTest, ZeroThatIsAnInflectionPointNamesBoth) {
    struct TCase {
        const char* formula;
        double zero;
        bool turns;
    };
    for (const TCase& row : {TCase{"x^3", 0, true}, TCase{"x*x*x-x", 0, true}, TCase{"sin(x)", kPi, true},
                             TCase{"sin(x)", -kPi, true}, TCase{"x^3-x-1", kPlastic, false},
                             TCase{"x^2-2", std::sqrt(2.0), false}}) {
        SCOPED_TRACE(std::string(row.formula) + " at " + std::to_string(row.zero));
        TTerm* formula = Formula(row.formula);
        const THoverAnswer answer = HoverAt(renderer, Plotted(formula), ColumnOf(row.zero), 200);
        ASSERT_EQ(answer.kind, THoverKind::Zero);
        ASSERT_EQ(answer.inflection.has_value(), row.turns);
        if (!row.turns) continue;
        EXPECT_TRUE(NearClosedForm(answer.inflection->first, row.zero));
        EXPECT_TRUE(NearClosedForm(answer.inflection->second + 1, 1)) << answer.inflection->second;
    }
    TTerm* cubic = Formula("x^3");
    EXPECT_EQ(HoverText(engine, Plotted(cubic), HoverAt(renderer, Plotted(cubic), 300, 201)),
              "Nullstelle (0 | 0)\nWendepunkt (0 | 0)\nf(x) = " + engine.TermToString(cubic->body));
}

} // namespace
