// Any text the formula field accepts ends in a term in normal form or in one of the engine's errors;
// the term prints, evaluates, copies and differentiates without a crash, a hang or a leak, and its
// derivative, listed or by the power rule, is in normal form too.

#include <cstddef>
#include <cstdint>
#include <string>

#include "mathObjects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0 || size > 32768) return 0;
    const uint8_t options = data[0] & kLongVariables;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    TKorvex engine;
    TTerm* formula = nullptr;
    try {
        formula = engine.MakeFormula("x", engine.Parse(text, options));
    } catch (const EKorvexError&) {
        return 0;
    }
    if (!IsNormalTerm(formula->body)) __builtin_trap();
    engine.TermToString(formula);
    double value = 0.37;
    for (tvariable* v = engine.FirstVariable; v; v = v->next)
        engine.SetVariableValue(v, value -= 0.9);
    double result = 0;
    const bool succeeded = engine.TryEvaluate(formula->body, result);
    try {
        const double thrown = engine.Evaluate(formula->body);
        if (!succeeded || !(thrown == result || (thrown != thrown && result != result))) __builtin_trap();
    } catch (const EKorvexError&) {
        if (succeeded) __builtin_trap(); // both ways of evaluating must agree
    }
    engine.FreeTerm(engine.CopyTerm(formula->body));
    try {
        formula->derivative = engine.DeriveFormula(formula);
        if (!IsNormalTerm(formula->derivative->body)) __builtin_trap();
        engine.TermToString(formula->derivative);
        engine.TryEvaluate(formula->derivative->body, result);
    } catch (const EKorvexError&) {
    }
    try {
        if (TTerm* powerRule = engine.DeriveByPowerRule(formula->body, formula->argVariable)) {
            if (!IsNormalTerm(powerRule)) __builtin_trap();
            engine.TermToString(powerRule);
            engine.TryEvaluate(powerRule, result);
            engine.FreeTerm(powerRule);
        }
    } catch (const EKorvexError&) {
    }
    return 0;
}
