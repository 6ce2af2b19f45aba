#include "hoverText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

std::string Point(double x, const std::string& y) {
    return "(" + FormatNumber(x) + " | " + y + ")";
}

// The digits after the decimal point that the shortest text of value needs: 3 for 0.005, 0 for 20.
int Decimals(double value) {
    char buffer[32];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, written.ptr - buffer);
    const std::size_t exponentAt = text.find('e');
    const std::size_t pointAt = text.find('.');
    const int fraction = pointAt == std::string_view::npos ? 0 : static_cast<int>(exponentAt - pointAt - 1);
    const int exponent = std::atoi(std::string(text.substr(exponentAt + 1)).c_str());
    return std::max(0, fraction - exponent);
}

// The value of a member's parameter as its sweep means it: the start plus a whole number of steps,
// with no more digits than the start and the step have. The sweep adds the step again and again,
// which leaves rounding noise in the last digits ("3.20499999999976" for the member 3.205). A slider's
// value is shown as the slider set it.
double SweptValue(const tvariable& parameter, double value) {
    if (parameter.onSlider) return value;
    const double step = parameter.sweepStep == 0.0 ? 1.0 : parameter.sweepStep;
    const double steps = std::nearbyint((value - parameter.sweepStart) / step);
    const double swept = parameter.sweepStart + steps * step;
    if (!std::isfinite(swept)) return value;
    const int decimals = std::max(Decimals(parameter.sweepStart), Decimals(step));
    char buffer[1100]; // the largest double in fixed notation, with every decimal a double can need
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, swept, std::chars_format::fixed, decimals);
    double rounded = swept;
    std::from_chars(buffer, written.ptr, rounded);
    return rounded;
}

// Text cut to at most limit characters, the last of them "…" where it was cut; characters are
// counted as UTF-8 code points and never split.
std::string Elided(const std::string& text, std::size_t limit) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
        if (++characters == limit) {
            std::size_t end = at + 1;
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                ++end;
            return end == text.size() ? text : text.substr(0, at) + "…";
        }
    }
    return text;
}

const tvariable* ParameterNamed(const TTerm& formula, const std::string& name) {
    for (const tvariable* parameter : formula.parameters)
        if (parameter->name == name) return parameter;
    return nullptr;
}

std::string Others(std::size_t count) {
    return ", … und " + std::to_string(count) + " weitere";
}

// The values of the member's parameters, as many as fit on the line before the count of the others.
std::string ParameterLine(const TTerm& formula, const std::vector<std::pair<std::string, double>>& parameters) {
    const std::size_t count = parameters.size();
    std::string line;
    std::size_t named = 0;
    for (const auto& [name, value] : parameters) {
        const tvariable* parameter = ParameterNamed(formula, name);
        const std::string item = (named > 0 ? ", " : "") + name + " = " +
                                 FormatNumber(parameter ? SweptValue(*parameter, value) : value);
        const std::size_t others = count - named - 1;
        const std::size_t room = kLongestHoverLine - (others > 0 ? Others(others).size() : 0);
        if (named > 0 && line.size() + item.size() > room) break;
        line += item;
        ++named;
    }
    if (named < count) line += Others(count - named);
    return Elided(line, kLongestHoverLine);
}

std::string FunctionLine(const TKorvex& engine, const TPlottedTerm& term) {
    const std::string function = term.isDerivative ? "f'(x)" : "f(x)";
    return Elided(function + " = " + engine.TermToString(term.formula->body), kLongestHoverLine);
}

} // namespace

std::string HoverText(const TKorvex& engine, const std::vector<TPlottedTerm>& plotted,
                      const THoverAnswer& answer) {
    if (answer.kind == THoverKind::Nothing) return {};
    const TPlottedTerm& term = plotted[answer.plotted];
    const std::string slope = term.isDerivative ? "f''(x)" : "f'(x)";

    std::string text;
    switch (answer.kind) {
    case THoverKind::Nothing: break;
    case THoverKind::Maximum: text = "Maximum " + Point(answer.x, FormatNumber(answer.y)) + "\n"; break;
    case THoverKind::Minimum: text = "Minimum " + Point(answer.x, FormatNumber(answer.y)) + "\n"; break;
    case THoverKind::Zero:
        text = "Nullstelle " + Point(answer.x, "0") + "\n";
        if (answer.inflection)
            text += "Wendepunkt " + Point(answer.inflection->first, FormatNumber(answer.inflection->second)) + "\n";
        break;
    case THoverKind::Intersection:
        text = "Schnittpunkt " + Point(answer.x, FormatNumber(answer.y)) + "\n";
        break;
    case THoverKind::Inflection: text = "Wendepunkt " + Point(answer.x, FormatNumber(answer.y)) + "\n"; break;
    case THoverKind::Curve: break;
    }
    text += FunctionLine(engine, term);
    if (!answer.parameters.empty()) text += "\n" + ParameterLine(*term.formula, answer.parameters);
    if (answer.kind == THoverKind::Intersection) {
        const TPlottedTerm& other = plotted[answer.otherPlotted];
        if (answer.otherPlotted != answer.plotted) text += "\n" + FunctionLine(engine, other);
        if (!answer.otherParameters.empty())
            text += "\n" + ParameterLine(*other.formula, answer.otherParameters);
    }
    if (answer.kind == THoverKind::Curve) {
        text += "\nx = " + FormatNumber(answer.x) + ", y = " + FormatNumber(answer.y);
        if (answer.slope) text += ", " + slope + " = " + FormatNumber(*answer.slope);
    }
    return text;
}
