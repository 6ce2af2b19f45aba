#include <vector>

#include "mathObjects.h"
#include "ownedTerm.h"

namespace {

// The rule table below reads like the mathematics. Every intermediate term is held in an
// OwnedTerm until a constructor takes it over, so a failure anywhere releases what was built.
class Differentiator {
  public:
    Differentiator(TKorvex& engine, const tvariable* x, TPowerRule powerRule)
        : k_(engine), x_(x), powerRule_(powerRule) {}

    OwnedTerm D(const TTerm* t) {
        switch (t->kind) {
        case nkNumber: return N(0);
        case nkVariable: return Variable(t);
        case nkOperator: return Operator(t);
        case nkProduct: return Product(t);
        case nkFunction: return Function(t);
        case nkFormula: break;
        }
        RaiseEngineError("unknown type (derive)");
    }

  private:
    OwnedTerm Own(TTerm* t) { return ::Own(k_, t); }
    OwnedTerm N(double v) { return Own(k_.NewNumber(v)); }
    OwnedTerm Copy(const TTerm* t) { return Own(k_.CopyTerm(t)); }
    OwnedTerm Add(OwnedTerm a, OwnedTerm b) { return Own(k_.AddTerms(a.release(), b.release())); }
    OwnedTerm Sub(OwnedTerm a, OwnedTerm b) { return Own(k_.SubtractTerms(a.release(), b.release())); }
    OwnedTerm Mul(OwnedTerm a, OwnedTerm b) { return Own(k_.MultiplyTerms(a.release(), b.release())); }
    OwnedTerm Div(OwnedTerm a, OwnedTerm b) { return Own(k_.DivideTerms(a.release(), b.release())); }
    OwnedTerm Pow(OwnedTerm a, OwnedTerm b) { return Own(k_.PowerTerms(a.release(), b.release())); }
    OwnedTerm Exp(OwnedTerm a) { return Own(k_.ExpTerm(a.release())); }
    OwnedTerm Ln(OwnedTerm a) { return Own(k_.LnTerm(a.release())); }
    OwnedTerm Times(OwnedTerm a, OwnedTerm b) { return Own(k_.NewTimesTerm(a.release(), b.release())); }
    OwnedTerm Function(TFunctionOperator f, OwnedTerm u) { return Own(k_.NewFunctionTerm(f, u.release())); }

    /// A copy of the function node t with its function changed to f.
    OwnedTerm CopyAs(const TTerm* t, TFunctionOperator f) {
        OwnedTerm copy = Copy(t);
        copy->func = f;
        return copy;
    }

    OwnedTerm Variable(const TTerm* t) {
        if (t->variable != x_) return N(0);
        const double n = t->exponent->value;
        if (n == 0.0) return N(0);
        if (n == 1.0) return N(1);
        // D(x^n) = x^(n-1) · n
        OwnedTerm power = Copy(t);
        OwnedTerm exponent = Own(power->exponent);
        power->exponent = nullptr;
        power->exponent = Sub(std::move(exponent), N(1)).release();
        return Mul(std::move(power), Copy(t->exponent));
    }

    OwnedTerm Operator(const TTerm* t) {
        const TTerm* L = t->left;
        const TTerm* R = t->right;
        switch (t->op) {
        case '+': return Add(D(L), D(R));                             // (L + R)' = L' + R'
        case '-': return Sub(D(L), D(R));                             // (L - R)' = L' - R'
        case '*': return Add(Mul(D(L), Copy(R)), Mul(Copy(L), D(R))); // (LR)' = L'R + LR'
        case '/':                                                     // (L/R)' = (L'R - LR') / (RR)
            return Div(Sub(Mul(D(L), Copy(R)), Mul(Copy(L), D(R))), Mul(Copy(R), Copy(R)));
        case '^': return Power(t);
        }
        RaiseEngineError("unknown operator (derive)");
    }

