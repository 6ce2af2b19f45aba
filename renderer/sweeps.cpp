#include "extremaLocus.h"
#include "korvexError.h"
#include "virtualRenderer.h"

namespace {

// One call draws at most this many curves plus one, which bounds the time of a sweep.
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

long double Channel(int32_t color, int shift) {
    if (color < 0) RaiseRangeError();
    return (color >> shift) & 0xFF;
}

int32_t ClampedChannel(long double sum) {
    if (!(sum >= 0)) return 0;
    if (sum > 255) return 255;
    return static_cast<int32_t>(sum);
}

} // namespace

void TVirtualRenderer::DrawFormula(TTerm* term, int32_t color) {
    if (setColor) {
        currentColor = color;
        setColor(color);
    }
    if (term->kind != nkFormula) {
        TraceCurve(term, engine->FindVariable("x"));
        return;
    }
    if (term->argVariable == nullptr) term->argVariable = engine->FindVariable("x");

    TVariableArray sweep;
    for (tvariable* parameter : term->parameters) {
        engine->SetVariableValue(parameter, parameter->sweepStart);
        // A parameter whose range is a single value keeps it and is not swept; so is "x", whose
        // range is 0 to 0.
        if (parameter->sweepStart != parameter->sweepEnd) sweep.push_back(parameter);
    }
    if (sweep.empty()) {
        TraceCurve(term->body, term->argVariable);
        return;
    }
    SweepParameters(term, sweep);
    if (showExtremaLocus) DrawExtremaLocus(*this, term);
}

// Runs through the combinations like an odometer whose fastest digit is the first parameter of the
// sweep: each parameter walks from its start by its step while it stays within its range. Only the
// parameter being tested is compared with its range, since those before it have just been reset.
void TVirtualRenderer::SweepParameters(const TTerm* formula, const TVariableArray& sweep) {
    const std::size_t last = sweep.size() - 1;
    int curvesLeft = kCurveLimit;
    std::size_t digit = 0;
    for (;;) {
        tvariable* parameter = sweep[digit];
        if (InSweepRange(parameter)) {
            if (setColor) {
                currentColor = BlendedColor(sweep);
                setColor(currentColor);
            }
            TraceCurve(formula->body, formula->argVariable);
            if (curvesLeft <= 0) return;
            --curvesLeft;
            tvariable* fastest = sweep[0];
            engine->SetVariableValue(fastest, CurrentValue(fastest) + SweepStep(fastest));
            digit = 0;
        } else {
            engine->SetVariableValue(parameter, parameter->sweepStart);
            if (digit == last) return;
            ++digit;
            tvariable* next = sweep[digit];
            engine->SetVariableValue(next, CurrentValue(next) + SweepStep(next));
        }
    }
}

// Each parameter contributes colorTo with the weight t, its distance from the end of its range as a
// fraction of the range divided by the number of swept parameters, and colorFrom with 1 - t, which
// is not divided: with several parameters the sums exceed a channel and are held at 255. Extended
// precision keeps the range of a sweep from -1E308 to 1E308 from overflowing.
int32_t TVirtualRenderer::BlendedColor(const TVariableArray& sweep) const {
    const long double count = sweep.size();
    long double red = 0, green = 0, blue = 0;
    for (const tvariable* parameter : sweep) {
        const long double end = parameter->sweepEnd;
        const long double t = (end - CurrentValue(parameter)) / (end - parameter->sweepStart) / count;
        red = red + Channel(parameter->colorTo, 0) * t + Channel(parameter->colorFrom, 0) * (1 - t);
        green = green + Channel(parameter->colorTo, 8) * t + Channel(parameter->colorFrom, 8) * (1 - t);
        blue = blue + Channel(parameter->colorTo, 16) * t + Channel(parameter->colorFrom, 16) * (1 - t);
    }
    return ClampedChannel(red) + 256 * ClampedChannel(green) + 65536 * ClampedChannel(blue);
}
