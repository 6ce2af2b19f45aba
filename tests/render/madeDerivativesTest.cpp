// The derivatives that a formula's pictures and tooltips need are made once, when the formula is
// entered: drawing the plot with derivatives and the locus of extrema, and answering tooltips, make
// no term, however often they run, so that nothing they do is beyond the reach of a stop.

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <chrono>

#include "inputForm.h"
#include "renderOutputForm.h"
#include "windowsFixture.h"

namespace {

class MadeDerivatives : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        ResizePlot(600, 400);
        renderOutputForm->pictureWait = std::chrono::hours(1);
        renderOutputForm->hoverWait = std::chrono::hours(1);
    }

    /// Asks the window what lies at a pixel, as the toolkit does when the mouse rests there; the
    /// window waits for the answer.
    static void AskTooltip(QPoint position) {
        QHelpEvent help(QEvent::ToolTip, position, renderOutputForm->mapToGlobal(position));
        QApplication::sendEvent(renderOutputForm, &help);
    }
};

TEST_F(MadeDerivatives, PicturesAndTooltipsMakeNoTerm) {
    // A family whose derivative has no listed value left of each a, a plain power of brackets, and a
    // family without powers, all with derivatives and the locus shown.
    for (const char* formula : {"(x-a)^2+a", "(x-1)^2(x+2)", "sin(a x)/a"})
        EnterFormula(formula);
    ASSERT_EQ(FormulaRows(), 3);
    renderOutputForm->Ableitungzeigen1->trigger();
    renderOutputForm->Ortskurve1->trigger();
    // The first tooltip gives the variables the number terms that hold their values; pictures draw
    // from a copy of their own.
    static_cast<void>(PlotImage());
    AskTooltip(QPoint(300, 200));
    const std::size_t made = inputForm->engine.NodesMade();

    TVirtualRenderer& view = *renderOutputForm->renderer;
    for (const QPoint shift : {QPoint(0, 0), QPoint(37, -20), QPoint(-90, 45)}) {
        view.originX += shift.x();
        view.originY += shift.y();
        static_cast<void>(PlotImage());
        for (const QPoint pixel : {QPoint(300, 200), QPoint(150, 120), QPoint(451, 333)})
            AskTooltip(pixel);
    }
    // On (x-1)^2(x+2) at (0 | 2): the questions were asked and answered.
    view.originX = 300;
    view.originY = 200;
    static_cast<void>(PlotImage());
    QToolTip::hideText();
    AskTooltip(QPoint(300, 100));
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 20000));
    EXPECT_EQ(inputForm->engine.NodesMade(), made) << "terms made after the formulas were entered";
    EXPECT_TRUE(messages.empty());
}

} // namespace
