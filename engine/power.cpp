#include <array>
#include <cfloat>
#include <utility>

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

// The result of the squaring as the double it stands for: 1/result for a negative exponent, with
// the failures of a result that a double cannot hold.
double RoundIntegerPower(long double result, bool negative, TFault& fault) {
    if (negative) {
        if (result == 0.0L) return Fail(fault, TFault::DivideByZero);
        result = 1.0L / result;
    }
    if (std::fabs(result) > static_cast<long double>(DBL_MAX)) return Fail(fault, TFault::Overflow);
    return static_cast<double>(result);
}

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
    return RoundIntegerPower(result, n < 0, fault);
}

// IntegerPower's loop unrolled for an exponent known when compiling: the same multiplications in the
// same order, with no branch, so that the 80-bit multiplications of neighbouring columns overlap.
template <uint64_t Bits> long double MultiplySquares(long double result, long double square) {
    if constexpr ((Bits & 1U) != 0) result *= square;
    if constexpr (Bits > 1)
        return MultiplySquares<(Bits >> 1U)>(result, square * square);
    else
        return result;
}

template <uint64_t Magnitude>
void UnrolledPowerColumns(double* out, const double* bases, bool negative, TFault* faults,
                          std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        const double base = bases[i];
        out[i] = base == 0.0 && !negative
                     ? 0.0
                     : RoundIntegerPower(MultiplySquares<Magnitude>(1.0L, base), negative, faults[i]);
    }
}

using PowerColumnsFunction = void (*)(double*, const double*, bool, TFault*, std::size_t);

// Plotted polynomials rarely go beyond this degree; higher exponents take the loop.
constexpr uint64_t kLargestUnrolled = 32;

template <std::size_t... Magnitudes>
constexpr std::array<PowerColumnsFunction, sizeof...(Magnitudes)>
UnrolledTable(std::index_sequence<Magnitudes...>) {
    return {&UnrolledPowerColumns<Magnitudes>...};
}

constexpr auto kUnrolledPowerColumns = UnrolledTable(std::make_index_sequence<kLargestUnrolled + 1>{});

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
    const auto magnitude = static_cast<uint64_t>(n < 0 ? -n : n);
    if (magnitude <= kLargestUnrolled) {
        kUnrolledPowerColumns[magnitude](out, bases, n < 0, faults, width);
        return;
    }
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
