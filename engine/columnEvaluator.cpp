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

// out[i] = left(i) op right(i); out may be the array that left reads, never the one that right reads.
template <char Op, typename Left, typename Right>
void CombineColumns(double* out, Left left, Right right, TFault* faults, std::size_t width) {
    uint64_t notFinite = 0;
    for (std::size_t i = 0; i < width; ++i) {
        out[i] = Raw<Op>(left(i), right(i));
        notFinite |= NotFiniteBit(out[i]);
    }
    if (!AnyNotFinite(notFinite)) [[likely]]
        return;
    for (std::size_t i = 0; i < width; ++i)
        out[i] = Settle<Op>(out[i], right(i), faults[i]);
}

auto ColumnsOf(const double* columns) {
    return [columns](std::size_t i) { return columns[i]; };
}

// A function that cannot fail, applied to the columns as they are read.
template <TFunctionOperator Func> auto FunctionOfColumns(const double* columns) {
    return [columns](std::size_t i) {
        TFault none = TFault::None;
        return CheckedFunction(Func, columns[i], none);
    };
}

auto EveryColumn(double value) {
    return [value](std::size_t) { return value; };
}

template <typename Left, typename Right>
void Combine(char op, double* out, Left left, Right right, TFault* faults, std::size_t width) {
    switch (op) {
    case '+': CombineColumns<'+'>(out, left, right, faults, width); return;
    case '-': CombineColumns<'-'>(out, left, right, faults, width); return;
    case '*': CombineColumns<'*'>(out, left, right, faults, width); return;
    case '/':
    case ':': CombineColumns<'/'>(out, left, right, faults, width); return;
    }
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

// value op power or power op value, with power = bases[i]² or bases[i]³, in one pass. Unchecked as
// the operators are; a slice where the power or the result is not finite is worked out again column
// by column with the scalar evaluator's checks, so that each column gets its first failure and the
// value a failed step leaves.
template <char Op, int Exponent, bool PowerOnLeft>
void CombineWithPower(double* out, const double* bases, double value, TFault* faults, std::size_t width) {
    uint64_t notFinite = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const double base = bases[i];
        const double power = Exponent == 2 ? base * base : base * base * base;
        out[i] = PowerOnLeft ? Raw<Op>(power, value) : Raw<Op>(value, power);
        notFinite |= NotFiniteBit(power) | NotFiniteBit(out[i]);
    }
    if (!AnyNotFinite(notFinite)) [[likely]]
        return;
    for (std::size_t i = 0; i < width; ++i) {
        const double power = EvaluatorPower(bases[i], Exponent, faults[i]);
        out[i] = PowerOnLeft ? CheckedOperation(Op, power, value, faults[i])
                             : CheckedOperation(Op, value, power, faults[i]);
    }
}

template <int Exponent, bool PowerOnLeft>
void CombineWithPowerAs(char op, double* out, const double* bases, double value, TFault* faults,
                        std::size_t width) {
    switch (op) {
    case '+': CombineWithPower<'+', Exponent, PowerOnLeft>(out, bases, value, faults, width); return;
    case '-': CombineWithPower<'-', Exponent, PowerOnLeft>(out, bases, value, faults, width); return;
    case '*': CombineWithPower<'*', Exponent, PowerOnLeft>(out, bases, value, faults, width); return;
    case '/':
    case ':': CombineWithPower<'/', Exponent, PowerOnLeft>(out, bases, value, faults, width); return;
    }
}

template <bool PowerOnLeft>
void CombineWithPowerOf(int exponent, char op, double* out, const double* bases, double value, TFault* faults,
                        std::size_t width) {
    if (exponent == 2)
        CombineWithPowerAs<2, PowerOnLeft>(op, out, bases, value, faults, width);
    else
        CombineWithPowerAs<3, PowerOnLeft>(op, out, bases, value, faults, width);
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
        const TOperand result = Values(term, out, 0);
        if (!result.columns)
            std::fill_n(out, width_, result.value);
        else if (result.columns != out)
            std::copy_n(result.columns, width_, out);
        MarkSucceeded(faults_, succeeded.data() + start, width_);
    }
}

double* TColumnEvaluator::Buffer(int32_t level) {
    const auto at = static_cast<std::size_t>(level);
    while (buffers_.size() <= at)
        buffers_.push_back(std::make_unique<double[]>(kSliceWidth));
    return buffers_[at].get();
}

