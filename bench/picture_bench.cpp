// From a pan step to the complete picture on the screen, in the real plot window: the family
// sin(a x)/a with a from -500 to 500 in steps of 0.2 (5001 curves) against steps of 50 (21 curves),
// sampled on one and on two threads. Targets on a quiet 2-core machine: the 5001 curves at most 3
// times the 21 curves, and about 90 ms. Beside them the formula of about 32,000 characters as one
// curve, where the window's own share of a picture shows: what starting a picture costs the window's
// thread, and a pan step to its complete picture.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>
#include <string>

#include "application.h"
#include "errorDisplay.h"
#include "inputForm.h"
#include "longFormula.h"
#include "ratioReporter.h"
#include "renderOutputForm.h"
#include "startup.h"
#include "windowInput.h"

namespace {

/// Sleeps in the event loop, as the program does, until the picture being drawn is shown.
void WaitForPicture() {
    while (renderOutputForm->PictureRunning())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
}

/// The family sin(a x)/a from -500 to 500 in steps of `step`, the only formula, in a 1000 × 700 plot.
class TSineFamily {
  public:
    explicit TSineFamily(double step) {
        EnterFormula("sin(a x)/a");
        tvariable* a = inputForm->engine.FindVariable("a");
        a->sweepStart = -500;
        a->sweepEnd = 500;
        a->sweepStep = step;
        renderOutputForm->resize(1000, 700);
        renderOutputForm->Reset1->trigger();
        WaitForPicture();
    }
    ~TSineFamily() {
        inputForm->ListView1->selectRow(inputForm->ListView1->rowCount() - 1);
        QTest::keyClick(inputForm->ListView1, Qt::Key_Delete);
        WaitForPicture();
    }
};

/// The formula of about 32,000 characters, the only one, with a at 1: a single curve in a 1000 × 700
/// plot.
class TLongFormula {
  public:
    TLongFormula() {
        EnterFormula(LongFormula().c_str());
        tvariable* a = inputForm->engine.FindVariable("a");
        a->sweepStart = 1;
        a->sweepEnd = 1;
        renderOutputForm->resize(1000, 700);
        renderOutputForm->Reset1->trigger();
        WaitForPicture();
    }
    ~TLongFormula() {
        inputForm->ListView1->selectRow(inputForm->ListView1->rowCount() - 1);
        QTest::keyClick(inputForm->ListView1, Qt::Key_Delete);
        WaitForPicture();
    }
};

/// Pan steps of the plot by 10 pixels, as the window gets them from the mouse, each until its
/// picture is complete on the screen.
void PanSteps(benchmark::State& state) {
    SendMouse(QEvent::MouseButtonPress, {500, 350}, Qt::LeftButton, Qt::LeftButton);
    int offset = 0;
    for (auto _ : state) {
        offset = offset == 10 ? 20 : 10;
        SendMouse(QEvent::MouseMove, {500 + offset, 350}, Qt::NoButton, Qt::LeftButton);
        WaitForPicture();
    }
    SendMouse(QEvent::MouseButtonRelease, {500 + offset, 350}, Qt::LeftButton, Qt::NoButton);
    if (renderOutputForm->renderer->originX != 500 + offset)
        state.SkipWithError("the view did not follow the pan");
}

/// A pan step to the complete picture of the family. state.range(0): the curves, 5001 or 21;
/// state.range(1): sampling threads.
void PanStep(benchmark::State& state) {
    const TSineFamily family(state.range(0) == 21 ? 50.0 : 0.2);
    renderOutputForm->renderer->samplingThreads = static_cast<unsigned>(state.range(1));
    PanSteps(state);
}

/// A pan step to the complete picture of the long formula, on one sampling thread.
void PanStepLongFormula(benchmark::State& state) {
    const TLongFormula formula;
    renderOutputForm->renderer->samplingThreads = 1;
    PanSteps(state);
}

/// The window's own work for each picture of the long formula before the picture is drawn away from
/// it: the request, with what the picture is drawn from. Nothing changes between the pictures.
void PictureStartLongFormula(benchmark::State& state) {
    const TLongFormula formula;
    for (auto _ : state)
        benchmark::DoNotOptimize(renderOutputForm->PictureRequest(1));
}

std::string PanName(int curves, int threads) {
    return "pan_step_to_picture/" + std::to_string(curves) + "/" + std::to_string(threads) +
           "/min_time:2.000/real_time";
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TKorvexApplication application(argc, argv);
    SetApplicationTitle(QStringLiteral("Korvex 0.13 BETA"));
    benchmark::Initialize(&argc, argv);
    CreateWindows();
    if (!QTest::qWaitForWindowExposed(renderOutputForm)) return 1;
    benchmark::RegisterBenchmark("pan_step_to_picture", PanStep)
        ->Args({5001, 1})
        ->Args({21, 1})
        ->Args({5001, 2})
        ->Args({21, 2})
        ->MinTime(2.0)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("pan_step_to_picture/long_formula", PanStepLongFormula)
        ->MinTime(2.0)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("picture_start/long_formula", PictureStartLongFormula)
        ->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("A pan step to the complete picture, 5001 curves against 21 (target: <= 3):",
                         {{PanName(5001, 1), PanName(21, 1)}, {PanName(5001, 2), PanName(21, 2)}});
    reporter.PrintRatios("The same on one thread against two:",
                         {{PanName(5001, 1), PanName(5001, 2)}, {PanName(21, 1), PanName(21, 2)}});
    benchmark::Shutdown();
    DestroyWindows();
    return 0;
}
