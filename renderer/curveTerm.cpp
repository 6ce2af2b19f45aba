#include "curveTerm.h"

#include <algorithm>
#include <array>

#include "ownedTerm.h"

bool TCurveTerm::TryEvaluate(const TKorvex& engine, double& value) const noexcept {
    return term && (engine.TryEvaluate(term, value) || (standIn && engine.TryEvaluate(standIn, value)));
}

// The failed columns of each slice are gathered and evaluated in one walk of the stand-in.
void TCurveTerm::EvaluateColumns(TColumnEvaluator& evaluator, const tvariable* argument,
                                 std::span<const double> xs, const TVariableValues* values,
                                 std::span<double> results, std::span<uint8_t> succeeded) const {
    evaluator.Evaluate(term, argument, xs, values, results, succeeded);
    // The second pass leaves the results of columns the term succeeded in untouched.
    if (!standIn) return;
    constexpr std::size_t kSlice = TColumnEvaluator::kSliceWidth;
    std::array<std::size_t, kSlice> failed;
    std::array<double, kSlice> failedXs;
    std::array<double, kSlice> standInResults;
    std::array<uint8_t, kSlice> standInSucceeded;
    // Were kSliceWidth 32, 70 columns would give slices 0–31, 32–63 and 64–69, since min bounds
    // the last one.
    for (std::size_t first = 0; first < xs.size(); first += kSlice) {
        std::size_t count = 0;
        for (std::size_t i = first; i < std::min(first + kSlice, xs.size()); ++i)
            if (!succeeded[i]) {
                failed[count] = i;
                failedXs[count++] = xs[i];
            }
        if (count == 0) continue;
        evaluator.Evaluate(standIn, argument, std::span(failedXs).first(count), values,
                           std::span(standInResults).first(count), std::span(standInSucceeded).first(count));
        for (std::size_t i = 0; i < count; ++i) {
            results[failed[i]] = standInResults[i];
            succeeded[failed[i]] = standInSucceeded[i];
        }
    }
}

TDerivativeOf::TDerivativeOf(TKorvex& engine, TCurveTerm curve, const tvariable* x, const TTerm* listed)
    : engine_(engine) {
    // An absent curve leaves both made pointers null and the derivative absent.
    if (!curve) return;
    try {
        // Only a derivative made here is freed; a listed one passed in stays the caller's.
        if (!listed) listed = madeListed_ = engine.Derive(curve.term, x);
        if (curve.standIn) {
            madeStandIn_ = engine.DeriveByPowerRule(curve.standIn, x);
            if (!madeStandIn_) madeStandIn_ = engine.Derive(curve.standIn, x);
        } else {
            madeStandIn_ = engine.DeriveByPowerRule(curve.term, x);
        }
    } catch (const EKorvexError&) {
        // Too large to differentiate: without a listed derivative there is none, else no stand-in.
    }
    // If Derive threw, listed is still null and the derivative is absent.
    derivative_ = TCurveTerm(listed, madeStandIn_);
}

TDerivativeOf::TDerivativeOf(TKorvex& engine, const TDerivativeOf& made, const TTerm* listed,
                             const std::function<TTerm*(const TTerm*)>& copy)
    : engine_(engine) {
    if (!made.derivative_) return;
    // Both copies are held until both are made, so that a failure of the second frees the first.
    OwnedTerm madeListed = Own(engine, made.madeListed_ ? copy(made.madeListed_) : nullptr);
    OwnedTerm madeStandIn = Own(engine, made.madeStandIn_ ? copy(made.madeStandIn_) : nullptr);
    madeListed_ = madeListed.release();
    madeStandIn_ = madeStandIn.release();
    // A null madeListed_ in made means it was given a listed derivative, whose copy is used here.
    derivative_ = TCurveTerm(madeListed_ ? madeListed_ : listed, madeStandIn_);
}

TDerivativeOf::~TDerivativeOf() {
    if (madeListed_) engine_.FreeTerm(madeListed_);
    if (madeStandIn_) engine_.FreeTerm(madeStandIn_);
}

// second_ differentiates first_.Term(), so first_ must stay declared before second_.
TFormulaDerivatives::TFormulaDerivatives(TKorvex& engine, const TTerm* formula)
    : formula_(formula), first_(engine, formula->body, formula->argVariable,
                                formula->derivative ? formula->derivative->body : nullptr),
      second_(engine, first_.Term(), formula->argVariable) {}

TFormulaDerivatives::TFormulaDerivatives(TKorvex& engine, const TTerm* formula,
                                         const TFormulaDerivatives& made,
                                         const std::function<TTerm*(const TTerm*)>& copy)
    : formula_(formula),
      first_(engine, made.first_, formula->derivative ? formula->derivative->body : nullptr, copy),
      second_(engine, made.second_, nullptr, copy) {}
