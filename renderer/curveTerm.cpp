#include "curveTerm.h"

#include <vector>

bool TCurveTerm::TryEvaluate(const TKorvex& engine, double& value) const noexcept {
    return term && (engine.TryEvaluate(term, value) || (standIn && engine.TryEvaluate(standIn, value)));
}

// The failed columns are gathered and evaluated in one walk of the stand-in.
void TCurveTerm::EvaluateColumns(TColumnEvaluator& evaluator, const tvariable* argument,
                                 std::span<const double> xs, const TVariableValues* values,
                                 std::span<double> results, std::span<uint8_t> succeeded) const {
    evaluator.Evaluate(term, argument, xs, values, results, succeeded);
    if (!standIn) return;
    std::vector<std::size_t> failed;
    for (std::size_t i = 0; i < xs.size(); ++i)
        if (!succeeded[i]) failed.push_back(i);
    if (failed.empty()) return;
    std::vector<double> failedXs(failed.size());
    for (std::size_t i = 0; i < failed.size(); ++i)
        failedXs[i] = xs[failed[i]];
    std::vector<double> standInResults(failed.size());
    std::vector<uint8_t> standInSucceeded(failed.size());
    evaluator.Evaluate(standIn, argument, failedXs, values, standInResults, standInSucceeded);
    for (std::size_t i = 0; i < failed.size(); ++i) {
        results[failed[i]] = standInResults[i];
        succeeded[failed[i]] = standInSucceeded[i];
    }
}

TDerivativeOf::TDerivativeOf(TKorvex& engine, TCurveTerm curve, const tvariable* x, const TTerm* listed)
    : engine_(engine) {
    try {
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
    derivative_ = TCurveTerm(listed, madeStandIn_);
}

TDerivativeOf::~TDerivativeOf() {
    if (madeListed_) engine_.FreeTerm(madeListed_);
    if (madeStandIn_) engine_.FreeTerm(madeStandIn_);
}
