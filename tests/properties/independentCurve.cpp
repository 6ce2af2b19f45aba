#include "independentCurve.h"

#include <cfloat>
#include <limits>

namespace {

constexpr long double kNoSlope = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kLargestTrigArgument = 9223372036854775808.0L;
// A value that flips between two whole numbers under rounding is off by about 1; as a magnitude
// that is 1 / the rounding of one operation.
constexpr long double kFlipMagnitude = 2 / 0x1p-53L;

// A product that is 0 when either factor is, even where the other is infinite: a slope term of
// 0 · (an infinite factor) has no part in the result.
long double Times(long double a, long double b) {
    return a == 0 || b == 0 ? 0 : a * b;
}

bool Representable(long double value) {
    return std::isfinite(value) && std::fabs(value) <= static_cast<long double>(DBL_MAX);
}

// A result below the normal doubles keeps only some of its digits in double arithmetic, or none: the
// engine's c·c·i with c = 1E-266 and i = 1E277 is 0, where the long double result is 1E-255. What may
// be lost is a normal double's smallest value, which the noise carries on through what follows.
long double UnderflowMagnitude(long double value) {
    const bool underflows = value != 0 && std::fabs(value) < static_cast<long double>(DBL_MIN);
    return underflows ? static_cast<long double>(DBL_MIN) / kDoubleNoise : 0;
}

// The listed derivative of a power is the power times the slope of its exponent's product with the
// logarithm of its base, so a power that underflows takes its slope with it there, by as much as the
// power's own loss times that second factor.
void AddPowersUnderflow(TJet& jet) {
    const long double lost = UnderflowMagnitude(jet.value);
    if (lost > 0 && jet.HasSlope()) jet.slopeMagnitude += lost * std::fabs(jet.slope / jet.value);
}

std::optional<TJet> Checked(TJet jet) {
    if (!Representable(jet.value)) return std::nullopt;
    jet.valueMagnitude += UnderflowMagnitude(jet.value);
    jet.slopeMagnitude += UnderflowMagnitude(jet.slope);
    if (!std::isfinite(jet.slope) || !std::isfinite(jet.slopeMagnitude)) jet.slope = kNoSlope;
    if (!std::isfinite(jet.valueMagnitude)) jet.valueMagnitude = std::numeric_limits<long double>::infinity();
    return jet;
}

// An exponent the engine raises to by repeated squaring, which also serves negative bases.
bool WholeExponent(long double exponent) {
    return std::fabs(exponent) <= 2147483647.0L && exponent == std::trunc(exponent);
}

// u^c for a constant c.
std::optional<TJet> ConstantPower(const TJet& u, long double c) {
    if (c == 0) return TJet{1, 0, 1, 0};
    if (c == 1) return u;
    if (u.value == 0 && c < 0) return std::nullopt;
    if (u.value < 0 && !WholeExponent(c)) return std::nullopt;
    const long double value = std::pow(u.value, c);
    const long double outer = c * std::pow(u.value, c - 1); // d(u^c)/du
    const long double outerSlope = c * (c - 1) * std::pow(u.value, c - 2);
    TJet jet;
    jet.value = value;
    jet.slope = Times(outer, u.slope);
    // Repeated squaring rounds once per halving of the exponent.
    jet.valueMagnitude =
        Times(std::fabs(outer), u.valueMagnitude) + std::fabs(value) * (1 + std::log2(std::fabs(c) + 1));
    jet.slopeMagnitude = Times(std::fabs(outer), u.slopeMagnitude) +
                         Times(std::fabs(Times(outerSlope, u.slope)), u.valueMagnitude) +
                         std::fabs(jet.slope);
    AddPowersUnderflow(jet);
    return Checked(jet);
}

// u^w for an exponent that changes with x: e^(w ln u).
std::optional<TJet> VariablePower(const TJet& u, const TJet& w) {
    if (w.slope == 0) {
        std::optional<TJet> jet = ConstantPower(u, w.value);
        if (jet && u.value > 0) // the exponent's own rounding
            jet->valueMagnitude += std::fabs(jet->value * std::log(u.value)) * w.valueMagnitude;
        return jet;
    }
    if (w.value == 0) return TJet{1, kNoSlope, 1, 0};
    if (u.value == 0 && w.value > 0) return TJet{0, kNoSlope, 0, 0};
    if (u.value <= 0 && !WholeExponent(w.value)) return std::nullopt;
    if (u.value == 0) return std::nullopt;
    const long double value = std::pow(u.value, w.value);
    TJet jet;
    jet.value = value;
    if (u.value < 0) {
        jet.slope = kNoSlope; // a negative base has no logarithm
        jet.valueMagnitude =
            std::fabs(value) * (1 + std::fabs(w.value) * u.valueMagnitude / std::fabs(u.value));
        return Checked(jet);
    }
    const long double lnU = std::log(u.value);
    const long double inner = w.slope * lnU + w.value * u.slope / u.value;
    jet.slope = value * inner;
    const long double spread =
        std::fabs(lnU) * w.valueMagnitude + std::fabs(w.value) * u.valueMagnitude / u.value;
    jet.valueMagnitude = std::fabs(value) * (1 + spread);
    jet.slopeMagnitude =
        std::fabs(jet.slope) * (1 + spread) +
        std::fabs(value) *
            (std::fabs(lnU) * w.slopeMagnitude + std::fabs(w.slope) * u.valueMagnitude / u.value +
             w.valueMagnitude * std::fabs(u.slope) / u.value +
             std::fabs(w.value) * u.slopeMagnitude / u.value +
             std::fabs(w.value * u.slope) * u.valueMagnitude / (u.value * u.value));
    AddPowersUnderflow(jet);
    return Checked(jet);
}

std::optional<TJet> Sum(const TJet& a, const TJet& b, long double sign) {
    return Checked({a.value + sign * b.value, a.slope + sign * b.slope, a.valueMagnitude + b.valueMagnitude,
                    a.slopeMagnitude + b.slopeMagnitude});
}

std::optional<TJet> Product(const TJet& a, const TJet& b) {
    TJet jet;
    jet.slopeMayHaveNoValue = (a.value == 0 && !b.HasSlope()) || (b.value == 0 && !a.HasSlope());
    jet.value = a.value * b.value;
    jet.slope = Times(a.value, b.slope) + Times(b.value, a.slope);
    jet.valueMagnitude = a.valueMagnitude * b.valueMagnitude + std::fabs(jet.value);
    jet.slopeMagnitude = Times(a.valueMagnitude, b.slopeMagnitude) +
                         Times(b.valueMagnitude, a.slopeMagnitude) + std::fabs(jet.slope);
    return Checked(jet);
}

std::optional<TJet> Quotient(const TJet& a, const TJet& b) {
    if (b.value == 0) return std::nullopt;
    const long double q = a.value / b.value;
    const long double absB = std::fabs(b.value);
    TJet jet;
    const long double square = b.value * b.value;
    jet.slopeMayHaveNoValue =
        square > static_cast<long double>(DBL_MAX) || square < static_cast<long double>(DBL_MIN);
    jet.value = q;
    jet.slope = (a.slope - Times(q, b.slope)) / b.value;
    jet.valueMagnitude = a.valueMagnitude / absB + std::fabs(q) * b.valueMagnitude / absB + std::fabs(q);
    jet.slopeMagnitude = a.slopeMagnitude / absB + std::fabs(a.slope) * b.valueMagnitude / (absB * absB) +
                         jet.valueMagnitude * std::fabs(b.slope) / absB +
                         std::fabs(q) * b.slopeMagnitude / absB + std::fabs(jet.slope);
    return Checked(jet);
}

// f(u) from f, f' and f'' at u.
std::optional<TJet> Chain(const TJet& u, long double value, long double outer, long double outerSlope) {
    TJet jet;
    jet.value = value;
    jet.slope = Times(outer, u.slope);
    jet.valueMagnitude = Times(std::fabs(outer), u.valueMagnitude) + std::fabs(value);
    jet.slopeMagnitude = Times(std::fabs(outer), u.slopeMagnitude) +
                         Times(std::fabs(Times(outerSlope, u.slope)), u.valueMagnitude) +
                         std::fabs(jet.slope);
    return Checked(jet);
}

// A step function (sign, int): flat between its steps, without a slope on them.
std::optional<TJet> Step(const TJet& u, long double value, bool onStep, bool nearStep) {
    TJet jet{value, onStep && u.slope != 0 ? kNoSlope : 0, std::fabs(value), 0};
    if (nearStep) jet.valueMagnitude += kFlipMagnitude;
    return Checked(jet);
}

std::optional<TJet> Function(TFunctionOperator func, const TJet& u) {
    const long double a = u.value;
    const long double noise = kDoubleNoise * u.valueMagnitude;
    switch (func) {
    case foSin:
        if (std::fabs(a) >= kLargestTrigArgument) return TJet{0, kNoSlope, 0, 0};
        return Chain(u, std::sin(a), std::cos(a), -std::sin(a));
    case foCos:
        if (std::fabs(a) >= kLargestTrigArgument) return TJet{0, kNoSlope, 0, 0};
        return Chain(u, std::cos(a), -std::sin(a), -std::cos(a));
    case foTan: {
        if (std::fabs(a) >= kLargestTrigArgument) return std::nullopt;
        const long double t = std::tan(a);
        return Chain(u, t, 1 + t * t, 2 * t * (1 + t * t));
    }
    case foExp: {
        const long double e = std::exp(a);
        return Chain(u, e, e, e);
    }
    case foLn:
        if (a <= 0) return std::nullopt;
        return Chain(u, std::log(a), 1 / a, -1 / (a * a));
    case foSqrt: {
        if (a < 0) return std::nullopt;
        const long double root = std::sqrt(a);
        if (a == 0) return TJet{0, u.slope == 0 ? 0 : kNoSlope, std::sqrt(u.valueMagnitude), 0};
        return Chain(u, root, 1 / (2 * root), -1 / (4 * root * a));
    }
    case foAbs:
        // At the kink, and where rounding may put a double evaluation on either side of it (or on it),
        // the slope is not one number.
        if (std::fabs(a) <= noise)
            return TJet{std::fabs(a), u.slope == 0 ? 0 : kNoSlope, u.valueMagnitude, 0};
        return Chain(u, std::fabs(a), a < 0 ? -1 : 1, 0);
    case foSign: return Step(u, a < 0 ? -1 : (a > 0 ? 1 : 0), a == 0, std::fabs(a) <= noise);
    case foInt: {
        if (!(std::fabs(a) < kLargestTrigArgument)) return std::nullopt;
        const long double whole = std::trunc(a);
        const long double nearest = std::round(a);
        return Step(u, whole, a == whole && a != 0, a != 0 && std::fabs(a - nearest) <= noise);
    }
    case foAsin:
    case foAcos:
    case foAtan: break;
    }
    if (func == foAtan) return Chain(u, std::atan(a), 1 / (1 + a * a), -2 * a / ((1 + a * a) * (1 + a * a)));
    const long double q = 1 - a * a;
    if (q < 0) return std::nullopt;
    const long double root = std::sqrt(q);
    const long double sign = func == foAsin ? 1 : -1;
    const long double value = func == foAsin ? std::asin(a) : std::acos(a);
    if (q == 0) return TJet{value, kNoSlope, std::fabs(value) + std::sqrt(2 * u.valueMagnitude), 0};
    return Chain(u, value, sign / root, sign * a / (q * root));
}

} // namespace

