#include "familySummary.h"

#include <cmath>
#include <limits>

#include "pixelArithmetic.h"
#include "virtualRenderer.h"

namespace {

/// Longer walks are not stepped through: their count comes from the range.
constexpr double kMostSteppedValues = 1 << 20;

long double Channel(int32_t color, int shift) {
    return (color >> shift) & 0xFF;
}

int32_t ClampedChannel(long double sum) {
    if (!(sum >= 0)) return 0;
    if (sum > 255) return 255;
    return static_cast<int32_t>(sum);
}

bool InRange(const tvariable& parameter, double value) {
    return parameter.sweepStart <= value && value <= parameter.sweepEnd;
}

} // namespace

TParameterWalk WalkOfParameter(const tvariable& parameter) {
    const double step = parameter.sweepStep == 0.0 ? 1.0 : parameter.sweepStep;
    TParameterWalk walk{0, parameter.sweepStart, parameter.sweepStart};
    double value = parameter.sweepStart;
    while (InRange(parameter, value)) {
        walk.last = value;
        ++walk.count;
        const double next = value + step;
        if (next == value) {
            walk.count = std::numeric_limits<double>::infinity();
            walk.last = walk.first;
            return walk;
        }
        if (walk.count >= kMostSteppedValues) {
            // Far on, a step adds the same each time but for rounding: the rest of the range is
            // counted in whole steps.
            const double more = std::floor((parameter.sweepEnd - next) / step) + 1;
            if (more > 0) {
                walk.count += more;
                walk.last = next + (more - 1) * step;
            }
            return walk;
        }
        value = next;
    }
    return walk;
}

int32_t BlendedSweepColor(const TVariableArray& sweep, std::span<const double> values) {
    // Each parameter contributes colorTo with the weight t, its distance from the end of its range
    // as a fraction of the range divided by the number of swept parameters, and colorFrom with
    // 1 - t, which is not divided: with several parameters the sums exceed a channel and are held at
    // 255. Extended precision keeps the range of a sweep from -1E308 to 1E308 from overflowing.
    const long double count = sweep.size();
    long double red = 0, green = 0, blue = 0;
    for (std::size_t index = 0; index < sweep.size(); ++index) {
        const tvariable* parameter = sweep[index];
        if (parameter->colorFrom < 0 || parameter->colorTo < 0) RaiseRangeError();
        const long double end = parameter->sweepEnd;
        const long double t = (end - values[index]) / (end - parameter->sweepStart) / count;
        red = red + Channel(parameter->colorTo, 0) * t + Channel(parameter->colorFrom, 0) * (1 - t);
        green = green + Channel(parameter->colorTo, 8) * t + Channel(parameter->colorFrom, 8) * (1 - t);
        blue = blue + Channel(parameter->colorTo, 16) * t + Channel(parameter->colorFrom, 16) * (1 - t);
    }
    return ClampedChannel(red) + 256 * ClampedChannel(green) + 65536 * ClampedChannel(blue);
}

TFamilySummary SummarizeFamily(const TTerm* formula, int32_t color) {
    TFamilySummary summary;
    summary.firstColor = summary.lastColor = color;
    if (formula->kind != nkFormula) return summary;
    TVariableArray sweep;
    std::vector<double> firsts;
    std::vector<double> lasts;
    for (tvariable* parameter : formula->parameters) {
        if (parameter->onSlider) summary.sliders.push_back({parameter->name, parameter->sliderValue});
        if (!IsSwept(*parameter)) continue;
        const TParameterWalk walk = WalkOfParameter(*parameter);
        sweep.push_back(parameter);
        firsts.push_back(walk.first);
        lasts.push_back(walk.last);
        summary.swept.push_back({parameter->name, walk});
        summary.combinations *= walk.count;
    }
    if (sweep.empty()) return summary;
    summary.drawn = TVirtualRenderer::CurveCount(formula);
    summary.firstColor = BlendedSweepColor(sweep, firsts);
    summary.lastColor = BlendedSweepColor(sweep, lasts);
    return summary;
}
