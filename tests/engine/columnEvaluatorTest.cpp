#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "columnEvaluator.h"
#include "mathObjects.h"
#include "variableValues.h"

namespace {

// A plot row and the values where the checked operations fail or change their way: more columns than
// one slice, so that slices are joined as well.
std::vector<double> Columns() {
    std::vector<double> xs;
    for (int i = 0; i < 600; ++i)
        xs.push_back(-10.0 + 20.0 * i / 599);
    const double inf = std::numeric_limits<double>::infinity();
    for (double x : {0.0, -0.0, 1.0, -1.0, 0.5, 2.0, -8.0, 1e-310, 1e19, -1e19, 1e154, 1e200, 1.7e308, -1e300,
                     9.2e18, inf, -inf, std::numeric_limits<double>::quiet_NaN()})
        xs.push_back(x);
    return xs;
}

struct TColumn {
    double value = 0;
    bool succeeded = false;
};

// Every column through TryEvaluate on its own, with the argument's record set to the column.
std::vector<TColumn> OneByOne(TKorvex& engine, const TTerm* term, tvariable* x,
                              const std::vector<double>& xs) {
    std::vector<TColumn> columns;
    for (double value : xs) {
        if (x) engine.SetVariableValue(x, value);
        TColumn column;
        column.succeeded = engine.TryEvaluate(term, column.value);
        columns.push_back(column);
    }
    return columns;
}

std::vector<TColumn> InOneRow(const TTerm* term, const tvariable* x, const std::vector<double>& xs,
                              const TVariableValues* values) {
    std::vector<double> results(xs.size());
    std::vector<uint8_t> succeeded(xs.size());
    TColumnEvaluator evaluator;
    evaluator.Evaluate(term, x, xs, values, results, succeeded);
    std::vector<TColumn> columns;
    for (std::size_t i = 0; i < xs.size(); ++i)
        columns.push_back({results[i], succeeded[i] != 0});
    return columns;
}

// Values and successes bit for bit, the values of failing columns included.
void ExpectIdentical(const std::vector<TColumn>& expected, const std::vector<TColumn>& actual,
                     const std::vector<double>& xs, const std::string& what) {
    ASSERT_EQ(expected.size(), actual.size()) << what;
    int mismatches = 0;
    for (std::size_t i = 0; i < expected.size() && mismatches < 5; ++i) {
        const bool same =
            expected[i].succeeded == actual[i].succeeded &&
            std::bit_cast<uint64_t>(expected[i].value) == std::bit_cast<uint64_t>(actual[i].value);
        if (same) continue;
        ++mismatches;
        ADD_FAILURE() << what << " at x=" << xs[i] << ": TryEvaluate gives " << expected[i].value
                      << (expected[i].succeeded ? "" : " (failed)") << ", the row " << actual[i].value
                      << (actual[i].succeeded ? "" : " (failed)");
    }
}

// The row against TryEvaluate, reading the other variables from the records and from values held by
// the caller; on the body and, where it can be formed, the derivative.
void ExpectRowMatchesColumns(TKorvex& engine, TTerm* formula, const std::string& what) {
    const std::vector<double> xs = Columns();
    tvariable* x = engine.FindVariable("x");
    std::vector<const TTerm*> terms = {formula->body};
    try {
        formula->derivative = engine.DeriveFormula(formula);
        terms.push_back(formula->derivative->body);
    } catch (const EKorvexError&) {
    }
    for (const TTerm* term : terms) {
        const std::vector<TColumn> expected = OneByOne(engine, term, x, xs);
        ExpectIdentical(expected, InOneRow(term, x, xs, nullptr), xs, what + " with the records");
        TVariableValues values;
        for (tvariable* v = engine.FirstVariable; v; v = v->next)
            if (v->value) values.Set(v, v->value->value);
        ExpectIdentical(expected, InOneRow(term, x, xs, &values), xs, what + " with values held apart");
    }
}

// Each parameter gets a value of its own, as the fuzzer gives them.
void SetParameters(TKorvex& engine) {
    double value = 0.37;
    for (tvariable* v = engine.FirstVariable; v; v = v->next)
        engine.SetVariableValue(v, value -= 0.9);
}

TEST(ColumnEvaluatorTest, MatchesTryEvaluateOnTheFuzzCorpus) {
    int formulas = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KORVEX_PARSE_CORPUS)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        if (data.empty()) continue;
        TKorvex engine;
        TTerm* formula = nullptr;
        try {
            formula = engine.MakeFormula("x", engine.Parse(data.substr(1), data[0] & kLongVariables));
        } catch (const EKorvexError&) {
            continue;
        }
        SetParameters(engine);
        ExpectRowMatchesColumns(engine, formula, entry.path().filename().string());
        ++formulas;
    }
    EXPECT_GT(formulas, 5);
}

