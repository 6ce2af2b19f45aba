// The plot window's legend, zooming to a marked box and stepping back through the views.

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "inputForm.h"
#include "pictureExport.h"
#include "renderOutputForm.h"
#include "windowsFixture.h"

namespace {

// Fixture with a 600 × 400 plot; its helpers send mouse events straight to the window, write
// sweeps into the engine's variable records, read the legend through the accessible description
// and snapshot the view for comparison.
class PlotTools : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        ResizePlot(600, 400);
    }

    static TVirtualRenderer& Renderer() { return *renderOutputForm->renderer; }

    // The event carries both the local and the global position and goes through sendEvent, so the
    // window has handled it before this returns.
    static void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers modifiers, QPoint position) {
        QMouseEvent event(type, position, renderOutputForm->mapToGlobal(position), button, buttons,
                          modifiers);
        QApplication::sendEvent(renderOutputForm, &event);
    }

    /// A drag from one point to another with a button held, in a few moves.
    static void Drag(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint from, QPoint to) {
        // The press names the button in both button and buttons, the moves only in buttons, and
        // the release in neither. From (100, 100) to (400, 300) the moves land on (175, 150),
        // (250, 200), (325, 250) and (400, 300), so the last move ends on the release point.
        Mouse(QEvent::MouseButtonPress, button, button, modifiers, from);
        for (int step = 1; step <= 4; ++step)
            Mouse(QEvent::MouseMove, Qt::NoButton, button, modifiers, from + (to - from) * step / 4);
        Mouse(QEvent::MouseButtonRelease, button, Qt::NoButton, modifiers, to);
    }

    // The name must be a variable of an entered formula, since the record found is written without
    // a check.
    static void Sweep(const char* name, double start, double end, double step) {
        tvariable* parameter = inputForm->engine.FindVariable(name);
        parameter->sweepStart = start;
        parameter->sweepEnd = end;
        parameter->sweepStep = step;
    }

    // The legend's text, which is empty while the legend is hidden.
    static std::string Description() { return renderOutputForm->accessibleDescription().toStdString(); }

    // Holds the origin, scales, grid, resize centring and wheel steps, so two snapshots compare
    // equal only when the whole view matches.
    static TViewStep View() {
        const TVirtualRenderer& view = Renderer();
        return {view.originX,
                view.originY,
                view.scaleX,
                view.scaleY,
                view.gridX,
                view.gridY,
                renderOutputForm->centerOnResize,
                renderOutputForm->wheelSteps};
    }
};

} // namespace

// Each of a, b, c, d runs from -10 to 10 in steps of 1, giving 21 values each, so the family has
// 21^4 = 194481 curves, of which the legend reports 5001 as drawn.
TEST_F(PlotTools, LegendSaysHowManyCurvesOfAFamilyAreDrawn) {
    // A small plot: the family's 5001 curves are drawn quickly.
    ResizePlot(60, 40);
    EnterFormula("sin(x)");
    EnterFormula("a*x^3+b*x^2+c*x+d");
    for (const char* name : {"a", "b", "c", "d"})
        Sweep(name, -10, 10, 1);
    EXPECT_EQ(Description(), "") << "off at start";
    renderOutputForm->Legende1->trigger();
    EXPECT_EQ(Description(), "f(x) = sin(x)\n"
                             "f(x) = ax^3+bx^2+cx+d\n"
                             "a: -10 … 10, b: -10 … 10, c: -10 … 10, d: -10 … 10\n"
                             "5001 von 194481 Kurven");
    // With b and c fixed at 0 they drop out of the list. d from 0 to 3 in steps of 2 takes 0 and
    // 2, so the legend shows "0 … 2" and 21 × 2 = 42 curves.
    Sweep("b", 0, 0, 1);
    Sweep("c", 0, 0, 1);
    Sweep("d", 0, 3, 2);
    renderOutputForm->repaint();
    EXPECT_EQ(Description(), "f(x) = sin(x)\n"
                             "f(x) = ax^3+bx^2+cx+d\n"
                             "a: -10 … 10, d: 0 … 2\n"
                             "42 Kurven");
    // A parameter on its slider is named with its value and draws one value of the family.
    tvariable* a = inputForm->engine.FindVariable("a");
    // On its slider, a counts as one value: 1 × 2 = 2 curves.
    a->onSlider = true;
    a->sliderValue = 1.5;
    renderOutputForm->repaint();
    EXPECT_EQ(Description(), "f(x) = sin(x)\n"
                             "f(x) = ax^3+bx^2+cx+d\n"
                             "d: 0 … 2, a = 1.5\n"
                             "2 Kurven");
    // With every remaining parameter at a single value, no count line is shown.
    Sweep("d", 0, 0, 1);
    renderOutputForm->repaint();
    EXPECT_EQ(Description(), "f(x) = sin(x)\n"
                             "f(x) = ax^3+bx^2+cx+d\n"
                             "a = 1.5");
}

