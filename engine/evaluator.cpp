#include "arithmetic.h"
#include "mathObjects.h"

namespace {

// One evaluation, shared by Evaluate (which throws) and TryEvaluate (which reports).
// Operands are evaluated left before right, coefficient before factors; the first failure in
// that order is recorded and kept, and a failed node yields 0, so the walk needs no test
// after each operand and the reported error is still the first one.
//
// The walk is recursive. Node<levels> handles a node and the next levels-1 levels below it in
// one function body, so that a call is made only every few levels of the tree: small formulas,
// the common case, are evaluated with one or two calls.
constexpr int kLevelsPerCall = 3;

struct Evaluation {
    TFault fault = TFault::None;
    const tvariable* unsetVariable = nullptr;

    [[gnu::noinline]] double Subtree(const TTerm* t) { return Node<kLevelsPerCall>(t); }

    template <int Levels> [[gnu::always_inline]] double Node(const TTerm* t) {
        if constexpr (Levels == 0) {
            return Subtree(t);
        } else {
            switch (t->kind) {
            case nkNumber: return t->value;
            case nkVariable: return Variable(t);
            case nkOperator: return Operator<Levels>(t);
            case nkProduct: return Product<Levels>(t);
            case nkFunction: return Function<Levels>(t);
            case nkFormula: break;
            }
            return 0.0;
        }
    }

    // abs and sign cost less than a call; the other functions far more.
    template <int Levels> double Function(const TTerm* t) {
        if (t->func == foAbs || t->func == foSign)
            return CheckedFunction(t->func, Node<Levels - 1>(t->argument), fault);
        return ElementaryFunction(t);
    }
    [[gnu::noinline]] double ElementaryFunction(const TTerm* t) {
        return CheckedFunction(t->func, Node<kLevelsPerCall - 1>(t->argument), fault);
    }

    double Variable(const TTerm* t) {
        const TTerm* value = t->variable->value;
        if (!value) [[unlikely]] {
            if (fault == TFault::None) unsetVariable = t->variable;
            return Fail(fault, TFault::UnsetVariable);
        }
        return Power(value->value, t->exponent->value);
    }

    // Squares and cubes are the common powers of plotted formulas; computed in double they give
    // the same result as the general power function.
    double Power(double base, double exponent) {
        if (exponent == 1.0) return base;
        if (exponent == 2.0) return CheckResult(base * base, fault);
        if (exponent == 3.0) return CheckResult(base * base * base, fault);
        return CheckedPower(base, exponent, fault);
    }

    template <int Levels> double Operator(const TTerm* t) {
        const double a = Node<Levels - 1>(t->left);
        const double b = Node<Levels - 1>(t->right);
        switch (t->op) {
        case '+': return CheckedAdd(a, b, fault);
        case '-': return CheckedSubtract(a, b, fault);
        case '*': return CheckedMultiply(a, b, fault);
        case '/':
        case ':': return CheckedDivide(a, b, fault);
        case '^': return Power(a, b);
        }
        return 0.0;
    }

    template <int Levels> double Product(const TTerm* t) {
        double result = t->coefficient->value;
        for (const TFactorCell* cell = t->factors; cell; cell = cell->next)
            result = CheckedMultiply(Node<Levels - 1>(cell->term), result, fault);
        return result;
    }
};

} // namespace

double TKorvex::Evaluate(const TTerm* term) const {
    Evaluation evaluation;
    const double result = evaluation.Node<kLevelsPerCall>(term);
    if (evaluation.fault == TFault::UnsetVariable)
        RaiseEngineError("No value set for: " + evaluation.unsetVariable->name);
    ThrowIfFault(evaluation.fault);
    return result;
}

bool TKorvex::TryEvaluate(const TTerm* term, double& result) const noexcept {
    Evaluation evaluation;
    result = evaluation.Node<kLevelsPerCall>(term);
    return evaluation.fault == TFault::None;
}
