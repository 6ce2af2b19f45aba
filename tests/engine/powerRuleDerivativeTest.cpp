// The derivative by the power rule, which stands in for the listed derivative where a power of a
// bracket has no logarithm: checked against the listed derivative where that has a value, and against
// closed forms worked out in long double where it has none.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <vector>

#include "engineTestSupport.h"

namespace {

class PowerRuleDerivativeTest : public EngineTest {
  protected:
    /// The record of text with its listed derivative.
    TTerm* Formula(const std::string& text) {
        TTerm* formula = engine.MakeFormula("x", engine.Parse(text, 0));
        formula->derivative = engine.DeriveFormula(formula);
        return formula;
    }

    /// The power rule's derivative of a record's body, owned by the test.
    struct TOwned {
        TKorvex& engine;
        TTerm* term;
        ~TOwned() {
            if (term) engine.FreeTerm(term);
        }
    };
    TOwned PowerRule(const TTerm* formula) {
        return {engine, engine.DeriveByPowerRule(formula->body, formula->argVariable)};
    }

    bool At(const TTerm* term, tvariable* x, double at, double& value) {
        engine.SetVariableValue(x, at);
        return engine.TryEvaluate(term, value);
    }
};

struct TextCase {
    const char* formula;
    const char* powerRule; ///< the printed derivative; null where it would be the listed one
};

TEST_F(PowerRuleDerivativeTest, DiffersFromTheListedOneOnlyAtPowersOfBrackets) {
    const TextCase cases[] = {
        {"(x+1)^2", "2(x+1)"},
        {"(x-1)^2(x+2)", "(x-1)^2+2(x+2)(x-1)"},
        {"4-(x-1)^2", "-2(x-1)"},
        {"(x^2-1)^2", "2(2x-0)(x^2-1)"},
        {"(2x+1)^2+3", "4(2x+1)"},
        {"(x-0.31)^4+0.5", "4(x-0.31)^3"},
        {"(x-a)^2+a", "2(x-a)"},
        {"(x-1)^a", "a(x-1)^(a-1)"},
        {"sqrt((x-1)^2)", "2(0.5/sqrt((x-1)^2))(x-1)"},
        {"((x-1)^2-2)^3", "3(2(x-1)-0)((x-1)^2-2)^2"},
        // Nothing to stand in for: the listed derivative is the power rule's already, or a power
        // whose exponent depends on x, or whose base does not.
        {"x^3", nullptr},
        {"x^a", nullptr},
        {"2^x", nullptr},
        {"x^x", nullptr},
        {"(x+1)^x", nullptr},
        {"(a+1)^2", nullptr},
        {"sin(x)ln(x)/x", nullptr},
    };
    for (const TextCase& c : cases) {
        TTerm* formula = Formula(c.formula);
        const std::string listed = engine.TermToString(formula->derivative->body);
        const TOwned powerRule = PowerRule(formula);
        if (!c.powerRule) {
            EXPECT_EQ(powerRule.term, nullptr) << c.formula << ": " << engine.TermToString(powerRule.term);
            continue;
        }
        ASSERT_NE(powerRule.term, nullptr) << c.formula;
        EXPECT_EQ(engine.TermToString(powerRule.term), c.powerRule) << c.formula;
        // The listed derivative is made as before, and the power rule leaves it alone.
        EXPECT_EQ(engine.TermToString(formula->derivative->body), listed) << c.formula;
        EXPECT_EQ(listed.find("ln") != std::string::npos, true) << c.formula << ": " << listed;
    }
}

// A product of powers of brackets c·(x-r1)^k1···(x-rm)^km with its derivative by the product rule in
// long double, independent of the engine.
struct BracketPolynomial {
    double c = 1.0;
    std::vector<double> roots;
    std::vector<int> powers;

    std::string Text() const {
        std::ostringstream text;
        text.precision(17);
        text << c;
        for (std::size_t i = 0; i < roots.size(); ++i)
            text << "(x-" << roots[i] << ")^" << powers[i];
        return text.str();
    }

