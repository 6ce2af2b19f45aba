#include "plottedTerms.h"

TPlottedTerms::TPlottedTerms(TKorvex& engine, const std::vector<const TTerm*>& formulas,
                             bool showDerivatives) {
    for (const TTerm* formula : formulas) {
        const TTerm* derivative = formula->derivative;
        const TTerm* listed = derivative ? derivative->body : nullptr;
        const TCurveTerm slope =
            slopes_.emplace_back(engine, formula->body, formula->argVariable, listed).Term();
        terms_.push_back({formula, slope, false});
        if (!showDerivatives || !derivative) continue;
        const TCurveTerm secondSlope = slopes_.emplace_back(engine, slope, formula->argVariable).Term();
        terms_.push_back({derivative, secondSlope, true, slope.standIn});
    }
}
