/*
 * Checks DeriveFormula against printed rule results, against exact values at points and against
 * central difference quotients. It also checks that deriving leaves the original formula
 * unchanged. MakeFormula binds x as the argument variable. A derivative is evaluated by setting
 * that variable and calling Evaluate on the derivative's body. The last test drives the error
 * paths of containsVariable, Derive and copyone with a node kind or function they do not handle.
 */
#include <cmath>

#include "engineTestSupport.h"

namespace {

class DerivativeTest : public EngineTest {
  protected:
    /// The printed derivative of a formula with respect to x.
    std::string Derivative(const std::string& text) {
        TTerm* formula = engine.MakeFormula("x", engine.Parse(text, 0));
        TTerm* derivative = engine.DeriveFormula(formula);
        return engine.TermToString(derivative);
    }

    double DerivativeAt(const std::string& text, double x) {
        TTerm* formula = engine.MakeFormula("x", engine.Parse(text, 0));
        TTerm* derivative = engine.DeriveFormula(formula);
        // The derivative's body refers to the formula's own argument variable, so setting it after
        // deriving is enough.
        engine.SetVariableValue(formula->argVariable, x);
        return engine.Evaluate(derivative->body);
    }
};

struct DerivativeCase {
    const char* text;
    const char* derivative;
};

TEST_F(DerivativeTest, Rules) {
    // The expected strings are the raw shapes the rules produce. A power with a non-variable base
    // goes through exp and ln, as in "(x+1)^2", while "x^2" takes the plain power rule and gives
    // 2x.
    const DerivativeCase cases[] = {
        {"5", "0"},
        {"a", "0"},
        {"x", "1"},
        {"x*x", "2x"},
        {"x^3", "3x^2"},
        {"sin(2x)", "2cos(2x)"},
        {"ln(a)", "0"},
        {"ln(x)", "1/x"},
        {"2^x", "2^xln(2)"},
        {"x^a", "ax^(a-1)"},
        {"|x|", "sign(x)"},
        {"sign(x)", "0"},
        {"int(x)", "0"},
        {"sqrt(0)", "0"},
        {"(x+1)^2", "2(1/(x+1))exp(2ln(x+1))"},
        {"x+a", "1"},
        {"x-a", "1"},
        {"x/a", "(a-0)/a^2"},
        {"a sin(x)", "acos(x)"},
        {"cos(x)", "-sin(x)"},
        {"tan(x)", "1/cos(x)cos(x)"},
        {"exp(x)", "exp(x)"},
        {"sqrt(x)", "0.5/sqrt(x)"},
        {"asin(x)", "1/sqrt(1-xx)"},
        {"acos(x)", "-1/sqrt(1-xx)"},
        {"atan(x)", "1/(1+xx)"},
        {"x^2", "2x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Derivative(c.text), c.derivative) << c.text;
}

TEST_F(DerivativeTest, ValuesAtPoints) {
    EXPECT_DOUBLE_EQ(DerivativeAt("tan(x)", 0), 1);
    EXPECT_DOUBLE_EQ(DerivativeAt("asin(x)", 0), 1);
    EXPECT_DOUBLE_EQ(DerivativeAt("acos(x)", 0), -1);
    EXPECT_DOUBLE_EQ(DerivativeAt("atan(x)", 1), 0.5);
    // (x*x)^3 is x^6, and its derivative 6x^5 at 2 is 6*32 = 192.
    EXPECT_DOUBLE_EQ(DerivativeAt("(x*x)^3", 2), 6 * 32);
}

// The symbolic derivative agrees with a central difference quotient.
TEST_F(DerivativeTest, AgreesWithFiniteDifferences) {
    const char* formulas[] = {
        "x^3-2x+1",  "sin(x)cos(x)",    "exp(-x^2/2)", "ln(x^2+1)", "sqrt(x^2+1)",
        "x/(1+x^2)", "atan(2x)",        "(x+3)^2.5",   "x^x",       "3x^2y",
        "2^x",       "|x-0.3|+x",       "tan(x/3)",    "asin(x/4)", "acos(x/5)",
        "sin(x)^2",  "x sin(x) exp(x)", "1/(x^2+2)^3", "(x*x)^3",   "exp(sin(x))x^2",
    };
    // All points are positive and away from 0.3, where |x-0.3| has its kink, so ln, sqrt, x^x and
    // the absolute value are differentiable at each of them.
    const double points[] = {0.7, 1.3, 2.1};
    for (const char* text : formulas) {
        TTerm* formula = engine.MakeFormula("x", engine.Parse(text, 0));
        // Only "3x^2y" uses y; when the parse made a y, it gets the value 1.5 so the formula
        // evaluates.
        if (tvariable* y = engine.FindVariable("y")) engine.SetVariableValue(y, 1.5);
        TTerm* derivative = engine.DeriveFormula(formula);
        tvariable* x = formula->argVariable;
        for (double p : points) {
            const double h = 1e-6;
            engine.SetVariableValue(x, p + h);
            const double up = engine.Evaluate(formula->body);
            engine.SetVariableValue(x, p - h);
            const double down = engine.Evaluate(formula->body);
            // x must be put back to p after the two offsets, before the symbolic derivative is
            // evaluated.
            engine.SetVariableValue(x, p);
            const double symbolic = engine.Evaluate(derivative->body);
            // The tolerance grows with the size of the derivative: at symbolic = 10 it is 1e-5 *
            // 11 = 1.1e-4.
            EXPECT_NEAR(symbolic, (up - down) / (2 * h), 1e-5 * (1 + std::fabs(symbolic)))
                << text << " at x=" << p << ": " << engine.TermToString(derivative);
        }
    }
}

TEST_F(DerivativeTest, CopiesShareNoNodeWithTheOriginal) {
    TTerm* formula = engine.MakeFormula("x", engine.Parse("sin(2x)+ln(a)", 0));
    const std::string before = engine.TermToString(formula);
    TTerm* derivative = engine.DeriveFormula(formula);
    EXPECT_EQ(engine.TermToString(formula), before);
    EXPECT_EQ(engine.TermToString(derivative), "2cos(2x)");
    // Distinct pointers for the root and its left child show that CopyTerm makes new nodes rather
    // than sharing the original's.
    TTerm* copy = engine.CopyTerm(formula->body);
    EXPECT_NE(copy, formula->body);
    EXPECT_NE(copy->left, formula->body->left);
    EXPECT_EQ(engine.TermToString(copy), before);
    engine.FreeTerm(copy);
}

TEST_F(DerivativeTest, WithoutArgumentVariableEverythingIsConstant) {
    TTerm* formula = engine.MakeFormula("x", engine.Parse("a^2+sin(b)", 0));
    EXPECT_EQ(engine.TermToString(engine.DeriveFormula(formula)), "0");
}

TEST_F(DerivativeTest, Errors) {
    EXPECT_EQ(ErrorOf([&] { Derivative("ln(0)"); }), "Gleitkommadivision durch Null");
    // An empty message means that this derivative is formed without raising an error.
    EXPECT_EQ(ErrorOf([&] { Derivative("(x-1)/(x^0.5-x)"); }), "");

    TTerm* formula = engine.MakeFormula("x", engine.Parse("3a sin(x)", 0));
    EXPECT_TRUE(engine.containsVariable(formula->body, formula->argVariable));
    // containsVariable accepts the body but raises an error on the formula node itself.
    EXPECT_EQ(ErrorOf([&] { engine.containsVariable(formula, formula->argVariable); }),
              "unknown type (containsVariabale)");

    TTerm* bad = engine.NewFunctionTerm(static_cast<TFunctionOperator>(12), engine.NewVariableTerm("x"));
    EXPECT_EQ(ErrorOf([&] { engine.Derive(bad, engine.FindVariable("x")); }), "unknown function");
    engine.FreeTerm(bad);

    TTerm* strange = engine.NewNumber(1);
    // Kind 7 is outside the kinds copyone handles. The kind is set back to a number before
    // FreeTerm, so the node is released as one.
    strange->kind = static_cast<TNodeKind>(7);
    EXPECT_EQ(ErrorOf([&] { engine.copyone(strange); }), "unknown type (copyone)");
    strange->kind = nkNumber;
    engine.FreeTerm(strange);
}

} // namespace