TColumnEvaluator::TOperand TColumnEvaluator::Uniform(double value, TFault fault) {
    FailAll(fault, faults_, width_);
    return {nullptr, value};
}

const double* TColumnEvaluator::Columns(TOperand operand, double* out) const {
    if (operand.columns) return operand.columns;
    std::fill_n(out, width_, operand.value);
    return out;
}

// The values of t in the slice: in out, straight in the columns when t is the plain argument, or one
// value for all columns when t does not depend on the argument. Buffer(level) and those above it are
// free for the operands of t; the ones below belong to its ancestors.
TColumnEvaluator::TOperand TColumnEvaluator::Values(const TTerm* t, double* out, int32_t level) {
    switch (t->kind) {
    case nkNumber: return {nullptr, t->value};
    case nkVariable: return Variable(t, out);
    case nkOperator: return Operator(t, out, level);
    case nkProduct: return Product(t, out, level);
    case nkFunction: return Function(t, out, level);
    case nkFormula: break;
    }
    return {nullptr, 0.0};
}

TColumnEvaluator::TOperand TColumnEvaluator::Variable(const TTerm* t, double* out) {
    if (t->variable == argument_) {
        if (t->exponent->value == 1.0) return {xs_, 0.0};
        RaiseToExponent(out, xs_, t->exponent->value, faults_, width_);
        return {out, 0.0};
    }
    const double* known = nullptr;
    if (values_)
        known = values_->Find(t->variable);
    else if (t->variable->value)
        known = &t->variable->value->value;
    if (!known) [[unlikely]]
        return Uniform(0.0, TFault::UnsetVariable);
    TFault fault = TFault::None;
    const double value = EvaluatorPower(*known, t->exponent->value, fault);
    return Uniform(value, fault);
}

// The argument squared or cubed beside a value is done in one pass instead of two.
int TColumnEvaluator::ArgumentPower(const TTerm* t) const {
    double exponent = 0.0;
    if (t->kind == nkVariable && t->variable == argument_) {
        exponent = t->exponent->value;
    } else if (t->kind == nkOperator && t->op == '^' && t->left->kind == nkVariable &&
               t->left->variable == argument_ && t->left->exponent->value == 1.0 &&
               t->right->kind == nkNumber) {
        exponent = t->right->value;
    }
    if (exponent == 2.0) return 2;
    if (exponent == 3.0) return 3;
    return 0;
}

// A number, or a variable other than the argument whose value has no failure; what fails is left to
// the walk, which records it at its turn.
bool TColumnEvaluator::FaultlessLeaf(const TTerm* t, double& value) const {
    if (t->kind == nkNumber) {
        value = t->value;
        return true;
    }
    if (t->kind != nkVariable || t->variable == argument_) return false;
    const double* known =
        values_ ? values_->Find(t->variable) : (t->variable->value ? &t->variable->value->value : nullptr);
    if (!known) return false;
    TFault fault = TFault::None;
    value = EvaluatorPower(*known, t->exponent->value, fault);
    return fault == TFault::None;
}

