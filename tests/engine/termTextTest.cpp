/*
 * Checks how TermToString prints terms built directly with the engine's constructors, and how
 * FormatNumber writes a double with up to 15 significant digits, fixed or scientific.
 */
#include <cmath>

#include "engineTestSupport.h"

namespace {

class PrinterTest : public EngineTest {
  protected:
    TTerm* V(const char* name) { return engine.NewVariableTerm(name); }
    TTerm* N(double value) { return engine.NewNumber(value); }

    // Printing then freeing keeps each case from leaving its nodes behind.
    std::string Show(TTerm* term) {
        std::string text = engine.TermToString(term);
        engine.FreeTerm(term);
        return text;
    }
};

// MultiplyTerms merges x·x into x^2 and prints -1·x as "-1x", while SubtractTerms(0, x) prints
// "-x". A negative exponent is written "x^-1" without brackets.
TEST_F(PrinterTest, VariablesProductsAndBrackets) {
    TTerm* inverse = V("x");
    inverse->exponent->value = -1;
    EXPECT_EQ(Show(inverse), "x^-1");
    EXPECT_EQ(Show(engine.MultiplyTerms(V("x"), V("x"))), "x^2");
    EXPECT_EQ(Show(engine.MultiplyTerms(N(2), V("x"))), "2x");
    EXPECT_EQ(Show(engine.MultiplyTerms(V("x"), V("y"))), "xy");
    EXPECT_EQ(Show(engine.MultiplyTerms(N(-1), V("x"))), "-1x");
    EXPECT_EQ(Show(engine.MultiplyTerms(N(2), engine.AddTerms(V("x"), N(1)))), "2(x+1)");

    // A product whose only factor is itself a product, 3x, prints that factor in brackets after
    // the coefficient 2.
    TTerm* nested = engine.NewProduct();
    nested->coefficient = N(2);
    nested->factors = engine.NewFactorCell(engine.MultiplyTerms(N(3), V("x")), nullptr);
    EXPECT_EQ(Show(nested), "2(3x)");

    EXPECT_EQ(Show(engine.SubtractTerms(N(0), V("x"))), "-x");
    EXPECT_EQ(Show(engine.SubtractTerms(N(0), engine.AddTerms(V("x"), N(1)))), "-(x+1)");
    // Only the right operand of a subtraction is bracketed: "x-(y-z)" keeps its brackets, and
    // "x-y-z" needs none.
    EXPECT_EQ(Show(engine.SubtractTerms(V("x"), engine.SubtractTerms(V("y"), V("z")))), "x-(y-z)");
    EXPECT_EQ(Show(engine.SubtractTerms(engine.SubtractTerms(V("x"), V("y")), V("z"))), "x-y-z");
    EXPECT_EQ(Show(engine.DivideTerms(V("x"), engine.DivideTerms(V("y"), V("z")))), "x/(y/z)");
    EXPECT_EQ(Show(engine.PowerTerms(engine.AddTerms(V("x"), N(1)), N(2))), "(x+1)^2");
    // Both groupings of powers print alike as "x^y^z".
    EXPECT_EQ(Show(engine.PowerTerms(engine.PowerTerms(V("x"), V("y")), V("z"))), "x^y^z");
    EXPECT_EQ(Show(engine.PowerTerms(V("x"), engine.PowerTerms(V("y"), V("z")))), "x^y^z");
    EXPECT_EQ(Show(engine.DivideTerms(V("x"), engine.MultiplyTerms(N(2), V("y")))), "x/2y");
    EXPECT_EQ(Show(engine.PowerTerms(engine.MultiplyTerms(N(2), V("x")), N(2))), "2x^2");
    EXPECT_EQ(Show(engine.AddTerms(V("x"), N(-2))), "x+-2");
    // NewTimesTerm keeps an explicit product unmerged: "xx" stays two factors, and two numbers are
    // joined by '*'.
    EXPECT_EQ(Show(engine.NewTimesTerm(V("x"), V("x"))), "xx");
    EXPECT_EQ(Show(engine.NewTimesTerm(N(2), N(3))), "2*3");
    EXPECT_EQ(Show(engine.NewTimesTerm(engine.DivideTerms(V("a"), V("b")), V("c"))), "a/b*c");
    EXPECT_EQ(Show(engine.NewFunctionTerm(foSin, V("x"))), "sin(x)");
    EXPECT_EQ(Show(engine.NewFunctionTerm(foAbs, engine.SubtractTerms(V("x"), N(1)))), "abs(x-1)");
    EXPECT_EQ(engine.TermToString(nullptr), "<error: nil>");
}

struct NumberCase {
    double value;
    const char* text;
};

// In these cases, magnitudes from 0.0001 up to below 1E15 are written fixed, and smaller or larger
// ones with 'E'. 999999999999999.5 rounds at 15 digits to 1E15, and -0 prints as "0".
TEST(NumberTextTest, FifteenDigitsFixedOrScientific) {
    const NumberCase cases[] = {
        {2, "2"},
        {-2.5, "-2.5"},
        {1.0 / 3, "0.333333333333333"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {1234567890123456789.0, "1.23456789012346E18"},
        {0, "0"},
        {-0.0, "0"},
        {1.5e-7, "1.5E-7"},
        {-6, "-6"},
        {0.1, "0.1"},
        {100, "100"},
        {999999999999999.5, "1E15"},
        {0.000123456, "0.000123456"},
        {1e300, "1E300"},
        {-2.5e-300, "-2.5E-300"},
        {5e-324, "4.94065645841247E-324"},
        {0.7, "0.7"},
        {1e-4 * 0.99999999999999999, "0.0001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

} // namespace
