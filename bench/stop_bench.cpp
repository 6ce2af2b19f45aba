// How soon a picture ends after a stop is requested, whatever it is doing: sampling a family on two
// threads, tracing it with the jump test, or finding the locus of its extrema, also of its derivative's
// curves; and how soon a tooltip's question about the same picture ends. The derivatives are made
// before, once, as the formula window makes them when a formula is entered, and every case draws and
// asks with them, as the program does. Each case starts the work on a thread of its own,
// requests the stop after a pseudo-random delay within its first half second, and times the request
// until the thread has returned.
// The same for the jobs of the real windows: printing a page to a PDF file and saving the picture as
// a PNG of twice the density, an SVG or a PDF, each stopped by "Abbrechen" after a pseudo-random
// delay, timed from the moment of the press until the job has returned, as a user waits. The worst
// stop of all cases is the figure that counts (target: below 30 ms).

#include <benchmark/benchmark.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProgressDialog>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <utility>

#include "application.h"
#include "errorDisplay.h"
#include "extremaLocus.h"
#include "hoverQuery.h"
#include "longFormula.h"
#include "mathObjects.h"
#include "pageProgress.h"
#include "pictureExport.h"
#include "plottedTerms.h"
#include "printPreviewFrm.h"
#include "renderOutputForm.h"
#include "startup.h"
#include "virtualRenderer.h"
#include "windowInput.h"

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

/// A heavy input of the windows: formula swept over a from start to end in step, with the locus of
/// its extrema or without.
struct TWindowInput {
    const char* name;
    std::string formula;
    double start, end, step;
    bool locus;
};

enum class TPageJob { Printing, Png, Svg, Pdf };

struct TPageCase {
    TWindowInput input;
    TPageJob job;
};

/// Enters the input in the formula window and shows its locus; takes both back when it goes.
class TEnteredInput {
  public:
    explicit TEnteredInput(const TWindowInput& input) : locus_(input.locus) {
        EnterFormula(input.formula.c_str());
        tvariable* a = inputForm->engine.FindVariable("a");
        a->sweepStart = input.start;
        a->sweepEnd = input.end;
        a->sweepStep = input.step;
        if (locus_) renderOutputForm->Ortskurve1->trigger();
    }
    TEnteredInput(const TEnteredInput&) = delete;
    TEnteredInput& operator=(const TEnteredInput&) = delete;
    ~TEnteredInput() {
        if (locus_) renderOutputForm->Ortskurve1->trigger();
        inputForm->ListView1->selectRow(inputForm->ListView1->rowCount() - 1);
        QTest::keyClick(inputForm->ListView1, Qt::Key_Delete);
    }

  private:
    const bool locus_;
};

/// Runs the job on the input of a 1000 × 700 plot and presses "Abbrechen" after a pseudo-random
/// delay; done_early counts the jobs that were done before the press, which measure nothing.
void PageStopLatency(benchmark::State& state, const TPageCase& row) {
    renderOutputForm->resize(1000, 700);
    const TEnteredInput input(row.input);
    const QString file = QDir::temp().filePath(QStringLiteral("korvex-bench-stopped"));
    QPrinter& printer = printPreviewFrm->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    std::mt19937 random(12345);
    // Late enough for the progress to show, early enough for most jobs to be still at work.
    std::uniform_int_distribution<int> delay(100, 1500);
    double worst = 0;
    int doneEarly = 0;
    for (auto _ : state) {
        const std::chrono::milliseconds after(delay(random));
        QTimer press;
        press.setSingleShot(true);
        // A coarse timer may come 5 % of its time late, which would count as the job's.
        press.setTimerType(Qt::PreciseTimer);
        QObject::connect(&press, &QTimer::timeout, [] {
            if (QProgressDialog* progress = TPageProgress::Current()) progress->cancel();
        });
        // The press cannot come before this moment.
        const TClock::time_point pressed = TClock::now() + after;
        press.start(after);
        switch (row.job) {
        case TPageJob::Printing: printPreviewFrm->PrintPages(false); break;
        case TPageJob::Png: SavePicture(*renderOutputForm, {file, TPictureFormat::DoublePng}); break;
        case TPageJob::Svg: SavePicture(*renderOutputForm, {file, TPictureFormat::Svg}); break;
        case TPageJob::Pdf: SavePicture(*renderOutputForm, {file, TPictureFormat::Pdf}); break;
        }
        const std::chrono::duration<double> latency = TClock::now() - pressed;
        if (press.isActive()) {
            ++doneEarly;
            state.SetIterationTime(0);
            continue;
        }
        state.SetIterationTime(latency.count());
        worst = std::max(worst, latency.count() * 1E3);
    }
    QFile::remove(file);
    state.counters["worst_ms"] = worst;
    state.counters["done_early"] = doneEarly;
    worstMilliseconds = std::max(worstMilliseconds, worst);
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TKorvexApplication application(argc, argv);
    SetApplicationTitle(QStringLiteral("Korvex 0.13 BETA"));
    benchmark::Initialize(&argc, argv);
    CreateWindows();
    if (!QTest::qWaitForWindowExposed(renderOutputForm)) return 1;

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

    const TWindowInput inputs[] = {
        {"5001_curves", sine, -2500, 2500, 1, false},
        {"1001_curves_and_locus", "sin(a x)", -500, 500, 1, true},
        {"1001_slow_curves_and_locus", "sin(a x)", -10, 10, 0.02, true},
        {"long_formula_1001_curves", longFormula, -500, 500, 1, false},
    };
    const std::pair<const char*, TPageJob> jobs[] = {{"printing", TPageJob::Printing},
                                                     {"png_of_twice_the_density", TPageJob::Png},
                                                     {"svg", TPageJob::Svg},
                                                     {"pdf", TPageJob::Pdf}};
    for (const auto& [job, kind] : jobs)
        for (const TWindowInput& input : inputs)
            benchmark::RegisterBenchmark((std::string(job) + "/" + input.name).c_str(), PageStopLatency,
                                         TPageCase{input, kind})
                ->UseManualTime()
                ->Iterations(6)
                ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyWindows();
    std::printf("\nThe formula of the long cases has %zu characters.\n", longFormula.size());
    std::printf("Worst stop latency of all cases: %.1f ms (target: < 30 ms), %.2f of the target\n",
                worstMilliseconds, worstMilliseconds / 30);
    return 0;
}