    OwnedTerm Power(const TTerm* t) {
        const TTerm* L = t->left;
        const TTerm* R = t->right;
        if (L->kind == nkNumber) // (a^R)' = ln(a) · a^R · R'
            return Mul(Mul(Ln(Copy(L)), Copy(t)), D(R));
        const bool baseIsX = L->kind == nkVariable && L->variable == x_;
        if ((baseIsX || powerRule_ == TPowerRule::ConstantExponent) && !k_.containsVariable(R, x_))
            // (L^R)' = R · L^(R-1) · L'
            return Mul(Mul(Copy(R), Pow(Copy(L), Sub(Copy(R), N(1)))), D(L));
        // (L^R)' = e^(R·ln L) · (R·ln L)'
        OwnedTerm M = Mul(Ln(Copy(L)), Copy(R));
        OwnedTerm MDerivative = D(M.get());
        M.reset();
        return Mul(Exp(Mul(Ln(Copy(L)), Copy(R))), std::move(MDerivative));
    }

    // Items t1 = coefficient, t2..tn = factors. The derivative of the items i..n is
    //   G(i) = ti · G(i+1) + t(i+1)···tn · ti'   and G(n) = tn'.
    // Built from the back, so that long products need no deep recursion. Where ti' is the number 0
    // the second summand is that 0 (multiplying by 0 gives the 0 itself), so the copies of the
    // remaining items are not made: a product of many parameters costs no more than its length.
    OwnedTerm Product(const TTerm* t) {
        std::vector<const TTerm*> items{t->coefficient};
        for (const TFactorCell* cell = t->factors; cell; cell = cell->next)
            items.push_back(cell->term);
        const std::size_t n = items.size();
        OwnedTerm G = D(items[n - 1]);
        for (std::size_t i = n - 1; i-- > 0;) {
            OwnedTerm derivative = D(items[i]);
            OwnedTerm second = IsZero(derivative.get())
                                   ? std::move(derivative)
                                   : Mul(CopiesMultiplied(items, i + 1), std::move(derivative));
            G = Add(Mul(Copy(items[i]), std::move(G)), std::move(second));
        }
        return G;
    }

    static bool IsZero(const TTerm* t) { return t->kind == nkNumber && t->value == 0.0; }

    /// Copy(t(from)) · Copy(t(from+1)) ··· Copy(tn), multiplied from the left.
    OwnedTerm CopiesMultiplied(const std::vector<const TTerm*>& items, std::size_t from) {
        OwnedTerm Q = Copy(items[from]);
        for (std::size_t j = from + 1; j < items.size(); ++j)
            Q = Mul(std::move(Q), Copy(items[j]));
        return Q;
    }

    OwnedTerm Function(const TTerm* t) {
        if (t->func == foSign || t->func == foInt) return N(0);
        OwnedTerm outer = OuterDerivative(t);
        return Mul(std::move(outer), D(t->argument)); // f(u)' = f'(u) · u'
    }

    OwnedTerm OuterDerivative(const TTerm* t) {
        const TTerm* u = t->argument;
        switch (t->func) {
        case foSin: return CopyAs(t, foCos);
        case foCos: return Sub(N(0), CopyAs(t, foSin));
        case foTan: return Div(N(1), Mul(CopyAs(t, foCos), CopyAs(t, foCos)));
        case foExp: return Copy(t);
        case foLn: return Div(N(1), Copy(u));
        case foSqrt: return Div(N(0.5), Copy(t));
        case foAbs: return CopyAs(t, foSign);
        case foAsin: return Div(N(1), Function(foSqrt, Sub(N(1), Times(Copy(u), Copy(u)))));
        case foAcos: return Div(N(-1), Function(foSqrt, Sub(N(1), Times(Copy(u), Copy(u)))));
        case foAtan: return Div(N(1), Add(N(1), Times(Copy(u), Copy(u))));
        case foSign:
        case foInt: break;
        }
        RaiseEngineError("unknown function");
    }

