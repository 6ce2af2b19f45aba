// Repainting the plot while panning: every mouse move beyond the threshold repaints the whole
// picture at once, so one repaint must stay well below a frame (16 ms).

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "application.h"
#include "errorDisplay.h"
#include "inputForm.h"
#include "renderOutputForm.h"
#include "startup.h"

namespace {

void EnterFormula(const char* text) {
    inputForm->formel->setText(QString::fromLatin1(text));
    QTest::keyClick(inputForm->formel, Qt::Key_Return);
}

void SendMouse(QEvent::Type type, QPoint position, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, position, renderOutputForm->mapToGlobal(position), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(renderOutputForm, &event);
}

/// One mouse move while the left button pans a 1000 × 700 plot of three formulas.
void BM_PanningRepaint(benchmark::State& state) {
    renderOutputForm->resize(1000, 700);
    renderOutputForm->Reset1->trigger();
    QApplication::processEvents();
    SendMouse(QEvent::MouseButtonPress, {500, 350}, Qt::LeftButton, Qt::LeftButton);
    int offset = 0;
    for (auto _ : state) {
        offset = offset == 10 ? 20 : 10;
        SendMouse(QEvent::MouseMove, {500 + offset, 350}, Qt::NoButton, Qt::LeftButton);
    }
    SendMouse(QEvent::MouseButtonRelease, {500 + offset, 350}, Qt::LeftButton, Qt::NoButton);
    // The vertical axis must have followed the last move into the picture on the screen.
    const QImage shown = renderOutputForm->backBuffer->Image();
    if (shown.pixel(renderOutputForm->renderer->originX, 5) != qRgb(0, 0, 0))
        state.SkipWithError("the picture did not follow the pan");
    state.counters["columns"] = renderOutputForm->width();
}
BENCHMARK(BM_PanningRepaint)->Unit(benchmark::kMillisecond);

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
