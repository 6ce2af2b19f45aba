/*
 * Builds terms from operands while folding numbers and keeping products in their normal form. Each
 * constructor first wraps its operands in OwnedTerm owners, so a throw from a checked fold, the
 * height check or node allocation frees them; on success the result is released from its owner,
 * and operands left unused are freed by their owners on return. MultiplyTerms orders its operands
 * by kind and hands them to NewProductOf, InsertFactor or MergeProducts, each of which checks the
 * new height before changing a list.
 */
#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "arithmetic.h"
#include "mathObjects.h"
#include "ownedTerm.h"

namespace {

bool IsNumber(const TTerm* t) {
    return t->kind == nkNumber;
}
// Compares with ==, so -0.0 also counts as the value 0.0.
bool IsNumberValue(const TTerm* t, double v) {
    return t->kind == nkNumber && t->value == v;
}

// Folds two numbers with one of the checked operations, raising its failure.
double Folded(double (*operation)(double, double, TFault&), double a, double b) {
    TFault fault = TFault::None;
    const double result = operation(a, b, fault);
    // The result is returned only when no fault was raised, so callers write it into a term only
    // on success.
    ThrowIfFault(fault);
    return result;
}

// Adds the exponent of `from` to that of `into` (two variable nodes of one variable).
// The sum is checked before anything changes, so a failure leaves both terms intact.
void MergeExponent(TTerm* into, const TTerm* from) {
    into->exponent->value = Folded(CheckedAdd, into->exponent->value, from->exponent->value);
}

// Debug builds check each product that MultiplyTerms returns against the normal form.
TTerm* AssertNormal(TTerm* product) {
    assert(IsNormalProduct(product));
    return product;
}

} // namespace

TTerm* TKorvex::NewOperator(char op, TTerm* left, TTerm* right) {
    OwnedTerm ownedLeft = Own(*this, left);
    OwnedTerm ownedRight = Own(*this, right);
    const int32_t height = std::max(left->height, right->height) + 1;
    // The height is checked before the node is made; if either step throws, the owners free both
    // operands.
    CheckHeight(height);
    TTerm* term = NewNode(nkOperator);
    term->op = op;
    term->left = ownedLeft.release();
    term->right = ownedRight.release();
    term->height = height;
    return term;
}

TTerm* TKorvex::AddTerms(TTerm* a, TTerm* b) {
    OwnedTerm ownedA = Own(*this, a);
    OwnedTerm ownedB = Own(*this, b);
    // Two numbers fold into a's node and b's owner frees b, e.g. 2 + 3 reuses a with the value 5.
    if (IsNumber(a) && IsNumber(b)) {
        a->value = Folded(CheckedAdd, a->value, b->value);
        return ownedA.release();
    }
    // 0 + b gives b and a + 0 gives a; the dropped zero is freed by its owner.
    if (IsNumberValue(a, 0.0)) return ownedB.release();
    if (IsNumberValue(b, 0.0)) return ownedA.release();
    return NewOperator('+', ownedA.release(), ownedB.release());
}

TTerm* TKorvex::SubtractTerms(TTerm* a, TTerm* b) {
    OwnedTerm ownedA = Own(*this, a);
    OwnedTerm ownedB = Own(*this, b);
    if (IsNumber(a) && IsNumber(b)) {
        a->value = Folded(CheckedSubtract, a->value, b->value);
        return ownedA.release();
    }
    // Only two numbers fold here: a - 0 and 0 - b stay operator nodes.
    return NewOperator('-', ownedA.release(), ownedB.release());
}

TTerm* TKorvex::NewTimesTerm(TTerm* a, TTerm* b) {
    // A plain '*' node, with no folding and no product form, unlike MultiplyTerms.
    return NewOperator('*', a, b);
}

TTerm* TKorvex::DivideTerms(TTerm* a, TTerm* b) {
    OwnedTerm ownedA = Own(*this, a);
    OwnedTerm ownedB = Own(*this, b);
    if (IsNumber(a) && IsNumber(b)) {
        a->value = Folded(CheckedDivide, a->value, b->value);
        return ownedA.release();
    }
    // 0 / b returns the zero and frees b, whatever b holds.
    if (IsNumberValue(a, 0.0)) return ownedA.release();
    return NewOperator('/', ownedA.release(), ownedB.release());
}

