#pragma once

// A curve's value and slope worked out from its term in long double, apart from the engine's
// evaluator and its symbolic derivative: the tree is walked once with forward differentiation (each
// node carries its value and its derivative by x). Beside them it carries a bound on how far an
// evaluation in double may stray, so that a check can tell a wrong answer from one that double
// arithmetic cannot resolve.

#include <cmath>
#include <optional>
#include <vector>

#include "mathObjects.h"

/// Value and slope at a point, each with the magnitude that bounds the rounding of a double evaluation:
/// a double evaluation of the same term lies within kDoubleNoise · magnitude of the true value.
struct TJet {
    long double value = 0;
    long double slope = 0; ///< NaN where the curve has no derivative (a kink, a jump, an infinite slope)
    long double valueMagnitude = 0;
    long double slopeMagnitude = 0;
    /// The listed derivative, a formula of its own, may have no value here although the slope has one:
    /// a part without a slope was multiplied by 0 (x^x · x at 0, a limit), or the quotient rule squares
    /// a denominator beyond the range of the doubles.
    bool slopeMayHaveNoValue = false;

    long double ValueNoise() const;
    long double SlopeNoise() const;
    bool HasSlope() const { return std::isfinite(slope); }
};

/// The rounding of one double operation, times a margin for the different but equivalent forms in
/// which the engine may hold or differentiate the term.
inline constexpr long double kDoubleNoise = 0x1p-53L * 256;

class TIndependentCurve {
  public:
    /// body as a function of x; every other variable must be given a value before At.
    TIndependentCurve(const TTerm* body, const tvariable* x) : body_(body), x_(x) {}

    void SetParameter(const tvariable* parameter, double value);

    /// The jet at x, or nothing where the term has no value there (as the engine's evaluator has it:
    /// division by 0, logarithms of numbers not above 0, roots of negative numbers, results beyond
    /// the range of a double).
    std::optional<TJet> At(long double x) const;

  private:
    std::optional<TJet> Node(const TTerm* term, long double x) const;
    std::optional<long double> ParameterValue(const tvariable* parameter) const;

    const TTerm* body_;
    const tvariable* x_;
    std::vector<std::optional<long double>> parameters_; ///< by the variables' registry index
};
