#pragma once

// The expression engine: terms, the variable registry, the normalising constructors,
// the parser and printer, evaluation and symbolic differentiation.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "korvexError.h"

struct TTerm;
struct tvariable;
class TKorvex;

/// Node kinds; 4 is reserved and never created.
enum TNodeKind : int32_t {
    nkNumber = 0,
    nkVariable = 1,
    nkOperator = 2,
    nkProduct = 3,
    nkFunction = 5,
    nkFormula = 6,
};

/// The built-in functions; the name in formulas is the enumerator's name without "fo", in lower case.
enum TFunctionOperator : int32_t {
    foSin,
    foCos,
    foTan,
    foExp,
    foLn,
    foSqrt,
    foAbs,
    foSign,
    foInt,
    foAsin,
    foAcos,
    foAtan,
};
inline constexpr int kFunctionCount = 12;

/// Non-owning references to registered variables.
using TVariableArray = std::vector<tvariable*>;

/// One variable or parameter of the registry; the registry owns it for the engine's lifetime.
struct tvariable {
    std::string name;          ///< lower case, unique in the registry
    TTerm* value = nullptr;    ///< owned nkNumber term once set by SetVariableValue
    tvariable* next = nullptr; ///< the next older variable
    int32_t index = 0;         ///< position in the registry: 0 for the oldest variable, counting up
    double sweepStart = 0.0;
    double sweepEnd = 0.0;
    double sweepStep = 0.0; ///< 0 is taken as 1 by the renderer
    int32_t colorFrom = 0;  ///< red in the low byte
    int32_t colorTo = 0;
    bool onSlider = false;    ///< the parameter stands at sliderValue instead of sweeping its range
    double sliderValue = 0.0; ///< within the range, set by the parameter window's slider
};

/// The parameter's first value in a family: the start of its range, or the slider's value.
inline double FirstSweptValue(const tvariable& parameter) {
    return parameter.onSlider ? parameter.sliderValue : parameter.sweepStart;
}

/// Whether the parameter takes more than one value in a family; x, whose range is 0 to 0, does not.
inline bool IsSwept(const tvariable& parameter) {
    return !parameter.onSlider && parameter.sweepStart != parameter.sweepEnd;
}

/// A cell of a product's factor list; owns its term.
struct TFactorCell {
    TTerm* term = nullptr;
    TFactorCell* next = nullptr;
};

/// A node of an expression tree. Only the fields of its kind are meaningful.
///
/// Normal form of a product (kept by MultiplyTerms):
///   coefficient is a number (1 is not printed); there is at least one factor; numbers are never factors;
///   factors ascend by kind: variables, operators, products, functions, formulas;
///   variable factors ascend by name in byte order, each variable at most once:
///     x·y·x -> 1·[x^2, y]      2·x·3 -> 6·[x]      (a-b)·c -> 1·[c, a-b]
/// A variable node stands for its variable raised to `exponent`, which is always a number.
struct TTerm {
    TNodeKind kind = nkNumber;
    /// Levels of the tree below and including this node; every operation on terms recurses at most
    /// this deep, and the constructors refuse trees higher than TKorvex::kMaxTermHeight.
    int32_t height = 1;

    double value = 0.0; ///< nkNumber

    TTerm* exponent = nullptr;     ///< nkVariable: owned nkNumber
    tvariable* variable = nullptr; ///< nkVariable: not owned

    char op = 0;            ///< nkOperator: '+', '-', '*', '/' or '^'
    TTerm* left = nullptr;  ///< nkOperator: owned
    TTerm* right = nullptr; ///< nkOperator: owned

    TTerm* coefficient = nullptr;   ///< nkProduct: owned nkNumber
    TFactorCell* factors = nullptr; ///< nkProduct: owned chain

    TFunctionOperator func = foSin; ///< nkFunction
    TTerm* argument = nullptr;      ///< nkFunction: owned

    tvariable* argVariable = nullptr; ///< nkFormula: the variable the plot runs along, may be absent
    TTerm* body = nullptr;            ///< nkFormula
    TVariableArray parameters;        ///< nkFormula: every variable of body, in order of first occurrence
    TTerm* derivative = nullptr;      ///< nkFormula: the derivative's formula record, may be absent
};

/// Whether `product` has the normal form written above TTerm (each node also higher than its factors).
/// Looks at the product's own node and factor list, not inside the factors. Debug builds assert it
/// on every product MultiplyTerms builds.
bool IsNormalProduct(const TTerm* product);
/// Whether every product in the tree of `term` has the normal form and every node is higher than its
/// children; for tests and fuzzers, which check whole results.
bool IsNormalTerm(const TTerm* term);

/// How a power L^R with R free of x is differentiated when L is neither a number nor x itself.
enum class TPowerRule {
    Listed,           ///< e^(R·ln L) · (R·ln L)', the derivative the formula window lists
    ConstantExponent, ///< R · L^(R-1) · L', which has a value where L <= 0 too
};

/// Bit 0 of Parse's options: an identifier of several letters is one variable.
inline constexpr uint8_t kLongVariables = 1;

