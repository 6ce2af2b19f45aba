/*
 * Computes the built-in functions of terms; a domain failure sets fault and mostly returns 0
 * rather than throwing.
 */
#include <cmath>
#include <cstdint>

#include "arithmetic.h"
#include "mathObjects.h"

namespace {

constexpr double kTwoTo63 = 9223372036854775808.0;

// Computes √(1 - a²); outside [-1, 1] or for NaN it sets Invalid and yields 0.
double ArcArgumentRoot(double a, TFault& fault) {
    const double q = 1.0 - a * a;
    if (!(q >= 0.0)) {
        fault = TFault::Invalid;
        return 0.0;
    }
    return std::sqrt(q);
}

} // namespace

double CheckedFunction(int32_t func, double a, TFault& fault) {
    switch (static_cast<TFunctionOperator>(func)) {
    // Magnitudes of 2^63 or more give 0 for sin and cos with no fault, while tan reports Invalid.
    case foSin: return std::fabs(a) >= kTwoTo63 ? 0.0 : std::sin(a);
    case foCos: return std::fabs(a) >= kTwoTo63 ? 0.0 : std::cos(a);
    case foTan:
        if (std::fabs(a) >= kTwoTo63) {
            fault = TFault::Invalid;
            return 0.0;
        }
        return CheckResult(std::tan(a), fault);
    case foExp: return CheckResult(std::exp(a), fault);
    case foLn:
        if (a <= 0.0) {
            // 0 reports DivideByZero, negatives Invalid.
            fault = a == 0.0 ? TFault::DivideByZero : TFault::Invalid;
            return 0.0;
        }
        return std::log(a);
    case foSqrt:
        if (a < 0.0) {
            fault = TFault::Invalid;
            return 0.0;
        }
        return std::sqrt(a);
    case foAbs: return std::fabs(a);
    // Zero returns a itself, keeping its sign.
    case foSign: return a < 0.0 ? -1.0 : (a > 0.0 ? 1.0 : a);
    case foInt:
        // The negated test also refuses NaN; inside the bound the int64 cast truncates toward
        // zero, e.g. -2.7 -> -2.
        if (!(std::fabs(a) < kTwoTo63)) {
            fault = TFault::Invalid;
            return 0.0;
        }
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
    // An unknown function number gives 0 with no fault.
    return 0.0;
}
