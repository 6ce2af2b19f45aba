/*
 * Checks a plot file that has been read against the formula engine. Every formula is parsed,
 * derived and printed back in one TKorvex. Every parameter name must parse to exactly itself as a
 * single variable, must not be x, and must appear only once. The first failure throws an
 * EKorvexError naming the formula or parameter by its 1-based position and its quoted text.
 */
#include <set>

#include "korvexError.h"
#include "mathObjects.h"
#include "plotFile.h"

namespace {

/// A formula's text in a message: long ones are cut.
constexpr std::size_t kQuotedText = 40;

std::string Quoted(const std::string& text) {
    if (text.size() <= kQuotedText) return "\"" + text + "\"";
    // Not inside a character of several bytes.
    std::size_t end = kQuotedText;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to a
    // character's first byte. If bytes 39 to 41 hold one three-byte character, end steps from 40
    // to 39 and that character is left out.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return "\"" + text.substr(0, end) + "…\"";
}

/// Parses the formula as the formula window does when it is entered, in an engine of the check's own.
void CheckFormula(TKorvex& engine, const TPlotFormula& formula) {
    TTerm* record =
        engine.MakeFormula("x", engine.Parse(formula.text, formula.longVariables ? kLongVariables : 0));
    record->derivative = engine.DeriveFormula(record);
    // Printing both terms is part of the check: anything it throws is reported for the formula
    // like a parse error.
    engine.TermToString(record->body);
    engine.TermToString(record->derivative->body);
}

bool IsOneVariable(TKorvex& engine, const std::string& name) {
    try {
        TTerm* term = engine.Parse(name, kLongVariables);
        const bool variable = term->kind == nkVariable && term->variable->name == name;
        engine.FreeTerm(term);
        return variable;
    } catch (const EKorvexError&) {
        return false;
    }
}

} // namespace

void CheckPlotFile(const TPlotFile& plot) {
    TKorvex engine;
    for (std::size_t index = 0; index < plot.formulas.size(); ++index) {
        const TPlotFormula& formula = plot.formulas[index];
        try {
            CheckFormula(engine, formula);
        } catch (const std::exception& error) {
            throw EKorvexError("Formel " + std::to_string(index + 1) + " (" + Quoted(formula.text) +
                               "): " + error.what());
        }
    }
    std::set<std::string> names;
    for (std::size_t index = 0; index < plot.parameters.size(); ++index) {
        const std::string& name = plot.parameters[index].name;
        const std::string where = "Parameter " + std::to_string(index + 1) + " (" + Quoted(name) + "): ";
        if (name == "x" || !IsOneVariable(engine, name))
            throw EKorvexError(where + "das ist kein Name eines Parameters.");
        if (!names.insert(name).second) throw EKorvexError(where + "der Name steht zweimal in der Liste.");
    }
}
