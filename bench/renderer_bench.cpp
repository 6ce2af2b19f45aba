// A full picture, axes and a family of 5001 curves over 600 columns, against the evaluations of the
// same points alone: what the renderer adds to the engine. Callbacks do nothing, so that only the
// renderer's own work counts. The family sin(a x)/a of 5001 curves over 1000 columns, sampled on one
// and on two threads, against a hand-written loop computing the same points, and its tracing and
// drawing alone, from samples taken beforehand into a picture's pixels. Also the cost of a
// curve whose columns half fail (ln x), and of derivative curves where the power rule's derivative stands
// in for the listed one.

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "curveTracer.h"
#include "mathObjects.h"
#include "rasterLine.h"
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
    renderer.samplingThreads = 1;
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

constexpr int kWideColumns = 1000;

// sin(a x)/a for a from -2500 to 2500: 5001 curves, the one at a = 0 failing in every column.
void SineFamily(benchmark::State& state) {
    TKorvex engine;
    TTerm* formula = engine.MakeFormula("x", engine.Parse("sin(a x)/a", 0));
    tvariable* a = engine.FindVariable("a");
    a->sweepStart = -2500;
    a->sweepEnd = 2500;
    a->sweepStep = 1;
    TVirtualRenderer renderer = WindowRenderer(engine);
    renderer.clipRect = {0, 0, kWideColumns, 400};
    renderer.originX = kWideColumns / 2;
    renderer.samplingThreads = static_cast<unsigned>(state.range(0));
    for (auto _ : state)
        renderer.DrawFormula(formula, 0xFF);
    state.SetItemsProcessed(state.iterations() * kCurves * kWideColumns);
}

// Tracing and drawing alone: the curves of the sine family, sampled beforehand, traced into the
// pixels of a picture through a raster pen, with their extremum marks, as the window draws them.
void SineFamilyIntoPixels(benchmark::State& state) {
    TKorvex engine;
    TTerm* body = engine.Parse("sin(a x)/a", 0);
    tvariable* x = engine.FindVariable("x");
    std::vector<int32_t> pixels;
    std::vector<double> xs;
    for (int column = 1; column <= kWideColumns; ++column) {
        pixels.push_back(column);
        xs.push_back((column - kWideColumns / 2) / 50.0);
    }
    std::vector<double> ys;
    for (int a = -2500; a <= 2500; ++a)
        for (const double xValue : xs)
            ys.push_back(std::sin(a * xValue) / a);
    const std::vector<uint8_t> evaluated(ys.size(), 1);
    std::vector<uint32_t> picture(std::size_t{kWideColumns} * 400);
    TRasterPen pen(TRaster{picture.data(), kWideColumns, kWideColumns, 400}, 0, 0);
    TVirtualRenderer renderer = WindowRenderer(engine);
    renderer.clipRect = {0, 0, kWideColumns, 400};
    renderer.originX = kWideColumns / 2;
    renderer.rasterPen = &pen;
    for (auto _ : state) {
        for (std::size_t curve = 0; curve < kCurves; ++curve) {
            TCurveTracer tracer(renderer, TCurveTerm(body), x);
            const std::size_t first = curve * kWideColumns;
            tracer.Columns(pixels, xs, std::span(evaluated).subspan(first, kWideColumns),
                           std::span(ys).subspan(first, kWideColumns));
        }
        benchmark::DoNotOptimize(picture.data());
    }
    state.SetItemsProcessed(state.iterations() * kCurves * kWideColumns);
    engine.FreeTerm(body);
}

// The same points by a hand-written loop on one thread, each checked as the picture checks it.
void SineFamilyByHand(benchmark::State& state) {
    for (auto _ : state) {
        double sum = 0;
        for (int a = -2500; a <= 2500; ++a) {
            for (int column = 1; column <= kWideColumns; ++column) {
                const double x = (column - kWideColumns / 2) / 50.0;
                const double y = std::sin(a * x) / a;
                if (std::isfinite(y)) sum += y;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCurves * kWideColumns);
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

// The derivative curves of (x-a)^3 for a from -2.5 to 2.5 in steps of 0.001: the listed derivative
// goes through ln(x - a) and has no value left of a, about half the columns; the power rule's
// derivative stands in there, or, to compare, is left out.
void SquaredBracketDerivatives(benchmark::State& state, bool withStandIn) {
    TKorvex engine;
    TTerm* formula = engine.MakeFormula("x", engine.Parse("(x-a)^3", 0));
    formula->derivative = engine.DeriveFormula(formula);
    TTerm* standIn = engine.DeriveByPowerRule(formula->body, formula->argVariable);
    tvariable* a = engine.FindVariable("a");
    a->sweepStart = -2.5;
    a->sweepEnd = 2.5;
    a->sweepStep = 0.001;
    TVirtualRenderer renderer = WindowRenderer(engine);
    renderer.samplingThreads = 1;
    for (auto _ : state)
        renderer.DrawFormula(formula->derivative, 0xFF, withStandIn ? standIn : nullptr);
    state.SetItemsProcessed(state.iterations() * kCurves * kColumns);
    engine.FreeTerm(standIn);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("picture/axes_and_5001_curves", Picture)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("evaluations/5001_curves", Evaluations)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("family/sin(ax)/a", SineFamily)
        ->Arg(1)
        ->Arg(2)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("family/sin(ax)/a_by_hand", SineFamilyByHand)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("family/sin(ax)/a_traced_into_pixels", SineFamilyIntoPixels)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("trace/ln_none_failing", LnCurve, 0);
    benchmark::RegisterBenchmark("trace/ln_half_failing", LnCurve, kColumns / 2);
    benchmark::RegisterBenchmark("derivative/listed_alone", SquaredBracketDerivatives, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("derivative/power_rule_standing_in", SquaredBracketDerivatives, true)
        ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("The picture against its evaluations alone (target: <= 1.5):",
                         {{"picture/axes_and_5001_curves", "evaluations/5001_curves"}});
    reporter.PrintRatios(
        "The family of sin(a x)/a against a hand-written loop on one thread (target: 2 threads <= 1):",
        {{"family/sin(ax)/a/1/real_time", "family/sin(ax)/a_by_hand/real_time"},
         {"family/sin(ax)/a/2/real_time", "family/sin(ax)/a_by_hand/real_time"}});
    reporter.PrintRatios("The family on one thread against two (target: >= 1.7):",
                         {{"family/sin(ax)/a/1/real_time", "family/sin(ax)/a/2/real_time"}});
    reporter.PrintRatios("A curve whose columns half fail against one whose columns all succeed:",
                         {{"trace/ln_half_failing", "trace/ln_none_failing"}});
    reporter.PrintRatios("Derivative curves where the power rule stands in for half the columns, against the "
                         "listed derivative alone, whose columns there fail (target: <= 1.5):",
                         {{"derivative/power_rule_standing_in", "derivative/listed_alone"}});
    return 0;
}
