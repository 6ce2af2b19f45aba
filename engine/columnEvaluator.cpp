#include "columnEvaluator.h"

#include <algorithm>
#include <bit>

namespace {

// The arithmetic of an operator runs unchecked over the whole slice, where the compiler can use
// vector instructions; only a slice with a result that is not finite is then settled column by
// column with the scalar evaluator's checks. A non-finite result tells every failure of these
// operations apart by itself: a ÷ 0 gives NaN exactly when a is 0 or NaN, and ±inf otherwise.

template <char Op> double Raw(double a, double b) {
    if constexpr (Op == '+') return a + b;
    if constexpr (Op == '-') return a - b;
    if constexpr (Op == '*') return a * b;
    if constexpr (Op == '/') return a / b;
}

template <char Op> double Settle(double result, double b, TFault& fault) {
    if constexpr (Op == '/') {
        if (b == 0.0) return Fail(fault, std::isnan(result) ? TFault::Invalid : TFault::DivideByZero);
    }
    return CheckResult(result, fault);
}

// The top bit is set when value is ±inf or NaN (all exponent bits set: adding one to them carries
// into the top bit), else clear; plain integer arithmetic, so that a loop that gathers it over a slice
// with | is vectorised.
uint64_t NotFiniteBit(double value) {
    constexpr uint64_t kExponentBits = 0x7FF0000000000000;
    constexpr uint64_t kExponentOne = 0x0010000000000000;
    return (std::bit_cast<uint64_t>(value) & kExponentBits) + kExponentOne;
}

bool AnyNotFinite(uint64_t gatheredBits) {
    return (gatheredBits >> 63U) != 0;
}

// out[i] = left[i] op right(i); out may be left.
template <char Op, typename Right>
void CombineColumns(double* out, const double* left, Right right, TFault* faults, std::size_t width) {
    uint64_t notFinite = 0;
    for (std::size_t i = 0; i < width; ++i) {
        out[i] = Raw<Op>(left[i], right(i));
        notFinite |= NotFiniteBit(out[i]);
    }
    if (!AnyNotFinite(notFinite)) [[likely]]
        return;
    for (std::size_t i = 0; i < width; ++i)
        out[i] = Settle<Op>(out[i], right(i), faults[i]);
}

template <char Op>
void Combine(double* out, const double* left, const double* right, TFault* faults, std::size_t width) {
    CombineColumns<Op>(
        out, left, [right](std::size_t i) { return right[i]; }, faults, width);
}

template <char Op>
void CombineWithValue(double* out, const double* left, double right, TFault* faults, std::size_t width) {
    CombineColumns<Op>(
        out, left, [right](std::size_t) { return right; }, faults, width);
}

void PowerColumns(double* out, const double* bases, const double* exponents, TFault* faults,
                  std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        out[i] = EvaluatorPower(bases[i], exponents[i], faults[i]);
}

// out[i] = bases[i]^exponent; squares and cubes as EvaluatorPower computes them.
void RaiseToExponent(double* out, const double* bases, double exponent, TFault* faults, std::size_t width) {
    if (exponent == 1.0) {
        if (out != bases) std::copy_n(bases, width, out);
        return;
    }
    if (exponent == 2.0 || exponent == 3.0) {
        uint64_t notFinite = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const double base = bases[i];
            out[i] = exponent == 2.0 ? base * base : base * base * base;
            notFinite |= NotFiniteBit(out[i]);
        }
        if (!AnyNotFinite(notFinite)) [[likely]]
            return;
        for (std::size_t i = 0; i < width; ++i)
            out[i] = CheckResult(out[i], faults[i]);
        return;
    }
    CheckedPowerColumns(out, bases, exponent, faults, width);
}

template <TFunctionOperator Func>
void ApplyFunction(double* out, const double* arguments, TFault* faults, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        out[i] = CheckedFunction(Func, arguments[i], faults[i]);
}

// Byte stores may alias the evaluator's members, so the loop runs on copies of them, which lets the
// compiler vectorise it.
void MarkSucceeded(const TFault* faults, uint8_t* succeeded, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        succeeded[i] = faults[i] == TFault::None;
}

// A failure of an operand that is the same in every column, recorded in each column at its turn.
void FailAll(TFault fault, TFault* faults, std::size_t width) {
    if (fault == TFault::None) return;
    for (std::size_t i = 0; i < width; ++i)
        Fail(faults[i], fault);
}

} // namespace

void TColumnEvaluator::Evaluate(const TTerm* term, const tvariable* argument, std::span<const double> xs,
                                const TVariableValues* values, std::span<double> results,
                                std::span<uint8_t> succeeded) {
    argument_ = argument;
    values_ = values;
    for (std::size_t start = 0; start < xs.size(); start += kSliceWidth) {
        width_ = std::min(kSliceWidth, xs.size() - start);
        xs_ = xs.data() + start;
        std::fill_n(faults_, width_, TFault::None);
        double* out = results.data() + start;
        const double* column = Values(term, out, 0);
        if (column != out) std::copy_n(column, width_, out);
        MarkSucceeded(faults_, succeeded.data() + start, width_);
    }
}

double* TColumnEvaluator::Buffer(int32_t level) {
    const auto at = static_cast<std::size_t>(level);
    while (buffers_.size() <= at)
        buffers_.push_back(std::make_unique<double[]>(kSliceWidth));
    return buffers_[at].get();
}

