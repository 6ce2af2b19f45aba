/*
 * Lists a picture's formulas as TPlottedTerm in drawing order, each formula followed by its
 * derivative record when derivatives are shown and it has one.
 */
#include "plottedTerms.h"

TPlottedTerms::TPlottedTerms(const std::vector<const TFormulaDerivatives*>& formulas, bool showDerivatives) {
    for (const TFormulaDerivatives* formula : formulas)
        Add(*formula, showDerivatives);
}

TPlottedTerms::TPlottedTerms(TKorvex& engine, const std::vector<const TTerm*>& formulas,
                             bool showDerivatives) {
    // A deque keeps earlier elements in place as it grows, so the reference passed to Add stays
    // valid.
    for (const TTerm* formula : formulas)
        Add(made_.emplace_back(engine, formula), showDerivatives);
}

void TPlottedTerms::Add(const TFormulaDerivatives& formula, bool showDerivatives) {
    terms_.push_back({formula.Formula(), formula.First(), false, nullptr, formula.Second()});
    const TTerm* derivative = formula.Formula()->derivative;
    if (!showDerivatives || !derivative) return;
    // The derivative record leaves curvature empty.
    terms_.push_back({derivative, formula.Second(), true, formula.First().standIn});
}
