/*
 * Visits the members of a formula's family by setting every parameter to its first swept value,
 * then stepping an odometer over the swept ones and calling visit for each combination;
 * TValueKeeper saves numeric variable values and restores them when destroyed.
 */
#include "familyMembers.h"

#include "sweepOdometer.h"

void ForEachFamilyMember(TKorvex& engine, const TTerm* formula,
                         const std::function<void(int member, bool newRun)>& visit) {
    TVariableArray sweep;
    for (tvariable* parameter : formula->parameters) {
        engine.SetVariableValue(parameter, FirstSweptValue(*parameter));
        if (IsSwept(*parameter)) sweep.push_back(parameter);
    }
    if (sweep.empty()) {
        visit(0, true);
        return;
    }
    TSweepOdometer<TRecordValues> walk(sweep, TRecordValues(engine));
    for (int member = 0; walk.Seek(); ++member) {
        visit(member, member == 0 || walk.Carried());
        // The limit is checked after the visit, so at most kCurveLimit + 1 members are visited.
        if (member == kCurveLimit) return;
        walk.Advance();
    }
}

TValueKeeper::TValueKeeper(TKorvex& engine, const TVariableArray& variables) : engine_(engine) {
    // Only variables holding a number are kept; the destructor leaves the others as it finds them.
    for (tvariable* variable : variables)
        if (variable && variable->value && variable->value->kind == nkNumber)
            kept_.push_back({variable, variable->value->value});
}

TValueKeeper::~TValueKeeper() {
    for (const TKeptValue& kept : kept_)
        engine_.SetVariableValue(kept.variable, kept.value);
}
