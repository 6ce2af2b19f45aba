#include <array>
#include <bit>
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

// The top bit is set when |value| is the largest double or more, or NaN: adding the distance from the
// largest double to the top bit carries into it.
uint64_t AtDoubleLimitBit(double value) {
    constexpr uint64_t kMagnitudeBits = 0x7FFFFFFFFFFFFFFF;
    constexpr uint64_t kLargestToTopBit = 0x0010000000000001;
    return (std::bit_cast<uint64_t>(value) & kMagnitudeBits) + kLargestToTopBit;
}

// For a positive exponent the powers are first rounded straight to double in a loop without
// branches, where the multiplications of neighbouring columns overlap. A rounded power below the
// largest double cannot come from one above it, so only the columns at that limit are then settled
// by the exact test; a base of 0 gives 0, as CheckedPower has it.
template <uint64_t Magnitude>
void UnrolledPowerColumns(double* out, const double* bases, bool negative, TFault* faults,
                          std::size_t width) {
    if (negative) {
        for (std::size_t i = 0; i < width; ++i)
            out[i] = RoundIntegerPower(MultiplySquares<Magnitude>(1.0L, bases[i]), true, faults[i]);
        return;
    }
    for (std::size_t i = 0; i < width; ++i)
        out[i] = static_cast<double>(MultiplySquares<Magnitude>(1.0L, bases[i]));
    uint64_t atLimit = 0;
    for (std::size_t i = 0; i < width; ++i) {
        out[i] = bases[i] == 0.0 ? 0.0 : out[i];
        atLimit |= AtDoubleLimitBit(out[i]);
    }
    if ((atLimit >> 63U) == 0) [[likely]]
        return;
    for (std::size_t i = 0; i < width; ++i)
        if (!(std::fabs(out[i]) < DBL_MAX))
            out[i] = RoundIntegerPower(MultiplySquares<Magnitude>(1.0L, bases[i]), false, faults[i]);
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