// The legend's corner is the top right 300 × 100 pixels. Everything from row 100 down must be
// unchanged, both in the window and in the picture saved at scale 1.
TEST_F(PlotTools, LegendLiesOverTheWindowAndTheSavedPictureOnlyWhileShown) {
    EnterFormula("sin(x)");
    EnterFormula("a*x");
    Sweep("a", -2, 2, 1);
    const QImage without = PlotImage();
    const QImage savedWithout = PlotPicture(*renderOutputForm, 1);

    renderOutputForm->Legende1->trigger();
    const QImage with = PlotImage();
    // The legend lies in the top right corner over the picture, which stays as it was.
    EXPECT_NE(with.copy(300, 0, 300, 100), without.copy(300, 0, 300, 100));
    EXPECT_EQ(with.copy(0, 100, 600, 300), without.copy(0, 100, 600, 300));
    const QImage saved = PlotPicture(*renderOutputForm, 1);
    EXPECT_NE(saved.copy(300, 0, 300, 100), savedWithout.copy(300, 0, 300, 100))
        << "a saved picture shows it";
    EXPECT_EQ(saved.copy(0, 100, 600, 300), savedWithout.copy(0, 100, 600, 300));

    // The second trigger hides the legend again, and both pictures must match those taken before
    // it was shown.
    renderOutputForm->Legende1->trigger();
    EXPECT_EQ(PlotImage(), without);
    EXPECT_EQ(PlotPicture(*renderOutputForm, 1), savedWithout);
    EXPECT_EQ(Description(), "");
}

TEST_F(PlotTools, LegendMakesRoomForTheMouse) {
    EnterFormula("x^2");
    renderOutputForm->Legende1->trigger();
    const QImage right = PlotImage();
    // A mouse in the legend's corner moves the legend to the top left.
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier, {590, 12});
    EXPECT_EQ(renderOutputForm->LegendCorner(), TLegendCorner::TopLeft);
    const QImage left = PlotImage();
    EXPECT_NE(left.copy(500, 0, 100, 60), right.copy(500, 0, 100, 60)) << "the legend left the top right";
    EXPECT_NE(left.copy(0, 0, 100, 60), right.copy(0, 0, 100, 60)) << "the legend stands top left now";
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier, {300, 300});
    EXPECT_EQ(renderOutputForm->LegendCorner(), TLegendCorner::TopLeft)
        << "it stays until the mouse comes again";
}

// With (100, 100) at (-4 | 2) and (400, 300) at (2 | -2), the box spans 6 × 4 units. Both axes get
// 600 / 6 = 400 / 4 = 100 pixels per unit, negative in y because rows grow downwards. Its centre x
// = -1 lands on column 300, so originX = 300 + 100 = 400.
TEST_F(PlotTools, AMarkedBoxFillsTheWindow) {
    struct TCase {
        const char* name;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
    };
    for (const TCase& row : {TCase{"Ctrl and left button", Qt::LeftButton, Qt::ControlModifier},
                             TCase{"middle button", Qt::MiddleButton, Qt::NoModifier}}) {
        // Each row starts from the reset view, so both rows expect the same numbers.
        renderOutputForm->Reset1->trigger();
        // From (-4 | 2) to (2 | -2): x over 6 units and y over 4 units.
        Drag(row.button, row.modifiers, {100, 100}, {400, 300});
        EXPECT_EQ(Renderer().scaleX, 100) << row.name;
        EXPECT_EQ(Renderer().scaleY, -100) << row.name;
        EXPECT_EQ(Renderer().originX, 400) << row.name << ": x = -1 at the centre";
        EXPECT_EQ(Renderer().originY, 200) << row.name << ": y = 0 at the centre";
    }
    const TViewStep before = View();
    // A box only 2 pixels wide must leave the view untouched.
    Drag(Qt::LeftButton, Qt::ControlModifier, {100, 100}, {102, 300});
    EXPECT_EQ(View(), before) << "a box too narrow is a click";
}

// Back is disabled until the first change. Each of the four steps (pan, wheel, box zoom and reset)
// must change the view, so that every step back can be seen.
TEST_F(PlotTools, ZurueckStepsBackThroughEveryViewOfTheSession) {
    EXPECT_FALSE(renderOutputForm->Zurueck1->isEnabled());
    std::vector<TViewStep> views{View()};
    Drag(Qt::LeftButton, Qt::NoModifier, {100, 100}, {170, 130});
    views.push_back(View());
    // One wheel notch (delta -120) at the centre of the plot.
    QWheelEvent wheel({300, 200}, renderOutputForm->mapToGlobal(QPoint(300, 200)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(renderOutputForm, &wheel);
    views.push_back(View());
    Drag(Qt::MiddleButton, Qt::NoModifier, {50, 50}, {250, 150});
    views.push_back(View());
    renderOutputForm->Reset1->trigger();
    views.push_back(View());
    for (std::size_t step = 1; step < views.size(); ++step)
        EXPECT_NE(views[step], views[step - 1]) << "step " << step << " changed the view";

    // Each pass drops the newest view, then expects Back to restore the one now last.
    while (views.size() > 1) {
        views.pop_back();
        ASSERT_TRUE(renderOutputForm->Zurueck1->isEnabled());
        renderOutputForm->Zurueck1->trigger();
        EXPECT_EQ(View(), views.back()) << "back to view " << views.size() - 1;
    }
    EXPECT_FALSE(renderOutputForm->Zurueck1->isEnabled());
    // At the first view Back is disabled, and triggering it leaves the view as it is.
    renderOutputForm->Zurueck1->trigger();
    EXPECT_EQ(View(), views.back()) << "nothing further back";
}
