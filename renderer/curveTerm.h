#pragma once

// A term as the picture evaluates it: the term itself, and where it has no value, a stand-in for the
// same function made by other rules. The listed derivative differentiates a power of a bracket
// through ln, which has no value where the bracket is not positive although the curve has one there;
// there the derivative by the power rule stands in. Where the term has a value, that value is used,
// so that whatever was drawn from it stays as it was.

#include <cstdint>
#include <functional>
#include <span>

#include "columnEvaluator.h"
#include "mathObjects.h"

struct TCurveTerm {
    const TTerm* term = nullptr;    ///< absent: nothing to evaluate
    const TTerm* standIn = nullptr; ///< absent where there is none

    TCurveTerm() = default;
    /// A term without a stand-in.
    TCurveTerm(const TTerm* curve, const TTerm* whereNoValue = nullptr)
        : term(curve), standIn(whereNoValue) {}

    explicit operator bool() const { return term != nullptr; }

    /// The value of term, or where it has none, of standIn; false where neither has one.
    bool TryEvaluate(const TKorvex& engine, double& value) const noexcept;

    /// TColumnEvaluator::Evaluate of term, then of standIn in the columns where term failed.
    void EvaluateColumns(TColumnEvaluator& evaluator, const tvariable* argument, std::span<const double> xs,
                         const TVariableValues* values, std::span<double> results,
                         std::span<uint8_t> succeeded) const;
};

/// The derivative of a curve term with respect to x, as a curve term that owns what it made: the
/// listed derivative when one is given (the formula window's), else Derive's; standing in, the power
/// rule's derivative of the curve's stand-in or, without one, of the curve. A derivative too large to
/// make, or of an absent curve, is absent.
class TDerivativeOf {
  public:
    TDerivativeOf(TKorvex& engine, TCurveTerm curve, const tvariable* x, const TTerm* listed = nullptr);
    /// A copy in engine of made, a derivative of another engine: what made made is copied by copy,
    /// and listed is the copy of the listed derivative it was given, if any.
    TDerivativeOf(TKorvex& engine, const TDerivativeOf& made, const TTerm* listed,
                  const std::function<TTerm*(const TTerm*)>& copy);
    TDerivativeOf(const TDerivativeOf&) = delete;
    TDerivativeOf& operator=(const TDerivativeOf&) = delete;
    ~TDerivativeOf();

    const TCurveTerm& Term() const { return derivative_; }

  private:
    TKorvex& engine_;
    TTerm* madeListed_ = nullptr;
    TTerm* madeStandIn_ = nullptr;
    TCurveTerm derivative_;
};

/// The derivatives that the pictures and tooltips of a formula record need, made once with the
/// record, so that no picture and no question about it differentiates anything: the slope of the
/// record's curve, and the slope of that, which is the slope of the derivative record's curve.
/// Read-only once made, so a picture's thread may read it while the window runs; it frees what it
/// made, so it goes before the engine, and whoever frees it stops the tooltip answers that read it first.
class TFormulaDerivatives {
  public:
    TFormulaDerivatives(TKorvex& engine, const TTerm* formula);
    /// A copy in engine of made, the derivatives of another engine's record: formula is the copy of
    /// that record, with the copy of its derivative record, and copy copies a term of the other
    /// engine into engine. Nothing is differentiated.
    TFormulaDerivatives(TKorvex& engine, const TTerm* formula, const TFormulaDerivatives& made,
                        const std::function<TTerm*(const TTerm*)>& copy);

    const TTerm* Formula() const { return formula_; }
    /// The record's listed derivative (Derive's without one), the power rule's standing in where it
    /// has no value; its stand-in is also drawn where the derivative record's body has no value.
    const TCurveTerm& First() const { return first_.Term(); }
    /// The derivative of First(), absent with it.
    const TCurveTerm& Second() const { return second_.Term(); }

  private:
    const TTerm* formula_;
    TDerivativeOf first_;
    TDerivativeOf second_;
};
