#include "pictureSnapshot.h"

#include <bit>
#include <map>

#include "ownedTerm.h"

namespace {

uint64_t Word(const void* address) {
    return reinterpret_cast<uintptr_t>(address);
}

/// Bit for bit, so that -0 and 0 differ, as they may in a picture.
uint64_t Word(double value) {
    return std::bit_cast<uint64_t>(value);
}

/// Everything a snapshot copies from engine and entries, as words that differ whenever any of it
/// differs. Records and variables are named by their addresses, which stay theirs within the
/// engine's generation: a record is never changed once made, and its derivatives are made from it.
std::vector<uint64_t> CopiedFrom(const TKorvex& engine, const std::vector<TPlottedEntry>& entries) {
    std::vector<uint64_t> words{Word(&engine), engine.Generation(), entries.size()};
    for (const TPlottedEntry& entry : entries) {
        words.insert(words.end(), {Word(entry.term), Word(entry.formula), static_cast<uint32_t>(entry.color),
                                   Word(entry.derivatives)});
    }
    for (const tvariable* variable = engine.FirstVariable; variable; variable = variable->next) {
        words.insert(words.end(),
                     {Word(variable), variable->value != nullptr,
                      variable->value ? Word(variable->value->value) : 0, Word(variable->sweepStart),
                      Word(variable->sweepEnd), Word(variable->sweepStep),
                      static_cast<uint32_t>(variable->colorFrom), static_cast<uint32_t>(variable->colorTo),
                      variable->onSlider, Word(variable->sliderValue)});
    }
    return words;
}

} // namespace

TPictureSnapshot::TPictureSnapshot(const TKorvex& engine, const std::vector<TPlottedEntry>& entries)
    : copied_(CopiedFrom(engine, entries)) {
    // The copies are registered oldest first, so that each has the index of the variable it copies:
    // values held apart from the records are found by it.
    std::vector<const tvariable*> registry;
    for (const tvariable* variable = engine.FirstVariable; variable; variable = variable->next)
        registry.push_back(variable);
    variables_.resize(registry.size());
    values_.resize(registry.size());
    for (auto at = registry.rbegin(); at != registry.rend(); ++at) {
        const tvariable& source = **at;
        TTerm* named = engine_.NewVariableTerm(source.name);
        tvariable* copy = named->variable;
        engine_.FreeTerm(named);
        if (source.value) engine_.SetVariableValue(copy, source.value->value);
        copy->sweepStart = source.sweepStart;
        copy->sweepEnd = source.sweepEnd;
        copy->sweepStep = source.sweepStep;
        copy->colorFrom = source.colorFrom;
        copy->colorTo = source.colorTo;
        copy->onSlider = source.onSlider;
        copy->sliderValue = source.sliderValue;
        variables_[static_cast<std::size_t>(copy->index)] = copy;
        if (source.value) values_[static_cast<std::size_t>(copy->index)] = source.value->value;
    }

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

bool TPictureSnapshot::Copies(const TKorvex& engine, const std::vector<TPlottedEntry>& entries) const {
    return CopiedFrom(engine, entries) == copied_;
}

void TPictureSnapshot::Rewind() {
    for (std::size_t index = 0; index < variables_.size(); ++index) {
        tvariable* variable = variables_[index];
        if (values_[index]) {
            engine_.SetVariableValue(variable, *values_[index]);
        } else if (variable->value) {
            engine_.FreeTerm(variable->value);
            variable->value = nullptr;
        }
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
