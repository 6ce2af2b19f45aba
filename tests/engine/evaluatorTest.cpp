/*
 * Checks Evaluate on parsed terms: the numeric result of each operator and function at edge
 * values, and the message raised for each failure of domain or range. Every failing text must also
 * make TryEvaluate return false. Further tests cover an unset variable hidden behind exponent 0,
 * and a sum whose left operand fails.
 */
#include <cmath>
#include <numbers>

#include "engineTestSupport.h"

namespace {

using EvaluatorTest = EngineTest;

struct ValueCase {
    const char* text;
    double x;
    double expected;
};

TEST_F(EvaluatorTest, Values) {
    const double pi = std::numbers::pi;
    // The results are compared with EXPECT_DOUBLE_EQ, so each expected value must match to within
    // a few units in the last place.
    const ValueCase cases[] = {
        {"x", -3.25, -3.25},
        {"x*x", -3, 9},
        {"x^0", 0, 1}, // folded before x is looked at
        {"0^0", 0, 1},
        {"0^2", 0, 0},
        {"(0-2)^3", 0, -8},
        {"2^(0-2)", 0, 0.25},
        {"x^3", -2, -8},
        {"x^0.5", 4, 2},
        {"sign(x)", 0, 0},
        {"sign(x)", -3.5, -1},
        {"sign(x)", 2, 1},
        {"int(x)", 2.7, 2},
        {"int(x)", -2.7, -2},
        {"asin(x)", 1, pi / 2},
        {"acos(x)", -1, pi},
        {"atan(x)", 1, pi / 4},
        {"exp(x)", -1000, 0}, // underflow is silent
        {"exp(x)", 1, std::exp(1.0)},
        {"ln(x)", std::exp(2.0), 2},
        {"sqrt(x)", 2, std::sqrt(2.0)},
        {"abs(x)", -4, 4},
        {"|x-5|", 2, 3},
        {"sin(x)", 1e19, 0}, // beyond 2^63 the sine is 0
        {"cos(x)", -1e19, 0},
        {"tan(x)", 0.5, std::tan(0.5)},
        {"x/4", 1, 0.25},
        {"x:4", 1, 0.25},
        {"3x-x", 2, 4},
        {"x^2147483647", 1, 1},
        {"x^2147483647", -1, -1},
        {"x^2147483648.0", 1, 1},
        {"x^(0-1050)", 2, std::ldexp(1.0, -1050)}, // the intermediate 2^1050 is beyond a double
        {"int(x)", 9.2e18, 9.2e18},
    };
    // Value sets x only when the parsed text made a variable x, so rows such as "0^0" ignore their
    // x.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Value(c.text, c.x), c.expected) << c.text << " at x=" << c.x;
}

TEST_F(EvaluatorTest, ProductOfCoefficientAndFactors) {
    TTerm* term = engine.Parse("3xy", 0);
    engine.SetVariableValue(engine.FindVariable("x"), 5);
    engine.SetVariableValue(engine.FindVariable("y"), 2);
    // The coefficient 3 times x = 5 times y = 2 gives 30.
    EXPECT_EQ(engine.Evaluate(term), 30);
    engine.FreeTerm(term);
}

struct FailureCase {
    const char* text;
    double x;
    const char* message;
};

TEST_F(EvaluatorTest, FailuresThrowAndTryEvaluateReportsThem) {
    // Each text must fail at its x both ways: Evaluate throws the listed message, and TryEvaluate
    // reports false instead of throwing.
    const FailureCase cases[] = {
        {"0^(x-1)", 0, "Gleitkommadivision durch Null"},
        {"x^(1/3)", -8, "Ungültige Gleitkommaoperation"},
        {"asin(x)", 1.5, "Ungültige Gleitkommaoperation"},
        {"acos(x)", -1e300, "Ungültige Gleitkommaoperation"},
        {"1/x", 0, "Gleitkommadivision durch Null"},
        {"x/x", 0, "Ungültige Gleitkommaoperation"},
        {"ln(x)", 0, "Gleitkommadivision durch Null"},
        {"ln(x)", -1, "Ungültige Gleitkommaoperation"},
        {"sqrt(x)", -1, "Ungültige Gleitkommaoperation"},
        {"exp(x)", 1000, "Gleitkommaüberlauf"},
        {"x^400", 10, "Gleitkommaüberlauf"},
        {"x^2147483647", 1.001, "Gleitkommaüberlauf"},
        {"x*x*x*x*x*x*x*x*x*x*x*x", 1e300, "Gleitkommaüberlauf"},
        {"x+x", 1.7e308, "Gleitkommaüberlauf"},
        {"int(x)", 1e19, "Ungültige Gleitkommaoperation"},
        {"tan(x)", -1e19, "Ungültige Gleitkommaoperation"},
        {"x^(0-1100)", 0.5, "Gleitkommaüberlauf"},
        {"(x-0)ln(x-1)", 0, "Ungültige Gleitkommaoperation"}, // a factor of 0 does not stop the product
    };
    for (const auto& c : cases) {
        TTerm* term = engine.Parse(c.text, 0);
        engine.SetVariableValue(engine.FindVariable("x"), c.x);
        EXPECT_EQ(ErrorOf([&] { engine.Evaluate(term); }), c.message) << c.text << " at x=" << c.x;
        double result = 0;
        EXPECT_FALSE(engine.TryEvaluate(term, result)) << c.text;
        engine.FreeTerm(term);
    }
}

TEST_F(EvaluatorTest, UnsetVariableIsReportedByNameEvenWithExponentZero) {
    // The variable is made as "A", yet the message and the later FindVariable both use "a".
    TTerm* a = engine.NewVariableTerm("A");
    // With exponent 0 the factor is 1 whatever a is, yet evaluation still demands a value for a.
    a->exponent->value = 0;
    TTerm* term = engine.AddTerms(engine.NewVariableTerm("x"), a);
    engine.SetVariableValue(engine.FindVariable("x"), 1);
    EXPECT_EQ(ErrorOf([&] { engine.Evaluate(term); }), "No value set for: a");
    double result = 0;
    EXPECT_FALSE(engine.TryEvaluate(term, result));
    engine.SetVariableValue(engine.FindVariable("a"), 7);
    EXPECT_TRUE(engine.TryEvaluate(term, result));
    // x + a^0 with x = 1 gives 1 + 1 = 2.
    EXPECT_EQ(result, 2);
    engine.FreeTerm(term);
}

TEST_F(EvaluatorTest, LeftOperandFailsFirst) {
    TTerm* term = engine.Parse("ln(x-1)+1/(x-1)", 0);
    // At x = 0 the left operand is ln(-1), which raises the invalid-operation message.
    engine.SetVariableValue(engine.FindVariable("x"), 0);
    EXPECT_EQ(ErrorOf([&] { engine.Evaluate(term); }), "Ungültige Gleitkommaoperation");
    engine.FreeTerm(term);
}

} // namespace
