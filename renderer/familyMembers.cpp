#include "familyMembers.h"

namespace {

// The same bound as DrawFormula's: one call draws at most this many curves plus one.
constexpr int kCurveLimit = 5000;

double CurrentValue(const tvariable* parameter) {
    return parameter->value->value;
}

double SweepStep(const tvariable* parameter) {
    return parameter->sweepStep == 0.0 ? 1.0 : parameter->sweepStep;
}

bool InSweepRange(const tvariable* parameter) {
    const double value = CurrentValue(parameter);
    return parameter->sweepStart <= value && value <= parameter->sweepEnd;
}

} // namespace

void ForEachFamilyMember(TKorvex& engine, const TTerm* formula,
                         const std::function<void(int member, bool newRun)>& visit) {
    TVariableArray sweep;
    for (tvariable* parameter : formula->parameters) {
        engine.SetVariableValue(parameter, parameter->sweepStart);
        if (parameter->sweepStart != parameter->sweepEnd) sweep.push_back(parameter);
    }
    if (sweep.empty()) {
        visit(0, true);
        return;
    }
    const std::size_t last = sweep.size() - 1;
    int curvesLeft = kCurveLimit;
    int member = 0;
    bool newRun = true;
    std::size_t digit = 0;
    for (;;) {
        tvariable* parameter = sweep[digit];
        if (InSweepRange(parameter)) {
            visit(member++, newRun);
            newRun = false;
            if (curvesLeft <= 0) return;
            --curvesLeft;
            tvariable* fastest = sweep[0];
            engine.SetVariableValue(fastest, CurrentValue(fastest) + SweepStep(fastest));
            digit = 0;
        } else {
            engine.SetVariableValue(parameter, parameter->sweepStart);
            if (digit == last) return;
            ++digit;
            newRun = true;
            tvariable* next = sweep[digit];
            engine.SetVariableValue(next, CurrentValue(next) + SweepStep(next));
        }
    }
}

TValueKeeper::TValueKeeper(TKorvex& engine, const TVariableArray& variables) : engine_(engine) {
    for (tvariable* variable : variables)
        if (variable && variable->value && variable->value->kind == nkNumber)
            kept_.push_back({variable, variable->value->value});
}

TValueKeeper::~TValueKeeper() {
    for (const TKeptValue& kept : kept_)
        engine_.SetVariableValue(kept.variable, kept.value);
}
