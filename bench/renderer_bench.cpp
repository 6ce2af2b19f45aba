// A full picture, axes and a family of 5001 curves over 600 columns, against the evaluations of the
// same points alone: what the renderer adds to the engine. Callbacks do nothing, so that only the
// renderer's own work counts. Also the cost of a curve whose columns half fail (ln x).

#include <cstdint>
#include <string>

#include "mathObjects.h"
#include "ratioReporter.h"
#include "virtualRenderer.h"

namespace {

constexpr int kCurves = 5001;
constexpr int kColumns = 600;
constexpr double kStepA = 0.001;
const char* const kFamily = "sin(a x)+cos(x)x^3";

TVirtualRenderer WindowRenderer(TKorvex& engine) {
    TVirtualRenderer renderer;
    renderer.engine = &engine;
    renderer.clipRect = {0, 0, kColumns, 400};
    renderer.originX = kColumns / 2;
    renderer.originY = 200;
    renderer.moveTo = [](int32_t, int32_t) {};
    renderer.lineTo = [](int32_t, int32_t) {};
    renderer.textOut = [](int32_t, int32_t, const std::string&) {};
    renderer.textWidth = [](const std::string&) { return 0; };
    renderer.textHeight = [](const std::string&) { return 0; };
    renderer.setColor = [](int32_t) {};
    return renderer;
}

void Picture(benchmark::State& state) {
    TKorvex engine;
    TTerm* formula = engine.MakeFormula("x", engine.Parse(kFamily, 0));
    tvariable* a = engine.FindVariable("a");
    // More values than the limit lets through, so that the limit ends the family.
    a->sweepStart = 0;
    a->sweepEnd = 10;
    a->sweepStep = kStepA;
    a->colorFrom = 0xFF0000;
    a->colorTo = 0x0000FF;
    TVirtualRenderer renderer = WindowRenderer(engine);
    for (auto _ : state) {
        renderer.DrawAxes();
        renderer.DrawFormula(formula, 0xFF);
    }
    state.SetItemsProcessed(state.iterations() * kCurves * kColumns);
}

void Evaluations(benchmark::State& state) {
    TKorvex engine;
    TTerm* body = engine.Parse(kFamily, 0);
    tvariable* a = engine.FindVariable("a");
    tvariable* x = engine.FindVariable("x");
    for (auto _ : state) {
        double sum = 0;
        double aValue = 0;
        for (int curve = 0; curve < kCurves; ++curve, aValue += kStepA) {
            engine.SetVariableValue(a, aValue);
            for (int column = 1; column <= kColumns; ++column) {
                engine.SetVariableValue(x, (column - kColumns / 2) / 50.0);
                double y = 0;
                if (engine.TryEvaluate(body, y)) sum += y;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCurves * kColumns);
    engine.FreeTerm(body);
}

// ln(x) with the origin at the left edge (every column succeeds) or in the middle (half fail).
void LnCurve(benchmark::State& state, int32_t originX) {
    TKorvex engine;
    TTerm* body = engine.Parse("ln(x)", 0);
    TVirtualRenderer renderer = WindowRenderer(engine);
    renderer.originX = originX;
    tvariable* x = engine.FindVariable("x");
    for (auto _ : state)
        renderer.TraceCurve(body, x);
    engine.FreeTerm(body);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("picture/axes_and_5001_curves", Picture)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("evaluations/5001_curves", Evaluations)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("trace/ln_none_failing", LnCurve, 0);
    benchmark::RegisterBenchmark("trace/ln_half_failing", LnCurve, kColumns / 2);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("The picture against its evaluations alone (target: <= 1.5):",
                         {{"picture/axes_and_5001_curves", "evaluations/5001_curves"}});
    reporter.PrintRatios("A curve whose columns half fail against one whose columns all succeed:",
                         {{"trace/ln_half_failing", "trace/ln_none_failing"}});
    return 0;
}
