#include "hoverText.h"

namespace {

std::string Point(double x, const std::string& y) {
    return "(" + FormatNumber(x) + " | " + y + ")";
}

std::string ParameterLine(const THoverAnswer& answer) {
    std::string line;
    for (const auto& [name, value] : answer.parameters) {
        if (!line.empty()) line += ", ";
        line += name + " = " + FormatNumber(value);
    }
    return line;
}

} // namespace

std::string HoverText(const TKorvex& engine, const std::vector<TPlottedTerm>& plotted,
                      const THoverAnswer& answer) {
    if (answer.kind == THoverKind::Nothing) return {};
    const TPlottedTerm& term = plotted[answer.plotted];
    const std::string function = term.isDerivative ? "f'(x)" : "f(x)";
    const std::string slope = term.isDerivative ? "f''(x)" : "f'(x)";

    std::string text;
    switch (answer.kind) {
    case THoverKind::Nothing: break;
    case THoverKind::Maximum: text = "Maximum " + Point(answer.x, FormatNumber(answer.y)) + "\n"; break;
    case THoverKind::Minimum: text = "Minimum " + Point(answer.x, FormatNumber(answer.y)) + "\n"; break;
    case THoverKind::Zero: text = "Nullstelle " + Point(answer.x, "0") + "\n"; break;
    case THoverKind::Curve: break;
    }
    text += function + " = " + engine.TermToString(term.formula->body);
    if (!answer.parameters.empty()) text += "\n" + ParameterLine(answer);
    if (answer.kind == THoverKind::Curve) {
        text += "\nx = " + FormatNumber(answer.x) + ", y = " + FormatNumber(answer.y);
        if (answer.slope) text += ", " + slope + " = " + FormatNumber(*answer.slope);
    }
    return text;
}
