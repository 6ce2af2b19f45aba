// The plot window with powers of brackets, whose listed derivative has no value where the bracket is
// not positive: the derivative's curve is drawn there too, and tooltips name exact extrema and slopes.

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <cmath>

#include "colors.h"
#include "renderOutputForm.h"
#include "windowsFixture.h"

namespace {

class DerivativeStandInWindow : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        ResizePlot(600, 400);
    }

    /// Asks the window what lies at a pixel, as the toolkit does when the mouse rests there, and
    /// waits for the answer.
    static QString Tooltip(QPoint position) {
        QToolTip::hideText();
        static_cast<void>(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        QHelpEvent help(QEvent::ToolTip, position, renderOutputForm->mapToGlobal(position));
        QApplication::sendEvent(renderOutputForm, &help);
        static_cast<void>(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 20000));
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

// The derivative 2(x - 1) of (x - 1)^2 passes through the row of every column, on both sides of 1.
TEST_F(DerivativeStandInWindow, DerivativeCurveIsDrawnOnBothSidesOfTheDoubleRoot) {
    EnterFormula("(x-1)^2");
    renderOutputForm->Ableitungzeigen1->trigger();
    const QImage plot = PlotImage();
    const QRgb color = ColorToPixel(Entry(0).color);
    int drawn = 0;
    int inView = 0;
    for (int column = 1; column < 600; ++column) {
        const double row = 200 - 50 * 2 * ((column - 300) / 50.0 - 1);
        if (row < 2 || row > 397) continue;
        ++inView;
        const int nearest = static_cast<int>(std::lround(row));
        bool found = false;
        for (int y = nearest - 1; y <= nearest + 1; ++y)
            found = found || plot.pixel(column, y) == color;
        drawn += found ? 1 : 0;
        EXPECT_TRUE(found) << "nothing of the derivative at column " << column;
    }
    EXPECT_GT(inView, 150);
    EXPECT_EQ(drawn, inView);
}

TEST_F(DerivativeStandInWindow, TooltipsNameExactExtremaAndSlopesLeftOfTheDoubleRoot) {
    EnterFormula("(x-1)^2(x+2)");
    // The maximum (-1 | 4) stands at the top edge: its mark runs from the axis to row 0.
    EXPECT_TRUE(Tooltip({250, 100}).startsWith("Maximum (-1 | 4)\n")) << Tooltip({250, 100}).toStdString();
    // f(-0.5) = 3.375 at row 31.25, with the slope 3x^2 - 3.
    EXPECT_TRUE(Tooltip({275, 31}).endsWith("\nx = -0.5, y = 3.375, f'(x) = -2.25"))
        << Tooltip({275, 31}).toStdString();
    // The derivative's curve 3x^2 - 3 at x = 0.5, row 312.5, with its slope 6x.
    renderOutputForm->Ableitungzeigen1->trigger();
    EXPECT_TRUE(Tooltip({325, 312}).endsWith("\nx = 0.5, y = -2.25, f''(x) = 3"))
        << Tooltip({325, 312}).toStdString();
}

} // namespace