// Numbers and the variables other than the argument have one value for the whole slice, computed
// once, with the failure it has in every column.
bool TColumnEvaluator::Uniform(const TTerm* t, double& value, TFault& fault) const {
    fault = TFault::None;
    if (t->kind == nkNumber) {
        value = t->value;
        return true;
    }
    if (t->kind != nkVariable || t->variable == argument_) return false;
    const double* known = nullptr;
    if (values_)
        known = values_->Find(t->variable);
    else if (t->variable->value)
        known = &t->variable->value->value;
    if (!known) [[unlikely]] {
        value = Fail(fault, TFault::UnsetVariable);
        return true;
    }
    value = EvaluatorPower(*known, t->exponent->value, fault);
    return true;
}

// The values of t in the slice: in out, or straight in the columns when t is the plain argument.
// Buffer(level) and those above it are free for the operands of t; the ones below belong to its
// ancestors.
const double* TColumnEvaluator::Values(const TTerm* t, double* out, int32_t level) {
    double value = 0.0;
    TFault fault = TFault::None;
    if (Uniform(t, value, fault)) {
        std::fill_n(out, width_, value);
        FailAll(fault, faults_, width_);
        return out;
    }
    switch (t->kind) {
    case nkNumber: break;
    case nkVariable:
        if (t->exponent->value == 1.0) return xs_;
        RaiseToExponent(out, xs_, t->exponent->value, faults_, width_);
        return out;
    case nkOperator: Operator(t, out, level); return out;
    case nkProduct: Product(t, out, level); return out;
    case nkFunction: Function(t, out, level); return out;
    case nkFormula: break;
    }
    std::fill_n(out, width_, 0.0);
    return out;
}

void TColumnEvaluator::Operator(const TTerm* t, double* out, int32_t level) {
    const double* left = Values(t->left, out, level);
    double value = 0.0;
    TFault fault = TFault::None;
    if (Uniform(t->right, value, fault)) {
        FailAll(fault, faults_, width_);
        switch (t->op) {
        case '+': CombineWithValue<'+'>(out, left, value, faults_, width_); return;
        case '-': CombineWithValue<'-'>(out, left, value, faults_, width_); return;
        case '*': CombineWithValue<'*'>(out, left, value, faults_, width_); return;
        case '/':
        case ':': CombineWithValue<'/'>(out, left, value, faults_, width_); return;
        case '^': RaiseToExponent(out, left, value, faults_, width_); return;
        }
    } else {
        const double* right = Values(t->right, Buffer(level), level + 1);
        switch (t->op) {
        case '+': Combine<'+'>(out, left, right, faults_, width_); return;
        case '-': Combine<'-'>(out, left, right, faults_, width_); return;
        case '*': Combine<'*'>(out, left, right, faults_, width_); return;
        case '/':
        case ':': Combine<'/'>(out, left, right, faults_, width_); return;
        case '^': PowerColumns(out, left, right, faults_, width_); return;
        }
    }
    std::fill_n(out, width_, 0.0);
}

// r = coefficient, then r = factor · r for each factor in list order. Products are commutative in
// floating point, so r · factor is the same number. The factors before the first that varies by
// column give one r for the whole slice.
void TColumnEvaluator::Product(const TTerm* t, double* out, int32_t level) {
    double uniform = t->coefficient->value;
    TFault uniformFault = TFault::None;
    const TFactorCell* cell = t->factors;
    for (; cell; cell = cell->next) {
        double value = 0.0;
        TFault fault = TFault::None;
        if (!Uniform(cell->term, value, fault)) break;
        if (uniformFault == TFault::None) uniformFault = fault;
        uniform = CheckedMultiply(value, uniform, uniformFault);
    }
    FailAll(uniformFault, faults_, width_);
    if (!cell) {
        std::fill_n(out, width_, uniform);
        return;
    }
    CombineWithValue<'*'>(out, Values(cell->term, out, level), uniform, faults_, width_);
    for (cell = cell->next; cell; cell = cell->next) {
        double value = 0.0;
        TFault fault = TFault::None;
        if (Uniform(cell->term, value, fault)) {
            FailAll(fault, faults_, width_);
            CombineWithValue<'*'>(out, out, value, faults_, width_);
        } else {
            Combine<'*'>(out, out, Values(cell->term, Buffer(level), level + 1), faults_, width_);
        }
    }
}

void TColumnEvaluator::Function(const TTerm* t, double* out, int32_t level) {
    const double* a = Values(t->argument, out, level);
    switch (t->func) {
    case foSin: ApplyFunction<foSin>(out, a, faults_, width_); return;
    case foCos: ApplyFunction<foCos>(out, a, faults_, width_); return;
    case foTan: ApplyFunction<foTan>(out, a, faults_, width_); return;
    case foExp: ApplyFunction<foExp>(out, a, faults_, width_); return;
    case foLn: ApplyFunction<foLn>(out, a, faults_, width_); return;
    case foSqrt: ApplyFunction<foSqrt>(out, a, faults_, width_); return;
    case foAbs: ApplyFunction<foAbs>(out, a, faults_, width_); return;
    case foSign: ApplyFunction<foSign>(out, a, faults_, width_); return;
    case foInt: ApplyFunction<foInt>(out, a, faults_, width_); return;
    case foAsin: ApplyFunction<foAsin>(out, a, faults_, width_); return;
    case foAcos: ApplyFunction<foAcos>(out, a, faults_, width_); return;
    case foAtan: ApplyFunction<foAtan>(out, a, faults_, width_); return;
    }
    std::fill_n(out, width_, 0.0);
}
