#include <cfloat>

#include "arithmetic.h"
#include "mathObjects.h"

void RaiseFault(TFault fault) {
    switch (fault) {
    case TFault::DivideByZero: RaiseDivideByZero();
    case TFault::Invalid: RaiseInvalidOperation();
    case TFault::Overflow: RaiseOverflow();
    case TFault::UnsetVariable:
    case TFault::None: break;
    }
    RaiseEngineError("internal error: no fault to raise");
}

namespace {

// The squaring runs in extended precision, so that intermediate results beyond the range of a
// double do not overflow or vanish before the final rounding decides.
double IntegerPower(double base, int64_t n, TFault& fault) {
    uint64_t bits = static_cast<uint64_t>(n < 0 ? -n : n);
    long double result = 1.0L;
    long double square = base;
    while (true) {
        if (bits & 1U) result *= square;
        bits >>= 1U;
        if (bits == 0) break;
        square *= square;
    }
    if (n < 0) {
        if (result == 0.0L) return Fail(fault, TFault::DivideByZero);
        result = 1.0L / result;
    }
    if (std::fabs(result) > static_cast<long double>(DBL_MAX)) return Fail(fault, TFault::Overflow);
    return static_cast<double>(result);
}

} // namespace

double CheckedPower(double base, double exponent, TFault& fault) {
    if (exponent == 0.0) return 1.0;
    if (base == 0.0 && exponent > 0.0) return 0.0;
    if (std::fabs(exponent) <= 2147483647.0 && exponent == std::trunc(exponent))
        return IntegerPower(base, static_cast<int64_t>(exponent), fault);
    // e^(exponent · ln base), with the logarithm's own failures first.
    if (std::isnan(base) || std::isnan(exponent) || base < 0.0) return Fail(fault, TFault::Invalid);
    if (base == 0.0) return Fail(fault, TFault::DivideByZero);
    return CheckResult(std::pow(base, exponent), fault);
}

void CheckedPowerColumns(double* out, const double* bases, double exponent, TFault* faults,
                         std::size_t width) {
    const bool integral =
        exponent != 0.0 && std::fabs(exponent) <= 2147483647.0 && exponent == std::trunc(exponent);
    if (!integral) {
        for (std::size_t i = 0; i < width; ++i)
            out[i] = CheckedPower(bases[i], exponent, faults[i]);
        return;
    }
    const auto n = static_cast<int64_t>(exponent);
    for (std::size_t i = 0; i < width; ++i) {
        const double base = bases[i];
        out[i] = base == 0.0 && exponent > 0.0 ? 0.0 : IntegerPower(base, n, faults[i]);
    }
}

double PowerFunction(double base, double exponent) {
    TFault fault = TFault::None;
    const double result = CheckedPower(base, exponent, fault);
    ThrowIfFault(fault);
    return result;
}
