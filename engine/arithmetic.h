#pragma once

// Checked floating-point arithmetic. The program treats an invalid operation, a division by
// zero and an overflow as errors, while underflow quietly gives a denormal or 0. Each
// operation here reports those three conditions in `fault` instead of trapping, so that the
// evaluator can run without exceptions and the throwing callers raise the matching message.
// A fault already recorded is never overwritten: the first failure of a computation is the one
// reported, and a failed operation returns 0 so that what follows stays harmless.

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>

#include "mathObjects.h"

enum class TFault : uint8_t { None, DivideByZero, Invalid, Overflow, UnsetVariable };

[[noreturn]] void RaiseFault(TFault fault);

inline void ThrowIfFault(TFault fault) {
    if (fault != TFault::None) [[unlikely]]
        RaiseFault(fault);
}

/// A result that is not finite came from finite operands: NaN is an invalid operation, ±inf an overflow.
template <std::floating_point T> inline TFault ClassifyNonFinite(T result) {
    return std::isnan(result) ? TFault::Invalid : TFault::Overflow;
}

inline double Fail(TFault& fault, TFault what) {
    if (fault == TFault::None) fault = what;
    return 0.0;
}

inline double CheckResult(double result, TFault& fault) {
    if (!std::isfinite(result)) [[unlikely]]
        return Fail(fault, ClassifyNonFinite(result));
    return result;
}

inline double CheckedAdd(double a, double b, TFault& fault) {
    return CheckResult(a + b, fault);
}
inline double CheckedSubtract(double a, double b, TFault& fault) {
    return CheckResult(a - b, fault);
}
inline double CheckedMultiply(double a, double b, TFault& fault) {
    return CheckResult(a * b, fault);
}

/// a / b: 0 / 0 is an invalid operation, any other a / 0 a division by zero. The page layouts
/// divide in long double, the evaluator in double.
template <std::floating_point T> inline T CheckedDivide(T a, T b, TFault& fault) {
    if (b == 0) [[unlikely]]
        return Fail(fault, (a == 0 || std::isnan(a)) ? TFault::Invalid : TFault::DivideByZero);
    const T quotient = a / b;
    if (!std::isfinite(quotient)) [[unlikely]]
        return Fail(fault, ClassifyNonFinite(quotient));
    return quotient;
}

/// CheckedDivide that raises the error of a failed division.
template <std::floating_point T> inline T DivideOrRaise(T a, T b) {
    TFault fault = TFault::None;
    const T quotient = CheckedDivide(a, b, fault);
    ThrowIfFault(fault);
    return quotient;
}

/// base^exponent: exponent 0 gives 1; base 0 with a positive exponent gives 0; an integral
/// exponent of magnitude up to 2^31-1 is done by repeated squaring (exact signs for negative
/// bases); anything else is e^(exponent·ln base).
double CheckedPower(double base, double exponent, TFault& fault);

/// out[i] = CheckedPower(bases[i], exponent) for a whole row, with the tests of the exponent done once.
void CheckedPowerColumns(double* out, const double* bases, double exponent, TFault* faults,
                         std::size_t width);

/// The power of the evaluator. Squares and cubes are the common powers of plotted formulas; computed
/// in double they give the same result as the general power function.
inline double EvaluatorPower(double base, double exponent, TFault& fault) {
    if (exponent == 1.0) return base;
    if (exponent == 2.0) return CheckResult(base * base, fault);
    if (exponent == 3.0) return CheckResult(base * base * base, fault);
    return CheckedPower(base, exponent, fault);
}

/// a op b for the operators of a term ('/' and ':' both divide), checked.
inline double CheckedOperation(char op, double a, double b, TFault& fault) {
    switch (op) {
    case '+': return CheckedAdd(a, b, fault);
    case '-': return CheckedSubtract(a, b, fault);
    case '*': return CheckedMultiply(a, b, fault);
    case '/':
    case ':': return CheckedDivide(a, b, fault);
    case '^': return EvaluatorPower(a, b, fault);
    }
    return 0.0;
}

inline constexpr double kTwoTo63 = 9223372036854775808.0;

inline double ArcArgumentRoot(double a, TFault& fault) {
    const double q = 1.0 - a * a;
    if (!(q >= 0.0)) return Fail(fault, TFault::Invalid);
    return std::sqrt(q);
}

/// The built-in function `func` of a; see TFunctionOperator.
inline double CheckedFunction(int32_t func, double a, TFault& fault) {
    switch (static_cast<TFunctionOperator>(func)) {
    case foSin: return std::fabs(a) >= kTwoTo63 ? 0.0 : std::sin(a);
    case foCos: return std::fabs(a) >= kTwoTo63 ? 0.0 : std::cos(a);
    case foTan:
        if (std::fabs(a) >= kTwoTo63) return Fail(fault, TFault::Invalid);
        return CheckResult(std::tan(a), fault);
    case foExp: return CheckResult(std::exp(a), fault);
    case foLn:
        if (a <= 0.0) return Fail(fault, a == 0.0 ? TFault::DivideByZero : TFault::Invalid);
        return std::log(a);
    case foSqrt:
        if (a < 0.0) return Fail(fault, TFault::Invalid);
        return std::sqrt(a);
    case foAbs: return std::fabs(a);
    case foSign: return a < 0.0 ? -1.0 : (a > 0.0 ? 1.0 : a);
    case foInt:
        if (!(std::fabs(a) < kTwoTo63)) return Fail(fault, TFault::Invalid);
        return static_cast<double>(static_cast<int64_t>(a));
    case foAsin: {
        const double root = ArcArgumentRoot(a, fault);
        return std::atan2(a, root);
    }
    case foAcos: {
        const double root = ArcArgumentRoot(a, fault);
        return std::atan2(root, a);
    }
    case foAtan: return std::atan2(a, 1.0);
    }
    return 0.0;
}