TEST(ColumnEvaluatorTest, MatchesTryEvaluateWhereColumnsFail) {
    const char* const formulas[] = {
        "ln(x)",
        "1/x",
        "x/x",
        "sqrt(x)+ln(x-1)",
        "x^0.5",
        "x^(1/3)",
        "(x-1)^(0-1)",
        "0^(x-1)",
        "x^x",
        "asin(x)+acos(x/2)",
        "tan(x)+int(x)",
        "exp(x)",
        "exp(exp(x))",
        "x^400",
        "x^2147483647",
        "x^(0-1100)",
        "x*x*x*x*x*x*x*x*x*x*x*x",
        "x+x",
        "a x^3+b x^2+|x|-sign(x)",
        "sign(x)/x+atan(x)",
        "(x-0)ln(x-1)",    // a factor of 0 does not stop the product
        "ln(x-1)+1/(x-1)", // the left operand's failure comes first
        "sin(a x)/a+cos(x)x^3",
        "exp(0-x^2/2)/sqrt(2*3.14159265)", // a part without x is worked out once for all columns
        "ln(a)+x",                         // and its failure fails every column
        "2^x+a^x",                         // a base without x under an exponent with it
        "x/(a-a)+sign(a)/x",               // divisors without x
        "1/(a-a)+ln(x)",                   // a failure without x before the column's own
        "ln(x)+1/(a-a)",                   // and after it
        "x^2/0-5/x^3",                     // a square or cube beside a value, in one pass
        "a/x^3-x^3*a+x^2:a-(a-x^2)",       // on either side of the value
        "x/|x|-x:sign(x)+x*|a|+x-|ln(x)|", // |…| and sign(…) as right operands, in the operator's pass
    };
    for (const char* text : formulas) {
        TKorvex engine;
        TTerm* formula = engine.MakeFormula("x", engine.Parse(text, 0));
        SetParameters(engine);
        ExpectRowMatchesColumns(engine, formula, text);
    }
}

// Each integral exponent whose squaring is unrolled, and some beyond, positive and negative: on the
// argument itself and on a sum, which reach the power by different nodes.
TEST(ColumnEvaluatorTest, MatchesTryEvaluateForIntegralPowers) {
    for (int n = 4; n <= 40; ++n) {
        const std::string exponent = std::to_string(n);
        for (const std::string& text : {"x^" + exponent, "x^(0-" + exponent + ")", "(x-0.5)^" + exponent,
                                        "(x-0.5)^(0-" + exponent + ")"}) {
            TKorvex engine;
            TTerm* formula = engine.MakeFormula("x", engine.Parse(text, 0));
            ExpectRowMatchesColumns(engine, formula, text);
        }
    }
}

TEST(ColumnEvaluatorTest, VariableWithoutValueFailsItsColumns) {
    TKorvex engine;
    TTerm* formula = engine.MakeFormula("x", engine.Parse("x+a", 0));
    const std::vector<double> xs = {1, 2};
    const tvariable* x = engine.FindVariable("x");
    const TVariableValues none;
    for (const TVariableValues* values : {static_cast<const TVariableValues*>(nullptr), &none})
        for (const TColumn& column : InOneRow(formula->body, x, xs, values))
            EXPECT_FALSE(column.succeeded);
    // Values held apart are read instead of the records.
    engine.SetVariableValue(engine.FindVariable("a"), 1);
    TVariableValues values;
    values.Set(engine.FindVariable("a"), 10);
    EXPECT_EQ(InOneRow(formula->body, x, xs, &values)[1].value, 12);
    EXPECT_EQ(InOneRow(formula->body, x, xs, nullptr)[1].value, 3);
}

} // namespace