long double TJet::ValueNoise() const {
    return kDoubleNoise * valueMagnitude;
}

long double TJet::SlopeNoise() const {
    return kDoubleNoise * slopeMagnitude;
}

void TIndependentCurve::SetParameter(const tvariable* parameter, double value) {
    const auto at = static_cast<std::size_t>(parameter->index);
    if (at >= parameters_.size()) parameters_.resize(at + 1);
    parameters_[at] = value;
}

std::optional<long double> TIndependentCurve::ParameterValue(const tvariable* parameter) const {
    const auto at = static_cast<std::size_t>(parameter->index);
    if (at < parameters_.size() && parameters_[at]) return parameters_[at];
    if (parameter->value && parameter->value->kind == nkNumber) return parameter->value->value;
    return std::nullopt;
}

std::optional<TJet> TIndependentCurve::At(long double x) const {
    return Node(body_, x);
}

namespace {

// Where the listed derivative of a part may have no value, that of the whole may have none either.
std::optional<TJet> CarryLimit(std::optional<TJet> jet, bool partIsLimit) {
    if (jet && partIsLimit) jet->slopeMayHaveNoValue = true;
    return jet;
}

} // namespace

std::optional<TJet> TIndependentCurve::Node(const TTerm* term, long double x) const {
    switch (term->kind) {
    case nkNumber: return TJet{term->value, 0, std::fabs(term->value), 0};
    case nkVariable: {
        TJet base;
        if (term->variable == x_) {
            base = {x, 1, std::fabs(x), 1};
        } else {
            const std::optional<long double> value = ParameterValue(term->variable);
            if (!value) return std::nullopt;
            base = {*value, 0, std::fabs(*value), 0};
        }
        return ConstantPower(base, term->exponent->value);
    }
    case nkOperator: {
        const std::optional<TJet> a = Node(term->left, x);
        if (!a) return std::nullopt;
        const std::optional<TJet> b = Node(term->right, x);
        if (!b) return std::nullopt;
        const bool partIsLimit = a->slopeMayHaveNoValue || b->slopeMayHaveNoValue;
        switch (term->op) {
        case '+': return CarryLimit(Sum(*a, *b, 1), partIsLimit);
        case '-': return CarryLimit(Sum(*a, *b, -1), partIsLimit);
        case '*': return CarryLimit(Product(*a, *b), partIsLimit);
        case '/':
        case ':': return CarryLimit(Quotient(*a, *b), partIsLimit);
        case '^': return CarryLimit(VariablePower(*a, *b), partIsLimit);
        }
        return std::nullopt;
    }
    case nkProduct: {
        std::optional<TJet> result = Node(term->coefficient, x);
        for (const TFactorCell* cell = term->factors; cell && result; cell = cell->next) {
            const std::optional<TJet> factor = Node(cell->term, x);
            if (!factor) return std::nullopt;
            result = CarryLimit(Product(*result, *factor),
                                result->slopeMayHaveNoValue || factor->slopeMayHaveNoValue);
        }
        return result;
    }
    case nkFunction: {
        const std::optional<TJet> u = Node(term->argument, x);
        if (!u) return std::nullopt;
        return CarryLimit(Function(term->func, *u), u->slopeMayHaveNoValue);
    }
    case nkFormula: break;
    }
    return std::nullopt;
}
