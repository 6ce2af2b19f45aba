#include "arithmetic.h"
#include "mathObjects.h"

namespace {

// One evaluation, shared by Evaluate (which throws) and TryEvaluate (which reports).
// After a fault every caller returns at once, so the first failing operand in evaluation
// order (left before right, coefficient before factors) decides the error.
struct Evaluation {
    TFault fault = TFault::None;
    const tvariable* unsetVariable = nullptr;

    double Term(const TTerm* t) {
        switch (t->kind) {
        case nkNumber: return t->value;
        case nkVariable: return Variable(t);
        case nkOperator: return Operator(t);
        case nkProduct: return Product(t);
        case nkFunction: {
            const double a = Term(t->argument);
            if (fault != TFault::None) return 0.0;
            return CheckedFunction(t->func, a, fault);
        }
        case nkFormula: break;
        }
        return 0.0;
    }

    double Variable(const TTerm* t) {
        const TTerm* value = t->variable->value;
        if (!value) [[unlikely]] {
            fault = TFault::UnsetVariable;
            unsetVariable = t->variable;
            return 0.0;
        }
        const double base = value->kind == nkNumber ? value->value : Term(value);
        const double exponent = t->exponent->value;
        if (exponent == 1.0) return base;
        return CheckedPower(base, exponent, fault);
    }

    double Operator(const TTerm* t) {
        const double a = Term(t->left);
        if (fault != TFault::None) return 0.0;
        const double b = Term(t->right);
        if (fault != TFault::None) return 0.0;
        switch (t->op) {
        case '+': return CheckedAdd(a, b, fault);
        case '-': return CheckedSubtract(a, b, fault);
        case '*': return CheckedMultiply(a, b, fault);
        case '/':
        case ':': return CheckedDivide(a, b, fault);
        case '^': return CheckedPower(a, b, fault);
        }
        return 0.0;
    }

    double Product(const TTerm* t) {
        double result = t->coefficient->value;
        for (const TFactorCell* cell = t->factors; cell; cell = cell->next) {
            const double factor = Term(cell->term);
            if (fault != TFault::None) return 0.0;
            result = CheckedMultiply(factor, result, fault);
            if (fault != TFault::None) return 0.0;
        }
        return result;
    }
};

} // namespace

double TKorvex::Evaluate(const TTerm* term) const {
    Evaluation evaluation;
    const double result = evaluation.Term(term);
    if (evaluation.fault == TFault::UnsetVariable)
        RaiseEngineError("No value set for: " + evaluation.unsetVariable->name);
    ThrowIfFault(evaluation.fault);
    return result;
}

bool TKorvex::TryEvaluate(const TTerm* term, double& result) const noexcept {
    Evaluation evaluation;
    result = evaluation.Term(term);
    return evaluation.fault == TFault::None;
}
