/*
 * Builds and frees the engine's term trees and keeps its registry of variables. Every node comes
 * from NewNode, which counts it against a limit, and is freed through FreeTerm, which frees each
 * kind's children first. Variables form a linked list, newest first, each with an index and an
 * optional value term. Formula nodes hold a body and the variables it uses, and are also listed in
 * formulas_ so that Clear can free them.
 */
#include <algorithm>
#include <charconv>
#include <limits>

#include "asciiText.h"
#include "mathObjects.h"
#include "ownedTerm.h"

namespace {

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// Adds only pointers not yet present and keeps first-seen order: [x, y] with [y, z] gives [x, y,
// z].
void AppendMissing(TVariableArray& result, const TVariableArray& more) {
    for (tvariable* v : more)
        if (std::find(result.begin(), result.end(), v) == result.end()) result.push_back(v);
}

} // namespace

TKorvex::~TKorvex() {
    Clear();
}

// Bodies are freed here because FreeTerm on a formula node frees only the record and keeps its
// body.
void TKorvex::Clear() {
    for (TTerm* formula : formulas_) {
        if (formula->body) FreeTerm(formula->body);
        delete formula;
    }
    while (FirstVariable) {
        tvariable* next = FirstVariable->next;
        if (FirstVariable->value) FreeTerm(FirstVariable->value);
        delete FirstVariable;
        FirstVariable = next;
    }
    formulas_.clear();
    // FreeTerm never lowers nodesMade_, so the limit counts every node made since the last Clear;
    // this restarts that count.
    nodesMade_ = 0;
    ++generation_;
}

TTerm* TKorvex::NewNode(TNodeKind kind) {
    if (nodesMade_ >= nodeLimit_)
        RaiseEngineError("Derivative too large: it would need more than " +
                         std::to_string(kMaxDerivativeNodes) + " terms");
    TTerm* term = new TTerm;
    ++nodesMade_;
    term->kind = kind;
    return term;
}

void TKorvex::FreeTerm(TTerm* term) {
    if (!term) RaiseEngineError("tried to free nil");
    switch (term->kind) {
    case nkNumber: break;
    case nkVariable:
        if (term->exponent) FreeTerm(term->exponent);
        break;
    case nkOperator:
        if (term->left) FreeTerm(term->left);
        if (term->right) FreeTerm(term->right);
        break;
    case nkProduct:
        if (term->coefficient) FreeTerm(term->coefficient);
        // Cells are unlinked from the head one by one, so factors always points at the cells not
        // yet freed.
        while (TFactorCell* cell = term->factors) {
            term->factors = cell->next;
            if (cell->term) FreeTerm(cell->term);
            delete cell;
        }
        break;
    case nkFunction:
        if (term->argument) FreeTerm(term->argument);
        break;
    case nkFormula:
        // Only the record; its body stays with whoever else refers to it.
        std::erase(formulas_, term);
        break;
    }
    delete term;
}

TTerm* TKorvex::NewNumber(double value) {
    TTerm* term = NewNode(nkNumber);
    term->value = value;
    return term;
}

TTerm* TKorvex::NewVariableTerm(const std::string& name) {
    // A name of digits only, such as "42", becomes a number term and registers no variable.
    if (AllDigits(name)) return NewNumber(ReadNumber(name));

    OwnedTerm term = Own(*this, NewNode(nkVariable));
    term->height = 2;
    term->exponent = NewNumber(1.0);
    const std::string lower = LowerCase(name);
    // The name is lower-cased, so "X" and "x" share one record.
    if (tvariable* known = FindVariable(lower)) {
        term->variable = known;
        return term.release();
    }
    auto* variable = new tvariable;
    variable->name = lower;
    // Indices follow creation order, each the head's index plus one: the first variable gets 0 and
    // the third gets 2, matching the slots of TVariableValues.
    variable->index = FirstVariable ? FirstVariable->index + 1 : 0;
    variable->next = FirstVariable;
    FirstVariable = variable;
    term->variable = variable;
    if (OnNewVariable) OnNewVariable(*this, variable);
    return term.release();
}

TTerm* TKorvex::NewFunctionTerm(TFunctionOperator func, TTerm* argument) {
    // The argument is taken into OwnedTerm first, so it is held while CheckHeight or NewNode may
    // raise.
    OwnedTerm owned = Own(*this, argument);
    CheckHeight(argument->height + 1);
    TTerm* term = NewNode(nkFunction);
    term->func = func;
    term->argument = owned.release();
    term->height = argument->height + 1;
    return term;
}

TTerm* TKorvex::NewProduct() {
    return NewNode(nkProduct);
}

TFactorCell* TKorvex::NewFactorCell(TTerm* term, TFactorCell* next) {
    return new TFactorCell{term, next};
}

void TKorvex::FreeFactorCell(TFactorCell* cell) {
    delete cell;
}

tvariable* TKorvex::FindVariable(const std::string& name) const {
    const std::string lower = LowerCase(name);
    for (tvariable* v = FirstVariable; v; v = v->next)
        if (v->name == lower) return v;
    return nullptr;
}

// The slot is nulled between freeing and making, so a NewNumber that raises at the node limit
// leaves no freed term in place.
void TKorvex::ReplaceVariableValue(tvariable* variable, double x) {
    if (variable->value) {
        FreeTerm(variable->value);
        variable->value = nullptr;
    }
    variable->value = NewNumber(x);
}

// Lists each variable once, left before right; a formula node gives its stored parameters without
// entering its body. For x*y+x the result is [x, y].
TVariableArray TKorvex::CollectVariables(const TTerm* term) const {
    TVariableArray result;
    switch (term->kind) {
    case nkNumber: break;
    case nkVariable: result.push_back(term->variable); break;
    case nkOperator:
        result = CollectVariables(term->left);
        AppendMissing(result, CollectVariables(term->right));
        break;
    case nkProduct:
        for (const TFactorCell* cell = term->factors; cell; cell = cell->next)
            AppendMissing(result, CollectVariables(cell->term));
        break;
    case nkFunction: result = CollectVariables(term->argument); break;
    case nkFormula: result = term->parameters; break;
    }
    return result;
}

// Parameters are gathered and room is reserved before NewNode, so nothing after it can raise and
// leave a counted node outside formulas_.
TTerm* TKorvex::NewFormula(tvariable* argVariable, TTerm* body) {
    OwnedTerm ownedBody = Own(*this, body);
    TVariableArray parameters = CollectVariables(body);
    formulas_.reserve(formulas_.size() + 1);
    TTerm* formula = NewNode(nkFormula);
    formula->argVariable = argVariable;
    formula->parameters = std::move(parameters);
    formula->body = ownedBody.release();
    formula->height = body->height + 1;
    formulas_.push_back(formula);
    return formula;
}

TTerm* TKorvex::MakeFormula(const std::string& argName, TTerm* body) {
    // An argument name that was never registered gives a null argVariable.
    return NewFormula(FindVariable(argName), body);
}

void TKorvex::CheckHeight(int32_t height) const {
    if (height > kMaxTermHeight)
        RaiseEngineError("Formula nested too deeply: more than " + std::to_string(kMaxTermHeight) +
                         " levels");
}