/// The engine object: the variable registry and every operation on terms.
///
/// Ownership: constructors take over the terms passed to them, also when they fail; FreeTerm releases
/// a term and everything it owns. Formula records live until the engine is destroyed, which releases
/// them with their bodies and the whole registry.
class TKorvex {
  public:
    /// Trees higher than this are refused, so that no recursion over a term can exhaust the stack.
    static constexpr int32_t kMaxTermHeight = 1000;
    /// A derivative that needs more new nodes than this is refused instead of exhausting memory.
    static constexpr std::size_t kMaxDerivativeNodes = 200'000;

    tvariable* FirstVariable = nullptr;
    std::function<void(TKorvex&, tvariable*)> OnNewVariable;

    TKorvex() = default;
    ~TKorvex();
    TKorvex(const TKorvex&) = delete;
    TKorvex& operator=(const TKorvex&) = delete;
    /// Releases every formula record and the whole registry: the engine is as new. Whoever holds
    /// terms or variables of the engine lets go of them first.
    void Clear();
    /// Rises with every Clear. Records and variables are freed only there, so while the generation
    /// stays the same, an address names the same record or variable it named before.
    std::size_t Generation() const { return generation_; }

    // Terms and registry
    void FreeTerm(TTerm* term);
    TTerm* NewNumber(double value);
    TTerm* NewVariableTerm(const std::string& name);
    TTerm* NewFunctionTerm(TFunctionOperator func, TTerm* argument);
    TTerm* NewProduct();
    TFactorCell* NewFactorCell(TTerm* term, TFactorCell* next);
    void FreeFactorCell(TFactorCell* cell);
    tvariable* FindVariable(const std::string& name) const;
    /// Overwrites the variable's number term in place; the renderer calls this once per column.
    void SetVariableValue(tvariable* variable, double x) {
        if (variable->value && variable->value->kind == nkNumber)
            variable->value->value = x;
        else
            ReplaceVariableValue(variable, x);
    }
    TVariableArray CollectVariables(const TTerm* term) const;
    /// How many nodes the engine has made so far. Evaluating makes none once the variables have values.
    std::size_t NodesMade() const { return nodesMade_; }
    TTerm* NewFormula(tvariable* argVariable, TTerm* body);
    TTerm* MakeFormula(const std::string& argName, TTerm* body);

    // Normalising constructors
    TTerm* AddTerms(TTerm* a, TTerm* b);
    TTerm* SubtractTerms(TTerm* a, TTerm* b);
    TTerm* MultiplyTerms(TTerm* a, TTerm* b);
    TTerm* NewTimesTerm(TTerm* a, TTerm* b);
    TTerm* DivideTerms(TTerm* a, TTerm* b);
    TTerm* PowerTerms(TTerm* a, TTerm* b);
    TTerm* ExpTerm(TTerm* a);
    TTerm* LnTerm(TTerm* a);

    // Parser and printer
    TTerm* Parse(const std::string& text, uint8_t options);
    std::string TermToString(const TTerm* term) const;

    // Evaluation
    double Evaluate(const TTerm* term) const;
    /// The same arithmetic as Evaluate, reporting a failure by its result instead of an exception.
    bool TryEvaluate(const TTerm* term, double& result) const noexcept;

    // Differentiation
    TTerm* DeriveFormula(const TTerm* formula);
    TTerm* Derive(const TTerm* term, const tvariable* x);
    /// The derivative by Derive's rules, except that every power L^R with R free of x is
    /// differentiated as R·L^(R-1)·L', so that it has a value where L <= 0 and the power has one.
    /// Null when term has no power that Derive differentiates through ln L: the result would be
    /// Derive's own.
    TTerm* DeriveByPowerRule(const TTerm* term, const tvariable* x);
    TTerm* CopyTerm(const TTerm* term);
    TTerm* copyone(const TTerm* node);
    bool containsVariable(const TTerm* term, const tvariable* v) const;

  private:
    TTerm* NewNode(TNodeKind kind);
    TTerm* DeriveBy(TPowerRule powerRule, const TTerm* term, const tvariable* x);
    void CheckHeight(int32_t height) const;
    void ReplaceVariableValue(tvariable* variable, double x);
    TTerm* NewOperator(char op, TTerm* left, TTerm* right);
    TTerm* NewProductOf(TTerm* coefficient, TTerm* first, TTerm* second);
    void InsertFactor(TTerm* product, TFactorCell** link, TTerm* factor);
    void MergeProducts(TTerm* A, TTerm* B);

    std::vector<TTerm*> formulas_; ///< every formula record, released with the engine
    std::size_t nodesMade_ = 0;    ///< new nodes so far; differentiation keeps to a budget of them
    std::size_t nodeLimit_ = SIZE_MAX;
    std::size_t generation_ = 0;
};

/// Reads one number from the start of text (an optional sign, digits, optionally '.' and digits).
double ReadNumber(const std::string& text);
/// Where ReadNumber found the digits of its number: from begin up to, not including, end.
struct TNumberSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};
/// ReadNumber that also tells where the number's digits stand in text.
double ReadNumber(const std::string& text, TNumberSpan& digits);
/// 10 · depth plus the base priority of op: 1 for + -, 2 for * / :, 3 for ^.
int OperatorPriority(char op, int depth);
/// The number text: 15 significant digits, fixed from 1E-4 to below 1E15, '.' as separator.
std::string FormatNumber(double value);
/// The power function base^exponent of number folding and evaluation; throws the arithmetic errors.
double PowerFunction(double base, double exponent);
