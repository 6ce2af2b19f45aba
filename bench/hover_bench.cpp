// One question about the picture under the mouse for a family of 5001 curves: the nearest mark,
// zero, crossing, inflection point or member, refined. It must come within one frame, far below the
// picture it asks about, which is timed beside it for the ratio.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hoverQuery.h"
#include "mathObjects.h"
#include "plottedTerms.h"
#include "ratioReporter.h"
#include "virtualRenderer.h"

namespace {

struct TFamily {
    const char* formula;
    double start, end, step;
};

// sin(a x)/a crowds the mouse with members; the parabolas put marks and zeros near it; the shifted
// sines put inflection points and crossings near it, and the lines all cross under it.
const TFamily kFamilies[] = {{"sin(a x)/a", -2500, 2500, 1},
                             {"x^2-2a x+1", -25, 25, 0.01},
                             {"sin(x+a)", -25, 25, 0.01},
                             {"a (x-1)+0.04", -25, 25, 0.01}};

struct TPlot {
    TKorvex engine;
    TVirtualRenderer renderer;
    TTerm* formula = nullptr;
    std::unique_ptr<TPlottedTerms> plotted; ///< with the derivatives the formula window makes

    explicit TPlot(const TFamily& family) {
        renderer.engine = &engine;
        renderer.clipRect = {0, 0, 600, 400};
        renderer.originX = 300;
        renderer.originY = 200;
        renderer.moveTo = [](int32_t, int32_t) {};
        renderer.lineTo = [](int32_t, int32_t) {};
        renderer.setColor = [](int32_t) {};
        renderer.textWidth = [](const std::string&) { return 0; };
        renderer.textHeight = [](const std::string&) { return 0; };
        formula = engine.MakeFormula("x", engine.Parse(family.formula, 0));
        formula->derivative = engine.DeriveFormula(formula);
        tvariable* a = engine.FindVariable("a");
        a->sweepStart = family.start;
        a->sweepEnd = family.end;
        a->sweepStep = family.step;
        plotted = std::make_unique<TPlottedTerms>(engine, std::vector<const TTerm*>{formula}, false);
    }
};

const char* KindName(THoverKind kind) {
    switch (kind) {
    case THoverKind::Maximum: return "Maximum";
    case THoverKind::Minimum: return "Minimum";
    case THoverKind::Zero: return "Nullstelle";
    case THoverKind::Intersection: return "Schnittpunkt";
    case THoverKind::Inflection: return "Wendepunkt";
    case THoverKind::Curve: return "curve";
    case THoverKind::Nothing: break;
    }
    return "nothing";
}

void HoverQuery(benchmark::State& state) {
    TPlot plot(kFamilies[state.range(0)]);
    // Near the axis and the family's crowd, where marks, zeros and curves are all asked for.
    THoverAnswer answer;
    for (auto _ : state)
        benchmark::DoNotOptimize(answer = HoverAt(plot.renderer, plot.plotted->Terms(), 350, 198));
    state.SetLabel(std::string(kFamilies[state.range(0)].formula) + ": " + KindName(answer.kind));
}

void Picture(benchmark::State& state) {
    TPlot plot(kFamilies[state.range(0)]);
    for (auto _ : state)
        plot.renderer.DrawFormula(plot.formula, 0);
    state.SetLabel(kFamilies[state.range(0)].formula);
}

} // namespace

// The picture samples on several threads: both are timed by the clock on the wall.
BENCHMARK(HoverQuery)->DenseRange(0, 3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Picture)->DenseRange(0, 3)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t family = 0; family < std::size(kFamilies); ++family)
        pairs.emplace_back("HoverQuery/" + std::to_string(family) + "/real_time",
                           "Picture/" + std::to_string(family) + "/real_time");
    reporter.PrintRatios("One question against the picture it asks about (target: well below 1):", pairs);
    return 0;
}