TTerm* TKorvex::PowerTerms(TTerm* a, TTerm* b) {
    OwnedTerm ownedA = Own(*this, a);
    OwnedTerm ownedB = Own(*this, b);
    if (IsNumber(a) && IsNumber(b)) {
        // PowerFunction raises its own errors, so a->value changes only when it returns.
        a->value = PowerFunction(a->value, b->value);
        return ownedA.release();
    }
    // a^0 becomes 1 by reusing b's node while a is freed; a^1 gives a itself.
    if (IsNumberValue(b, 0.0)) {
        b->value = 1.0;
        return ownedB.release();
    }
    if (IsNumberValue(b, 1.0)) return ownedA.release();
    return NewOperator('^', ownedA.release(), ownedB.release());
}

TTerm* TKorvex::ExpTerm(TTerm* a) {
    OwnedTerm ownedA = Own(*this, a);
    if (IsNumber(a)) {
        TFault fault = TFault::None;
        const double result = CheckedFunction(foExp, a->value, fault);
        // The fault is raised before a->value is written, so a failing exp leaves a whole for its
        // owner to free.
        ThrowIfFault(fault);
        a->value = result;
        return ownedA.release();
    }
    return NewFunctionTerm(foExp, ownedA.release());
}

TTerm* TKorvex::LnTerm(TTerm* a) {
    // No folding: ln of a number stays a function node.
    return NewFunctionTerm(foLn, a);
}

TTerm* TKorvex::NewProductOf(TTerm* coefficient, TTerm* first, TTerm* second) {
    OwnedTerm ownedCoefficient = Own(*this, coefficient);
    OwnedTerm ownedFirst = Own(*this, first);
    // Without a second factor the owner holds null and frees nothing.
    OwnedTerm ownedSecond = second ? Own(*this, second) : Own(*this, nullptr);
    // The height counts the factors, not the coefficient: x·y with both at height 1 gives 2.
    const int32_t height = std::max(first->height, second ? second->height : 0) + 1;
    CheckHeight(height);
    TTerm* product = NewProduct();
    product->height = height;
    product->coefficient = ownedCoefficient.release();
    // first stays owned until its cell exists, so a failing NewFactorCell still frees it.
    product->factors = NewFactorCell(ownedFirst.get(), nullptr);
    ownedFirst.release();
    if (second) {
        product->factors->next = NewFactorCell(ownedSecond.get(), nullptr);
        ownedSecond.release();
    }
    return product;
}

// Takes over `factor` and places it into `product`'s list at `link`.
void TKorvex::InsertFactor(TTerm* product, TFactorCell** link, TTerm* factor) {
    OwnedTerm owned = Own(*this, factor);
    // The product must stand above the new factor; the check comes before the list changes, so a
    // refusal leaves the product as it was.
    const int32_t height = std::max(product->height, factor->height + 1);
    CheckHeight(height);
    *link = NewFactorCell(factor, *link);
    owned.release();
    product->height = height;
}

