#pragma once

// Checked floating-point arithmetic. The program treats an invalid operation, a division by
// zero and an overflow as errors, while underflow quietly gives a denormal or 0. Each
// operation here reports those three conditions in `fault` instead of trapping, so that the
// evaluator can run without exceptions and the throwing callers raise the matching message.

#include <cmath>
#include <cstdint>

enum class TFault : uint8_t { None, DivideByZero, Invalid, Overflow, UnsetVariable };

[[noreturn]] void RaiseFault(TFault fault);

inline void ThrowIfFault(TFault fault) {
    if (fault != TFault::None) [[unlikely]]
        RaiseFault(fault);
}

/// A result that is not finite came from finite operands: NaN is an invalid operation, ±inf an overflow.
inline TFault ClassifyNonFinite(double result) {
    return std::isnan(result) ? TFault::Invalid : TFault::Overflow;
}

inline double CheckResult(double result, TFault& fault) {
    if (!std::isfinite(result)) [[unlikely]]
        fault = ClassifyNonFinite(result);
    return result;
}

inline double CheckedAdd(double a, double b, TFault& fault) { return CheckResult(a + b, fault); }
inline double CheckedSubtract(double a, double b, TFault& fault) { return CheckResult(a - b, fault); }
inline double CheckedMultiply(double a, double b, TFault& fault) { return CheckResult(a * b, fault); }

inline double CheckedDivide(double a, double b, TFault& fault) {
    if (b == 0.0) [[unlikely]] {
        fault = (a == 0.0 || std::isnan(a)) ? TFault::Invalid : TFault::DivideByZero;
        return 0.0;
    }
    return CheckResult(a / b, fault);
}

/// base^exponent: exponent 0 gives 1; base 0 with a positive exponent gives 0; an integral
/// exponent of magnitude up to 2^31-1 is done by repeated squaring (exact signs for negative
/// bases); anything else is e^(exponent·ln base).
double CheckedPower(double base, double exponent, TFault& fault);

/// The built-in function `func` of a; see TFunctionOperator.
double CheckedFunction(int32_t func, double a, TFault& fault);