    /// The derivative and the sum of the magnitudes of its summands, which bounds its rounding error.
    long double Derivative(long double x, long double& magnitude) const {
        long double sum = 0.0L;
        magnitude = 0.0L;
        for (std::size_t i = 0; i < roots.size(); ++i) {
            long double summand = c * powers[i] * std::pow(x - roots[i], powers[i] - 1);
            for (std::size_t j = 0; j < roots.size(); ++j)
                if (j != i) summand *= std::pow(x - roots[j], powers[j]);
            sum += summand;
            magnitude += std::fabs(summand);
        }
        return sum;
    }
};

BracketPolynomial RandomBracketPolynomial(std::mt19937& random) {
    std::uniform_int_distribution<int> count(1, 3);
    std::uniform_int_distribution<int> power(1, 5);
    std::uniform_int_distribution<int> hundredths(-400, 400);
    BracketPolynomial p;
    p.c = hundredths(random) / 100.0;
    if (p.c == 0.0) p.c = 1.0;
    for (int i = count(random); i-- > 0;) {
        p.roots.push_back(hundredths(random) / 100.0);
        p.powers.push_back(power(random));
    }
    // At least one power of a bracket, so that the listed derivative goes through ln.
    if (p.powers[0] == 1) p.powers[0] = 2;
    return p;
}

// Where the listed derivative fails, the power rule has the value of the closed form; where both have
// one, they agree.
TEST_F(PowerRuleDerivativeTest, RandomBracketPolynomialsMatchTheirClosedForm) {
    std::mt19937 random(20261213);
    std::uniform_real_distribution<double> point(-6.0, 6.0);
    int listedFailed = 0;
    for (int polynomial = 0; polynomial < 300; ++polynomial) {
        const BracketPolynomial p = RandomBracketPolynomial(random);
        TTerm* formula = Formula(p.Text());
        tvariable* x = formula->argVariable;
        const TOwned powerRule = PowerRule(formula);
        ASSERT_NE(powerRule.term, nullptr) << p.Text();
        std::vector<double> points(p.roots.begin(), p.roots.end());
        for (int i = 0; i < 20; ++i)
            points.push_back(point(random));
        for (const double at : points) {
            long double magnitude = 0.0L;
            const long double expected = p.Derivative(at, magnitude);
            double value = 0.0;
            ASSERT_TRUE(At(powerRule.term, x, at, value)) << p.Text() << " at " << at;
            EXPECT_LE(std::fabs(value - expected), 1e-12L * (magnitude + 1e-300L))
                << p.Text() << " at " << at << ": " << engine.TermToString(powerRule.term);
            double listed = 0.0;
            if (!At(formula->derivative->body, x, at, listed)) {
                ++listedFailed;
                continue;
            }
            EXPECT_LE(std::fabs(listed - value), 1e-9 * (magnitude + 1e-300L)) << p.Text() << " at " << at;
        }
    }
    EXPECT_GT(listedFailed, 1000);
}

// On the fuzz corpus and the families of the issue, wherever the listed derivative has a value the
// power rule's agrees, and a failing power rule never has a listed value beside it.
TEST_F(PowerRuleDerivativeTest, AgreesWithTheListedDerivativeWhereThatHasAValue) {
    std::vector<std::string> texts = {"(x-1)^2(x+2)",  "(x+1)^2-1",      "4-(x-1)^2",         "(x^2-1)^2",
                                      "(2x+1)^2+3",    "(x-0.31)^4+0.5", "sin(a x)^2(x-a)^3", "(x-1)^a/x",
                                      "((x-1)^2-2)^3", "sqrt((x-1)^2)",  "exp((x-2)^3)"};
    for (const auto& entry : std::filesystem::directory_iterator(KORVEX_PARSE_CORPUS)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        if (data.size() > 1 && (data[0] & kLongVariables) == 0) texts.push_back(data.substr(1));
    }
    for (const std::string& text : texts) {
        TKorvex own;
        TTerm* formula = nullptr;
        TTerm* listed = nullptr;
        try {
            formula = own.MakeFormula("x", own.Parse(text, 0));
            listed = own.Derive(formula->body, formula->argVariable);
        } catch (const EKorvexError&) {
            continue;
        }
        double parameter = 0.37;
        for (tvariable* v = own.FirstVariable; v; v = v->next)
            own.SetVariableValue(v, parameter += 0.9);
        TTerm* powerRule = own.DeriveByPowerRule(formula->body, formula->argVariable);
        tvariable* x = formula->argVariable;
        for (double at = -5.0; at <= 5.0 && x && powerRule; at += 0.0625) {
            own.SetVariableValue(x, at);
            double listedValue = 0.0;
            double powerValue = 0.0;
            const bool hasListed = own.TryEvaluate(listed, listedValue);
            const bool hasPower = own.TryEvaluate(powerRule, powerValue);
            EXPECT_TRUE(hasPower || !hasListed) << text << " at " << at;
            if (hasListed && hasPower) {
                EXPECT_NEAR(powerValue, listedValue, 1e-9 * (1 + std::fabs(listedValue)))
                    << text << " at " << at;
            }
        }
        own.FreeTerm(listed);
        if (powerRule) own.FreeTerm(powerRule);
    }
}

} // namespace
