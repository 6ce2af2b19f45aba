/*
 * Decides whether a term tree is in normal form. IsNormalTerm recurses over the tree and checks
 * every child against its parent's height. For products it relies on IsNormalProduct, which
 * demands a number coefficient and a non-empty list of non-number factors, each with a number
 * exponent if it is a variable, sorted by InFactorOrder.
 */
#include "mathObjects.h"

namespace {

// Variables first, each at most once and in byte order of their names, then the other kinds.
bool InFactorOrder(const TTerm* before, const TTerm* after) {
    if (before->kind != after->kind) return before->kind < after->kind;
    // Two factors of the same non-variable kind always pass. Two variables with equal names fail
    // the strict comparison below, so a repeated variable makes the product not normal.
    if (before->kind != nkVariable) return true;
    return before->variable->name < after->variable->name;
}

bool IsNumberTerm(const TTerm* term) {
    return term && term->kind == nkNumber;
}

// A node is higher than each of its children; the refusal of too high trees relies on it.
bool IsAbove(const TTerm* parent, const TTerm* child) {
    return parent->height > child->height;
}

} // namespace

bool IsNormalProduct(const TTerm* product) {
    if (product->kind != nkProduct || !IsNumberTerm(product->coefficient) || !product->factors) return false;
    const TTerm* previous = nullptr;
    for (const TFactorCell* cell = product->factors; cell; cell = cell->next) {
        const TTerm* factor = cell->term;
        if (!factor || factor->kind == nkNumber || !IsAbove(product, factor)) return false;
        if (factor->kind == nkVariable && !IsNumberTerm(factor->exponent)) return false;
        if (previous && !InFactorOrder(previous, factor)) return false;
        previous = factor;
    }
    return true;
}

bool IsNormalTerm(const TTerm* term) {
    switch (term->kind) {
    case nkNumber: return true;
    case nkVariable: return IsNumberTerm(term->exponent) && IsAbove(term, term->exponent);
    case nkOperator:
        return IsAbove(term, term->left) && IsAbove(term, term->right) && IsNormalTerm(term->left) &&
               IsNormalTerm(term->right);
    case nkProduct:
        if (!IsNormalProduct(term)) return false;
        for (const TFactorCell* cell = term->factors; cell; cell = cell->next)
            if (!IsNormalTerm(cell->term)) return false;
        return true;
    case nkFunction: return IsAbove(term, term->argument) && IsNormalTerm(term->argument);
    // A formula with no body counts as normal.
    case nkFormula: return !term->body || (IsAbove(term, term->body) && IsNormalTerm(term->body));
    }
    return false;
}
