// Repainting the plot while panning: every mouse move beyond the threshold repaints the whole
// picture at once, so one repaint must stay well below a frame (16 ms). With a family of 5001 curves
// the picture is drawn away from the window: input waits at most 30 ms meanwhile. Printing that
// family keeps the process under 200 MB and the PDF under 30 MB; saving it as a PDF picture keeps
// the process as small.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <utility>

#include "printPreviewFrm.h"

#include "application.h"
#include "errorDisplay.h"
#include "inputForm.h"
#include "pictureExport.h"
#include "renderOutputForm.h"
#include "startup.h"
#include "windowInput.h"

namespace {

/// One mouse move while the left button pans a 1000 × 700 plot of three formulas.
void BM_PanningRepaint(benchmark::State& state) {
    renderOutputForm->resize(1000, 700);
    renderOutputForm->Reset1->trigger();
    QApplication::processEvents();
    // Each move waits for its whole picture: the time of one complete repaint is what is measured.
    const auto wait = std::exchange(renderOutputForm->pictureWait, std::chrono::hours(1));
    SendMouse(QEvent::MouseButtonPress, {500, 350}, Qt::LeftButton, Qt::LeftButton);
    int offset = 0;
    for (auto _ : state) {
        offset = offset == 10 ? 20 : 10;
        SendMouse(QEvent::MouseMove, {500 + offset, 350}, Qt::NoButton, Qt::LeftButton);
    }
    SendMouse(QEvent::MouseButtonRelease, {500 + offset, 350}, Qt::LeftButton, Qt::NoButton);
    renderOutputForm->pictureWait = wait;
    // The vertical axis must have followed the last move into the picture on the screen.
    const QImage shown = renderOutputForm->backBuffer->Image();
    if (shown.pixel(renderOutputForm->renderer->originX, 5) != qRgb(0, 0, 0))
        state.SkipWithError("the picture did not follow the pan");
    state.counters["columns"] = renderOutputForm->width();
}
BENCHMARK(BM_PanningRepaint)->Unit(benchmark::kMillisecond);

using TClock = std::chrono::steady_clock;

/// An event that knows when it was posted.
class TProbeEvent : public QEvent {
  public:
    static inline const auto kType = static_cast<QEvent::Type>(QEvent::registerEventType());
    TProbeEvent() : QEvent(kType) {}
    const TClock::time_point posted = TClock::now();
};

/// Records how long the probes waited to be handled.
class TProbe : public QObject {
  public:
    double worstMs = 0.0;

  protected:
    void customEvent(QEvent* event) override {
        if (event->type() != TProbeEvent::kType) return;
        const auto waited = TClock::now() - static_cast<TProbeEvent*>(event)->posted;
        worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(waited).count());
    }
};

/// The family sin(a x)/a, a from -2500 to 2500: 5001 curves. Restores the single formulas after.
class TLargeFamily {
  public:
    TLargeFamily() {
        EnterFormula("sin(a x)/a");
        tvariable* a = inputForm->engine.FindVariable("a");
        a->sweepStart = -2500;
        a->sweepEnd = 2500;
        a->sweepStep = 1;
    }
    ~TLargeFamily() {
        inputForm->ListView1->selectRow(inputForm->ListView1->rowCount() - 1);
        QTest::keyClick(inputForm->ListView1, Qt::Key_Delete);
    }
};

/// One pan step of a 1000 × 700 plot of the family, with probes posted every millisecond until the
/// new picture is shown; worst_wait_ms is the longest any input waited, picture_ms the time until
/// the picture was complete.
void BM_InputWhileFamilyIsDrawn(benchmark::State& state) {
    renderOutputForm->resize(1000, 700);
    renderOutputForm->Reset1->trigger();
    const TLargeFamily family;
    TProbe probe;
    QApplication::processEvents();
    SendMouse(QEvent::MouseButtonPress, {500, 350}, Qt::LeftButton, Qt::LeftButton);
    int offset = 0;
    double pictureMs = 0.0;
    for (auto _ : state) {
        offset = offset == 10 ? 20 : 10;
        const TClock::time_point start = TClock::now();
        QMouseEvent* move = new QMouseEvent(QEvent::MouseMove, QPointF(500 + offset, 350),
                                            renderOutputForm->mapToGlobal(QPointF(500 + offset, 350)),
                                            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::postEvent(renderOutputForm, move);
        QApplication::postEvent(&probe, new TProbeEvent);
        QApplication::processEvents();
        while (renderOutputForm->PictureRunning()) {
            QApplication::postEvent(&probe, new TProbeEvent);
            QApplication::processEvents(QEventLoop::AllEvents, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        QApplication::processEvents();
        pictureMs =
            std::max(pictureMs, std::chrono::duration<double, std::milli>(TClock::now() - start).count());
    }
    SendMouse(QEvent::MouseButtonRelease, {500 + offset, 350}, Qt::LeftButton, Qt::NoButton);
    state.counters["worst_wait_ms"] = probe.worstMs;
    state.counters["picture_ms"] = pictureMs;
}
BENCHMARK(BM_InputWhileFamilyIsDrawn)->Unit(benchmark::kMillisecond)->Iterations(5);

/// Prints the family to a PDF file; peak_MB is the process's peak resident memory afterwards.
void BM_PrintingFamily(benchmark::State& state) {
    renderOutputForm->resize(1000, 700);
    const TLargeFamily family;
    const QString file = QDir::temp().filePath(QStringLiteral("korvex-bench-family.pdf"));
    QPrinter& printer = printPreviewFrm->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    for (auto _ : state)
        printPreviewFrm->PrintPages(false);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
    state.counters["pdf_MB"] = QFileInfo(file).size() / (1024.0 * 1024.0);
    QFile::remove(file);
}
BENCHMARK(BM_PrintingFamily)->Unit(benchmark::kMillisecond)->Iterations(1);

/// Saves the family's picture of a 1000 × 700 plot as a vector file (state.range(0): 0 SVG, 1 PDF);
/// peak_MB is the process's peak resident memory afterwards.
void BM_SavingFamily(benchmark::State& state) {
    renderOutputForm->resize(1000, 700);
    renderOutputForm->Reset1->trigger();
    const TLargeFamily family;
    const bool pdf = state.range(0) == 1;
    const TPictureFile picture{QDir::temp().filePath(pdf ? QStringLiteral("korvex-bench-family-picture.pdf")
                                                         : QStringLiteral("korvex-bench-family-picture.svg")),
                               pdf ? TPictureFormat::Pdf : TPictureFormat::Svg};
    for (auto _ : state)
        SavePicture(*renderOutputForm, picture);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
    state.counters["file_MB"] = QFileInfo(picture.path).size() / (1024.0 * 1024.0);
    QFile::remove(picture.path);
}
BENCHMARK(BM_SavingFamily)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TKorvexApplication application(argc, argv);
    SetApplicationTitle(QStringLiteral("Korvex 0.13 BETA"));
    benchmark::Initialize(&argc, argv);
    CreateWindows();
    if (!QTest::qWaitForWindowExposed(renderOutputForm)) return 1;
    for (const char* formula : {"x^2+1", "sin(x)", "ln(x)"})
        EnterFormula(formula);
    if (inputForm->formulaCount != 3) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyWindows();
    return 0;
}