TTerm* TKorvex::MultiplyTerms(TTerm* a, TTerm* b) {
    OwnedTerm ownedA = Own(*this, a);
    OwnedTerm ownedB = Own(*this, b);
    // A takes the smaller kind, ties keep the written order, and a product goes to B.
    if (b->kind < a->kind || a->kind == nkProduct) std::swap(ownedA, ownedB);
    TTerm* A = ownedA.get();
    TTerm* B = ownedB.get();

    if (A->kind == nkNumber) {
        const double c = A->value;
        // 0 times anything is that 0, and 1 times B is B; the other operand is freed by its owner.
        if (c == 0.0) return ownedA.release();
        if (c == 1.0) return ownedB.release();
        if (B->kind == nkNumber) {
            A->value = Folded(CheckedMultiply, c, B->value);
            return ownedA.release();
        }
        if (B->kind == nkProduct) {
            // 3·(2·[x]) multiplies into B's coefficient, giving 6·[x].
            B->coefficient->value = Folded(CheckedMultiply, c, B->coefficient->value);
            return AssertNormal(ownedB.release());
        }
        // Any other B becomes c·[B], e.g. 2·sin(x) -> 2·[sin(x)].
        return AssertNormal(NewProductOf(ownedA.release(), ownedB.release(), nullptr));
    }

    if (A->kind == nkVariable && B->kind == nkVariable) {
        if (A->variable == B->variable) {
            // x^2·x^3 adds into A, giving x^5, and B is freed.
            MergeExponent(A, B);
            return ownedA.release();
        }
        // Names order the two factors: y·x -> 1·[x, y].
        if (A->variable->name > B->variable->name) std::swap(ownedA, ownedB);
        OwnedTerm one = Own(*this, NewNumber(1.0));
        return AssertNormal(NewProductOf(one.release(), ownedA.release(), ownedB.release()));
    }

    if (A->kind == nkVariable && B->kind == nkProduct) {
        TFactorCell** link = &B->factors;
        // Skips variable factors whose names sort below A's; stops at a larger name or at the
        // first factor that is not a variable.
        while (*link && (*link)->term->kind == nkVariable &&
               (*link)->term->variable->name < A->variable->name)
            link = &(*link)->next;
        TTerm* next = *link ? (*link)->term : nullptr;
        // An equal variable takes A's exponent and A is freed by its owner; otherwise A is linked
        // in at the stop, e.g. x·(1·[a, y]) -> 1·[a, x, y].
        if (next && next->kind == nkVariable && next->variable == A->variable)
            MergeExponent(next, A);
        else
            InsertFactor(B, link, ownedA.release());
        return AssertNormal(ownedB.release());
    }

    if (A->kind == nkProduct && B->kind == nkProduct) {
        // B's factors move into A; B's owner then frees only B's node and coefficient.
        MergeProducts(A, B);
        return ownedA.release();
    }

    if (B->kind == nkProduct) {
        TFactorCell** link = &B->factors;
        // Stops at the first factor of equal or higher kind, so A goes before factors of its own
        // kind: (a-b)·(1·[c, d+e]) -> 1·[c, a-b, d+e].
        while (*link && (*link)->term->kind < A->kind)
            link = &(*link)->next;
        InsertFactor(B, link, ownedA.release());
        return AssertNormal(ownedB.release());
    }
    // Reached by two operands that are neither numbers nor products and not both variables, e.g.
    // x·(a+b) -> 1·[x, a+b]; A's kind is not above B's here.
    OwnedTerm one = Own(*this, NewNumber(1.0));
    return AssertNormal(NewProductOf(one.release(), ownedA.release(), ownedB.release()));
}

// Merges B's factors into A's, as two ordered lists are merged; equal variables add their exponents.
// B keeps its node and coefficient for the caller to release. A failing exponent sum is raised only
// once the lists are consistent again, so that both terms can still be released whole.
void TKorvex::MergeProducts(TTerm* A, TTerm* B) {
    // The coefficients are multiplied first, while both lists are untouched, so this failure needs
    // no repair.
    A->coefficient->value = Folded(CheckedMultiply, A->coefficient->value, B->coefficient->value);
    A->height = std::max(A->height, B->height);
    TFault fault = TFault::None;
    TFactorCell* a = A->factors;
    TFactorCell* b = B->factors;
    // B loses its list here, so releasing B later frees none of the moved cells.
    B->factors = nullptr;
    TFactorCell** tail = &A->factors;
    // Appends the cell at from to A's list and advances from to the next cell.
    auto take = [&tail](TFactorCell*& from) {
        *tail = from;
        tail = &from->next;
        from = from->next;
    };
    while (a && b) {
        TTerm* fa = a->term;
        TTerm* fb = b->term;
        if (fa->kind != fb->kind) {
            // Different kinds: the lower kind goes first.
            take(fa->kind < fb->kind ? a : b);
        } else if (fa->kind == nkVariable && fa->variable == fb->variable) {
            // The fault is recorded, not thrown, so the merge runs to the end; b's cell and its
            // variable node are freed.
            fa->exponent->value = CheckedAdd(fa->exponent->value, fb->exponent->value, fault);
            TFactorCell* dropped = b;
            b = b->next;
            FreeTerm(dropped->term);
            FreeFactorCell(dropped);
        } else if (fa->kind == nkVariable && fb->variable->name < fa->variable->name) {
            take(b);
        } else {
            take(a);
        }
    }
    *tail = a ? a : b;
    // Raised only now that A's list is consistent and B's is empty, so both terms can be freed
    // whole.
    ThrowIfFault(fault);
    assert(IsNormalProduct(A));
}
