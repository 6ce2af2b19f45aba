/*
 * Feeds texts to the parser through Print and checks the printed term, the error messages, and the
 * variables registered on the way. It also checks the stand-alone ReadNumber with the span of its
 * digits, and OperatorPriority.
 */
#include <vector>

#include "engineTestSupport.h"

namespace {

using ParserTest = EngineTest;

struct PrintCase {
    const char* text;
    uint8_t options;
    const char* printed;
};

// Without kLongVariables each letter is its own variable, and a product prints its factors sorted
// by character, so "sinx" gives "insx" and "x_y" gives "_xy". "12 34" multiplies to 408, and
// "2^3^2" groups as (2^3)^2 = 64.
TEST_F(ParserTest, ParsesToTheExpectedTerm) {
    const PrintCase cases[] = {
        {"2+3*4", 0, "14"},
        {"2^3^2", 0, "64"}, // left-associative
        {"(2+3)*4", 0, "20"},
        {"8:2", 0, "4"},
        {"2+3x^2", 0, "2+3x^2"},
        {"-x^2", 0, "-x^2"},
        {"2*-3", 0, "-6"},
        {"--5", 0, "5"},
        {"2^-x*3", 0, "2^(-3x)"},
        {"ab", 0, "ab"},
        {"sinx", 0, "insx"},
        {"sin(x)", 0, "sin(x)"},
        {"SIN(x)", 0, "sin(x)"},
        {"x2", 0, "2x"},
        {"f(x)", 0, "fx"},
        {"ab", kLongVariables, "ab"},
        {"a1", kLongVariables, "a1"},
        {"sin(x)", kLongVariables, "sin(x)"},
        {"2 x", 0, "2x"},
        {"12 34", 0, "408"},
        {"+ 5", 0, "5"},
        {"|x-1|", 0, "abs(x-1)"},
        {"2|x|", 0, "2abs(x)"},
        {"|x||y|", 0, "abs(x)abs(y)"},
        {"sin(cos(x))", 0, "sin(cos(x))"},
        {"2sin(x)^2", 0, "2sin(x)^2"},
        {"sin x", 0, "x"},
        {"(x+1", 0, "x+1"},
        {"x+1)", 0, "x+1"},
        {"(1+x)^2", 0, "(1+x)^2"},
        {"1.5", 0, "1.5"},
        {"2.", 0, "2"},
        {"007", 0, "7"},
        {"2147483647", 0, "2147483647"},
        {"2147483648.0", 0, "2147483648"},
        {"1e5", 0, "5e"},
        {"(a+b)(a-b)", 0, "(a+b)(a-b)"},
        {"2(x+1)", 0, "2(x+1)"},
        {"x/(2y)", 0, "x/2y"},
        {"x-(y-z)", 0, "x-(y-z)"},
        {"x_y", 0, "_xy"},
        {"x_1", kLongVariables, "x_1"},
        {"abs(x|", 0, "abs(x)"},
        {"000000000000000000000000000001", 0, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Print(c.text, c.options), c.printed) << c.text;
}

// Without kLongVariables "ab" registers a, then b; with it "Ab2c" is one name, registered
// lowercased.
TEST_F(ParserTest, ShortNamesRegisterEachLetterInOrder) {
    std::vector<std::string> registered;
    engine.OnNewVariable = [&](TKorvex&, tvariable* v) { registered.push_back(v->name); };
    Print("ab");
    Print("Ab2c", kLongVariables);
    EXPECT_EQ(registered, (std::vector<std::string>{"a", "b", "ab2c"}));
}

// A parse that throws after reading a and b leaves both registered; FindVariable only looks up, so
// the checks add nothing.
TEST_F(ParserTest, VariablesStayRegisteredAfterAFailedParse) {
    EXPECT_EQ(ErrorOf([&] { Print("a+b+"); }), "Number expected, but nothing more found");
    EXPECT_NE(engine.FindVariable("a"), nullptr);
    EXPECT_NE(engine.FindVariable("b"), nullptr);
}

struct ErrorCase {
    const char* text;
    const char* message;
};

// At the end of the text the message is the unquoted "... expected, but nothing more found"; where
// a wrong character stands, it is the quoted form. An integer literal above 2147483647 fails its
// integer conversion, while "2147483648.0" among the print cases is read as a float.
TEST_F(ParserTest, Errors) {
    const ErrorCase cases[] = {
        {")", "\"Value\" expected, but not found"},
        {"*x", "\"Value\" expected, but not found"},
        {".5", "\"Value\" expected, but not found"},
        {"sin()", "\"Value\" expected, but not found"},
        {"1,5", "\"Operator\" expected, but not found"},
        {"x=1", "\"Operator\" expected, but not found"},
        {"x[1]", "\"Operator\" expected, but not found"},
        {"+x", "\"Number\" expected, but not found"},
        {"+", "Number expected, but nothing more found"},
        {"2+", "Number expected, but nothing more found"},
        {"-", "Number expected, but nothing more found"},
        {"x*", "Number expected, but nothing more found"},
        {"|(x+1)|", "Number expected, but nothing more found"},
        {"2147483648", "'2147483648' ist kein gültiger Integerwert"},
        {"99999999999999999999", "'99999999999999999999' ist kein gültiger Integerwert"},
        {"1/0", "Gleitkommadivision durch Null"},
        {"0/0", "Ungültige Gleitkommaoperation"},
        {"10^400", "Gleitkommaüberlauf"},
        {"||x||", "Fehler bei Bereichsprüfung"},
        {"", "Value expected, but nothing more found"},
        {"   ", "Value expected, but nothing more found"},
        {"(", "Value expected, but nothing more found"},
        {"sin(", "Value expected, but nothing more found"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf([&] { Print(c.text); }), c.message) << c.text;
}

// 400 nines before the point exceed a double and are refused, while a 1 after 400 zeros behind the
// point becomes 0 and prints as "0".
TEST_F(ParserTest, FloatLiteralsBeyondADoubleAreRefused) {
    const std::string huge = std::string(400, '9') + ".5";
    EXPECT_EQ(ErrorOf([&] { Print(huge); }), "'" + huge + "' ist kein gültiger Gleitkommawert");
    EXPECT_EQ(Print("0." + std::string(400, '0') + "1"), "0");
}

struct ReadNumberCase {
    const char* text;
    double value;
};

// ReadNumber takes the number at the start and ignores what follows. Blanks may stand before and
// after the sign, and reading stops at a comma or an "e", so "1,5" and "1e5" both give 1.
TEST(ReadNumberTest, ReadsTheLeadingNumber) {
    const ReadNumberCase cases[] = {
        {"-12.5 cm", -12.5}, {"   -12.5", -12.5},          {"1,5", 1}, {"+ 3", 3},  {"- 7", -7},    {"2.", 2},
        {"0.1", 0.1},        {"-2147483647", -2147483647}, {"1e5", 1}, {"007x", 7}, {"  42  ", 42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadNumber(c.text), c.value) << c.text;
}

// begin and end mark the digits as a half-open range of offsets that leaves out the sign and
// blanks. In " - 12.5 cm" the 1 stands at offset 3 and the blank after the 5 at 7; a trailing
// point, as in "2.x", counts with the digits.
TEST(ReadNumberTest, TellsWhereTheDigitsStand) {
    struct TSpanCase {
        const char* text;
        std::size_t begin, end;
    };
    const TSpanCase cases[] = {{"12", 0, 2}, {" - 12.5 cm", 3, 7}, {"+3e5", 1, 2}, {"2.x", 0, 2}};
    for (const auto& c : cases) {
        TNumberSpan digits;
        ReadNumber(c.text, digits);
        EXPECT_EQ(digits.begin, c.begin) << c.text;
        EXPECT_EQ(digits.end, c.end) << c.text;
    }
}

TEST(ReadNumberTest, Errors) {
    const ErrorCase cases[] = {
        {"", "Number expected, but nothing more found"},
        {"   ", "Number expected, but nothing more found"},
        {"-", "Number expected, but nothing more found"},
        {"abc", "\"Number\" expected, but not found"},
        {".5", "\"Number\" expected, but not found"},
        {"2147483648", "'2147483648' ist kein gültiger Integerwert"},
    };
    // message stays empty when ReadNumber does not throw, so such a case fails the comparison.
    for (const auto& c : cases) {
        std::string message;
        try {
            ReadNumber(c.text);
        } catch (const EKorvexError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message) << c.text;
    }
}

// The priority is a base per operator plus ten per depth: '+' has 1, ':' has 2 and '^' has 3. So
// '-' at depth 2 gives 1+20 = 21 and '^' at depth -1 gives 3-10 = -7; '%' is no operator and
// throws.
TEST(OperatorPriorityTest, DepthAddsTen) {
    EXPECT_EQ(OperatorPriority('+', 0), 1);
    EXPECT_EQ(OperatorPriority('-', 2), 21);
    EXPECT_EQ(OperatorPriority(':', 1), 12);
    EXPECT_EQ(OperatorPriority('^', -1), -7);
    EXPECT_THROW(OperatorPriority('%', 0), EKorvexError);
}

} // namespace
