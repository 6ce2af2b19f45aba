#pragma once

// The records of a picture as hover questions take them, in drawing order: each listed formula with
// its slope and its curvature and, where derivatives are shown, its derivative record, drawn with the
// power rule's derivative standing in where it has no value, with its own slope (no derivative of the
// third order is made, so the derivative record names no inflection points).

#include <deque>
#include <vector>

#include "curveTerm.h"
#include "hoverQuery.h"

class TPlottedTerms {
  public:
    /// formulas are the derivatives made with the listed formula records, each record with its
    /// derivative record where it has one; they must outlive the plotted terms.
    TPlottedTerms(const std::vector<const TFormulaDerivatives*>& formulas, bool showDerivatives);
    /// The same for formula records whose derivatives nobody has made: they are made here.
    TPlottedTerms(TKorvex& engine, const std::vector<const TTerm*>& formulas, bool showDerivatives);

    const std::vector<TPlottedTerm>& Terms() const { return terms_; }

  private:
    void Add(const TFormulaDerivatives& formula, bool showDerivatives);

    std::deque<TFormulaDerivatives> made_; ///< owns the derivatives made here
    std::vector<TPlottedTerm> terms_;
};
