#include "pictureSnapshot.h"

#include <map>

#include "ownedTerm.h"

namespace {

uint64_t Word(const void* address) {
    return reinterpret_cast<uintptr_t>(address);
}

/// What a snapshot copies the terms of, as words that differ whenever any of it differs: the
/// plotted records in their colours and the variables their terms name. Records and variables are
/// named by their addresses, which stay theirs within the engine's generation: a record is never
/// changed once made, and its derivatives are made from it.
std::vector<uint64_t> TermsOf(const TKorvex& engine, const std::vector<TPlottedEntry>& entries) {
    std::vector<uint64_t> words{Word(&engine), engine.Generation(), entries.size()};
    for (const TPlottedEntry& entry : entries) {
        words.insert(words.end(), {Word(entry.term), Word(entry.formula), static_cast<uint32_t>(entry.color),
                                   Word(entry.derivatives)});
    }
    for (const tvariable* variable = engine.FirstVariable; variable; variable = variable->next)
        words.push_back(Word(variable));
    return words;
}

} // namespace

TPictureSnapshot::TPictureSnapshot(const TKorvex& engine, const std::vector<TPlottedEntry>& entries)
    : terms_(TermsOf(engine, entries)) {
    // The copies are registered oldest first, so that each has the index of the variable it copies:
    // values held apart from the records are found by it.
    std::vector<const tvariable*> registry;
    for (const tvariable* variable = engine.FirstVariable; variable; variable = variable->next)
        registry.push_back(variable);
    variables_.resize(registry.size());
    for (auto at = registry.rbegin(); at != registry.rend(); ++at) {
        TTerm* named = engine_.NewVariableTerm((*at)->name);
        tvariable* copy = named->variable;
        engine_.FreeTerm(named);
        variables_[static_cast<std::size_t>(copy->index)] = copy;
    }
    TakeVariables(engine);

    // A record and its derivatives are copied once, however many entries draw them.
    std::map<const TTerm*, TTerm*> records;
    std::map<const TFormulaDerivatives*, const TFormulaDerivatives*> made;
    const auto copyOf = [this](const TTerm* term) { return Copy(term); };
    for (const TPlottedEntry& entry : entries) {
        TTerm*& formula = records[entry.formula];
        if (!formula) formula = CopyRecord(entry.formula);
        const TFormulaDerivatives*& derivatives = made[entry.derivatives];
        if (!derivatives)
            derivatives = &derivatives_.emplace_back(engine_, formula, *entry.derivatives, copyOf);
        TTerm* term = entry.term == entry.formula ? formula : formula->derivative;
        entries_.push_back({term, formula, entry.color, derivatives});
    }
}

bool TPictureSnapshot::CopiesTermsOf(const TKorvex& engine, const std::vector<TPlottedEntry>& entries) const {
    return TermsOf(engine, entries) == terms_;
}

void TPictureSnapshot::TakeVariables(const TKorvex& engine) {
    for (const tvariable* source = engine.FirstVariable; source; source = source->next) {
        tvariable& copy = *variables_[static_cast<std::size_t>(source->index)];
        if (source->value) {
            engine_.SetVariableValue(&copy, source->value->value);
        } else if (copy.value) {
            engine_.FreeTerm(copy.value);
            copy.value = nullptr;
        }
        copy.sweepStart = source->sweepStart;
        copy.sweepEnd = source->sweepEnd;
        copy.sweepStep = source->sweepStep;
        copy.colorFrom = source->colorFrom;
        copy.colorTo = source->colorTo;
        copy.onSlider = source->onSlider;
        copy.sliderValue = source->sliderValue;
    }
}

TTerm* TPictureSnapshot::Copy(const TTerm* term) {
    OwnedTerm copy = Own(engine_, engine_.CopyTerm(term));
    UseCopiedVariables(copy.get());
    return copy.release();
}

void TPictureSnapshot::UseCopiedVariables(TTerm* term) const {
    switch (term->kind) {
    case nkNumber: return;
    case nkVariable: term->variable = variables_[static_cast<std::size_t>(term->variable->index)]; return;
    case nkOperator:
        UseCopiedVariables(term->left);
        UseCopiedVariables(term->right);
        return;
    case nkProduct:
        for (const TFactorCell* cell = term->factors; cell; cell = cell->next)
            UseCopiedVariables(cell->term);
        return;
    case nkFunction: UseCopiedVariables(term->argument); return;
    case nkFormula: break;
    }
    RaiseEngineError("internal error: a formula record inside a term");
}

TTerm* TPictureSnapshot::CopyRecord(const TTerm* record) {
    const auto variableOf = [this](const tvariable* variable) {
        return variable ? variables_[static_cast<std::size_t>(variable->index)] : nullptr;
    };
    TTerm* copy = engine_.NewFormula(variableOf(record->argVariable), Copy(record->body));
    copy->parameters.clear();
    for (const tvariable* parameter : record->parameters)
        copy->parameters.push_back(variableOf(parameter));
    if (record->derivative) copy->derivative = CopyRecord(record->derivative);
    return copy;
}
