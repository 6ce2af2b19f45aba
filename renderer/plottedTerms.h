#pragma once

// The records of a picture as hover questions take them, in drawing order: each listed formula with
// its slope and, where derivatives are shown, its derivative record, drawn with the power rule's
// derivative standing in where it has no value, with its own slope.

#include <deque>
#include <vector>

#include "curveTerm.h"
#include "hoverQuery.h"

class TPlottedTerms {
  public:
    /// formulas are the listed formula records, each with its derivative record where it has one.
    TPlottedTerms(TKorvex& engine, const std::vector<const TTerm*>& formulas, bool showDerivatives);

    const std::vector<TPlottedTerm>& Terms() const { return terms_; }

  private:
    std::deque<TDerivativeOf> slopes_; ///< owns the derivatives made for the terms
    std::vector<TPlottedTerm> terms_;
};