    TKorvex& k_;
    const tvariable* x_;
    const TPowerRule powerRule_;
};

// Whether term holds a power that the two power rules differentiate differently: L^R with L a
// bracket of x (not a number, not x itself) and R free of x.
bool HasPowerOfBracket(const TKorvex& engine, const TTerm* term, const tvariable* x) {
    switch (term->kind) {
    case nkNumber:
    case nkVariable: return false;
    case nkOperator: {
        const TTerm* L = term->left;
        const TTerm* R = term->right;
        if (term->op == '^' && L->kind != nkNumber && !(L->kind == nkVariable && L->variable == x) &&
            engine.containsVariable(L, x) && !engine.containsVariable(R, x))
            return true;
        return HasPowerOfBracket(engine, L, x) || HasPowerOfBracket(engine, R, x);
    }
    case nkProduct:
        for (const TFactorCell* cell = term->factors; cell; cell = cell->next)
            if (HasPowerOfBracket(engine, cell->term, x)) return true;
        return false;
    case nkFunction: return HasPowerOfBracket(engine, term->argument, x);
    case nkFormula: break;
    }
    RaiseEngineError("unknown type (derive)");
}

} // namespace

TTerm* TKorvex::Derive(const TTerm* term, const tvariable* x) {
    return DeriveBy(TPowerRule::Listed, term, x);
}

TTerm* TKorvex::DeriveByPowerRule(const TTerm* term, const tvariable* x) {
    if (!HasPowerOfBracket(*this, term, x)) return nullptr;
    return DeriveBy(TPowerRule::ConstantExponent, term, x);
}

TTerm* TKorvex::DeriveBy(TPowerRule powerRule, const TTerm* term, const tvariable* x) {
    // The outermost call sets the node budget for the whole derivative.
    const bool outermost = nodeLimit_ == SIZE_MAX;
    if (outermost) nodeLimit_ = nodesMade_ + kMaxDerivativeNodes;
    try {
        TTerm* result = Differentiator(*this, x, powerRule).D(term).release();
        if (outermost) nodeLimit_ = SIZE_MAX;
        return result;
    } catch (...) {
        if (outermost) nodeLimit_ = SIZE_MAX;
        throw;
    }
}

TTerm* TKorvex::DeriveFormula(const TTerm* formula) {
    return NewFormula(formula->argVariable, Derive(formula->body, formula->argVariable));
}

TTerm* TKorvex::copyone(const TTerm* node) {
    if (node->kind > nkFormula) RaiseEngineError("unknown type (copyone)");
    TTerm* copy = NewNode(node->kind);
    *copy = *node;
    return copy;
}

TTerm* TKorvex::CopyTerm(const TTerm* term) {
    OwnedTerm copy = Own(*this, copyone(term));
    switch (term->kind) {
    case nkNumber: break;
    case nkVariable:
        copy->exponent = nullptr;
        copy->exponent = CopyTerm(term->exponent);
        break;
    case nkOperator:
        copy->left = copy->right = nullptr;
        copy->left = CopyTerm(term->left);
        copy->right = CopyTerm(term->right);
        break;
    case nkProduct: {
        copy->coefficient = nullptr;
        copy->factors = nullptr;
        copy->coefficient = CopyTerm(term->coefficient);
        TFactorCell** tail = &copy->factors;
        for (const TFactorCell* cell = term->factors; cell; cell = cell->next) {
            OwnedTerm factor = Own(*this, CopyTerm(cell->term));
            *tail = NewFactorCell(factor.release(), nullptr);
            tail = &(*tail)->next;
        }
        break;
    }
    case nkFunction:
        copy->argument = nullptr;
        copy->argument = CopyTerm(term->argument);
        break;
    case nkFormula:
        // A formula record is copied as the record alone; the copy is not one of the engine's records.
        return copy.release();
    }
    return copy.release();
}

bool TKorvex::containsVariable(const TTerm* term, const tvariable* v) const {
    switch (term->kind) {
    case nkNumber: return false;
    case nkVariable: return term->variable == v;
    case nkOperator: return containsVariable(term->left, v) || containsVariable(term->right, v);
    case nkProduct:
        for (const TFactorCell* cell = term->factors; cell; cell = cell->next)
            if (containsVariable(cell->term, v)) return true;
        return false;
    case nkFunction: return containsVariable(term->argument, v);
    case nkFormula: break;
    }
    RaiseEngineError("unknown type (containsVariabale)");
}
