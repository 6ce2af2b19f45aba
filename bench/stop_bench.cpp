// How soon a picture ends after a stop is requested, whatever it is doing: sampling a family on two
// threads, tracing it with the jump test, or finding the locus of its extrema, also of its derivative's
// curves; and how soon a tooltip's question about the same picture ends. The derivatives are made
// before, once, as the formula window makes them when a formula is entered, and every case draws and
// asks with them, as the program does. Each case starts the work on a thread of its own,
// requests the stop after a pseudo-random delay within its first half second, and times the request
// until the thread has returned. The worst stop of all cases is the figure that counts (target:
// below 30 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "extremaLocus.h"
#include "hoverQuery.h"
#include "longFormula.h"
#include "mathObjects.h"
#include "plottedTerms.h"
#include "virtualRenderer.h"

namespace {

using TClock = std::chrono::steady_clock;

enum class TPart {
    Picture,
    PictureWithoutJumps,
    PictureWithDerivative,
    Locus,
    DerivativeLocus,
    Hover,
    HoverWithDerivative
};

struct TCase {
    const char* name;
    std::string formula;
    double start, end;
    TPart part;
};

double worstMilliseconds = 0;

void StopLatency(benchmark::State& state, const TCase& row) {
    TKorvex engine;
    TTerm* formula = engine.MakeFormula("x", engine.Parse(row.formula, 0));
    formula->derivative = engine.DeriveFormula(formula);
    const TFormulaDerivatives made(engine, formula);
    tvariable* a = engine.FindVariable("a");
    a->sweepStart = row.start;
    a->sweepEnd = row.end;
    a->sweepStep = 1;

    TVirtualRenderer renderer;
    renderer.engine = &engine;
    renderer.clipRect = {0, 0, 1000, 700};
    renderer.originX = 500;
    renderer.originY = 350;
    renderer.moveTo = [](int32_t, int32_t) {};
    renderer.lineTo = [](int32_t, int32_t) {};
    renderer.setColor = [](int32_t) {};
    renderer.samplingThreads = 2;
    renderer.showExtremaLocus = true;
    renderer.skipJumps = row.part == TPart::PictureWithoutJumps;

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay(0, 500);
    double worst = 0;
    for (auto _ : state) {
        TStopSignal stop;
        renderer.stop = &stop;
        std::thread drawing([&] {
            try {
                if (row.part == TPart::Locus) {
                    DrawExtremaLocus(renderer, formula, nullptr, &made.First());
                } else if (row.part == TPart::DerivativeLocus) {
                    DrawExtremaLocus(renderer, formula->derivative, made.First().standIn, &made.Second());
                } else if (row.part == TPart::Hover || row.part == TPart::HoverWithDerivative) {
                    const TPlottedTerms plotted({&made}, row.part == TPart::HoverWithDerivative);
                    HoverAt(renderer, plotted.Terms(), 550, 340);
                } else {
                    renderer.DrawFormula(formula, 0, nullptr, &made.First());
                    if (row.part == TPart::PictureWithDerivative)
                        renderer.DrawFormula(formula->derivative, 0, made.First().standIn, &made.Second());
                }
            } catch (const TDrawingStopped&) {
                // Stopped, as asked.
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        const TClock::time_point requested = TClock::now();
        stop.Request();
        drawing.join();
        const std::chrono::duration<double> latency = TClock::now() - requested;
        state.SetIterationTime(latency.count());
        worst = std::max(worst, latency.count() * 1E3);
    }
    state.counters["worst_ms"] = worst;
    worstMilliseconds = std::max(worstMilliseconds, worst);
}

} // namespace

int main(int argc, char** argv) {
    const std::string sine = "sin(a x)/a";
    const std::string longFormula = LongFormula();
    const TCase cases[] = {
        {"1001_curves_and_locus", sine, -500, 500, TPart::Picture},
        {"5001_curves_and_locus", sine, -2500, 2500, TPart::Picture},
        {"5001_curves_without_jumps", sine, -2500, 2500, TPart::PictureWithoutJumps},
        {"locus_of_1001_curves", sine, -500, 500, TPart::Locus},
        {"long_formula_5001_curves", longFormula, -2500, 2500, TPart::Picture},
        {"long_formula_without_jumps", longFormula, -2500, 2500, TPart::PictureWithoutJumps},
        {"locus_of_the_long_formula", longFormula, -2500, 2500, TPart::Locus},
        {"long_formula_and_its_derivative_with_loci", longFormula, -2, 2, TPart::PictureWithDerivative},
        {"locus_of_the_long_formula_derivative", longFormula, -2500, 2500, TPart::DerivativeLocus},
        {"tooltip_on_5001_curves", sine, -2500, 2500, TPart::Hover},
        {"tooltip_on_the_long_formula", longFormula, -2500, 2500, TPart::Hover},
        {"tooltip_on_the_long_formula_and_its_derivative", longFormula, -2500, 2500,
         TPart::HoverWithDerivative},
    };
    for (const TCase& row : cases)
        benchmark::RegisterBenchmark(row.name, StopLatency, row)
            ->UseManualTime()
            ->Iterations(12)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nThe formula of the long cases has %zu characters.\n", longFormula.size());
    std::printf("Worst stop latency of all cases: %.1f ms (target: < 30 ms), %.2f of the target\n",
                worstMilliseconds, worstMilliseconds / 30);
    return 0;
}