TColumnEvaluator::TOperand TColumnEvaluator::Operator(const TTerm* t, double* out, int32_t level) {
    if (t->op != '^') {
        double value = 0.0;
        if (const int exponent = ArgumentPower(t->left); exponent != 0 && FaultlessLeaf(t->right, value)) {
            CombineWithPowerOf<true>(exponent, t->op, out, xs_, value, faults_, width_);
            return {out, 0.0};
        }
    }
    const TOperand left = Values(t->left, out, level);
    if (t->op != '^' && !left.columns) {
        if (const int exponent = ArgumentPower(t->right); exponent != 0) {
            CombineWithPowerOf<false>(exponent, t->op, out, xs_, left.value, faults_, width_);
            return {out, 0.0};
        }
    }
    // A left operand in out keeps it; the right one goes to the next level's buffer, never to out,
    // which the settling of a failed column would read as the operand.
    const TTerm* r = t->right;
    if (left.columns && t->op != '^' && r->kind == nkFunction && (r->func == foAbs || r->func == foSign)) {
        // abs and sign cannot fail, so they are applied to the right operand inside the operator's pass.
        const TOperand argument = Values(r->argument, Buffer(level), level + 1);
        const auto leftColumns = ColumnsOf(left.columns);
        if (!argument.columns) {
            TFault none = TFault::None;
            const double value = CheckedFunction(r->func, argument.value, none);
            Combine(t->op, out, leftColumns, EveryColumn(value), faults_, width_);
        } else if (r->func == foAbs) {
            Combine(t->op, out, leftColumns, FunctionOfColumns<foAbs>(argument.columns), faults_, width_);
        } else {
            Combine(t->op, out, leftColumns, FunctionOfColumns<foSign>(argument.columns), faults_, width_);
        }
        return {out, 0.0};
    }
    const TOperand right = Values(r, Buffer(level), level + 1);
    if (!left.columns && !right.columns) {
        TFault fault = TFault::None;
        const double value = CheckedOperation(t->op, left.value, right.value, fault);
        return Uniform(value, fault);
    }
    if (t->op == '^') {
        if (right.columns)
            PowerColumns(out, Columns(left, out), right.columns, faults_, width_);
        else
            RaiseToExponent(out, left.columns, right.value, faults_, width_);
        return {out, 0.0};
    }
    if (!left.columns)
        Combine(t->op, out, EveryColumn(left.value), ColumnsOf(right.columns), faults_, width_);
    else if (!right.columns)
        Combine(t->op, out, ColumnsOf(left.columns), EveryColumn(right.value), faults_, width_);
    else
        Combine(t->op, out, ColumnsOf(left.columns), ColumnsOf(right.columns), faults_, width_);
    return {out, 0.0};
}

// r = coefficient, then r = factor · r for each factor in list order. Products are commutative in
// floating point, so r · factor is the same number. The factors before the first that varies by
// column give one r for the whole slice.
TColumnEvaluator::TOperand TColumnEvaluator::Product(const TTerm* t, double* out, int32_t level) {
    double uniform = t->coefficient->value;
    const TFactorCell* cell = t->factors;
    for (; cell; cell = cell->next) {
        if (const int exponent = ArgumentPower(cell->term); exponent != 0) {
            CombineWithPowerOf<true>(exponent, '*', out, xs_, uniform, faults_, width_);
            break;
        }
        const TOperand factor = Values(cell->term, out, level);
        if (factor.columns) {
            Combine('*', out, ColumnsOf(factor.columns), EveryColumn(uniform), faults_, width_);
            break;
        }
        TFault fault = TFault::None;
        uniform = CheckedMultiply(factor.value, uniform, fault);
        FailAll(fault, faults_, width_);
    }
    if (!cell) return {nullptr, uniform};
    for (cell = cell->next; cell; cell = cell->next) {
        const TOperand factor = Values(cell->term, Buffer(level), level + 1);
        if (factor.columns)
            Combine('*', out, ColumnsOf(out), ColumnsOf(factor.columns), faults_, width_);
        else
            Combine('*', out, ColumnsOf(out), EveryColumn(factor.value), faults_, width_);
    }
    return {out, 0.0};
}

TColumnEvaluator::TOperand TColumnEvaluator::Function(const TTerm* t, double* out, int32_t level) {
    const TOperand argument = Values(t->argument, out, level);
    if (!argument.columns) {
        TFault fault = TFault::None;
        const double value = CheckedFunction(t->func, argument.value, fault);
        return Uniform(value, fault);
    }
    const double* a = argument.columns;
    switch (t->func) {
    case foSin: ApplyFunction<foSin>(out, a, faults_, width_); break;
    case foCos: ApplyFunction<foCos>(out, a, faults_, width_); break;
    case foTan: ApplyFunction<foTan>(out, a, faults_, width_); break;
    case foExp: ApplyFunction<foExp>(out, a, faults_, width_); break;
    case foLn: ApplyFunction<foLn>(out, a, faults_, width_); break;
    case foSqrt: ApplyFunction<foSqrt>(out, a, faults_, width_); break;
    case foAbs: ApplyFunction<foAbs>(out, a, faults_, width_); break;
    case foSign: ApplyFunction<foSign>(out, a, faults_, width_); break;
    case foInt: ApplyFunction<foInt>(out, a, faults_, width_); break;
    case foAsin: ApplyFunction<foAsin>(out, a, faults_, width_); break;
    case foAcos: ApplyFunction<foAcos>(out, a, faults_, width_); break;
    case foAtan: ApplyFunction<foAtan>(out, a, faults_, width_); break;
    }
    return {out, 0.0};
}
