#include "arithmetic.h"
#include "mathObjects.h"

namespace {

// One evaluation, shared by Evaluate (which throws) and TryEvaluate (which reports).
// Operands are evaluated left before right, coefficient before factors; the first failure in
// that order is recorded and kept, and a failed node yields 0, so the walk needs no test
// after each operand and the reported error is still the first one.
struct Evaluation {
    TFault fault = TFault::None;
    const tvariable* unsetVariable = nullptr;

    // Numbers and variables are most operands and are read in place; the other kinds each have a
    // function of their own, called directly, so that no call pays for the registers of another kind.
    double Operand(const TTerm* t) {
        switch (t->kind) {
        case nkNumber: return t->value;
        case nkVariable: return Variable(t);
        case nkOperator: return Operator(t);
        case nkProduct: return Product(t);
        case nkFunction: return Function(t);
        case nkFormula: break;
        }
        return 0.0;
    }

    double Variable(const TTerm* t) {
        const TTerm* value = t->variable->value;
        if (!value) [[unlikely]] {
            if (fault == TFault::None) unsetVariable = t->variable;
            return Fail(fault, TFault::UnsetVariable);
        }
        return EvaluatorPower(value->value, t->exponent->value, fault);
    }

    [[gnu::noinline]] double Operator(const TTerm* t) {
        const double a = Operand(t->left);
        const double b = Operand(t->right);
        return CheckedOperation(t->op, a, b, fault);
    }

    [[gnu::noinline]] double Product(const TTerm* t) {
        double result = t->coefficient->value;
        for (const TFactorCell* cell = t->factors; cell; cell = cell->next)
            result = CheckedMultiply(Operand(cell->term), result, fault);
        return result;
    }

    // abs and sign cost less than a call; the other functions far more.
    [[gnu::noinline]] double Function(const TTerm* t) {
        const double a = Operand(t->argument);
        if (t->func == foAbs || t->func == foSign) return CheckedFunction(t->func, a, fault);
        return ElementaryFunction(t->func, a);
    }

    [[gnu::noinline]] double ElementaryFunction(TFunctionOperator func, double a) {
        return CheckedFunction(func, a, fault);
    }
};

} // namespace

double TKorvex::Evaluate(const TTerm* term) const {
    Evaluation evaluation;
    const double result = evaluation.Operand(term);
    if (evaluation.fault == TFault::UnsetVariable)
        RaiseEngineError("No value set for: " + evaluation.unsetVariable->name);
    ThrowIfFault(evaluation.fault);
    return result;
}

bool TKorvex::TryEvaluate(const TTerm* term, double& result) const noexcept {
    Evaluation evaluation;
    result = evaluation.Operand(term);
    return evaluation.fault == TFault::None;
}
