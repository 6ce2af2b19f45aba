/*
 * Tests the plot window's drawing, its caption, mouse panning, wheel zooming and popup menu, and
 * how it handles slow, failing and extreme pictures, by sending events to it and reading pixels of
 * its picture. PlotWindow sizes the plot to 600 × 400, so at the default scale of 50 pixels per
 * unit, with scaleY negative and the origin at (300, 200), world (x | y) sits at pixel (300 + 50x,
 * 200 - 50y). MouseMove and Wheel build the toolkit's events and send them synchronously, so the
 * renderer's fields can be checked right afterwards. PlotLimits shrinks the plot to 120 × 80 and
 * adds sin(x), so that hundreds of repaints and wheel steps near the limits of scale and origin
 * run quickly. Each of its cases ends with a reset that must bring the ordinary view back.
 */
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

#include "colors.h"
#include "inputForm.h"
#include "pictureExport.h"
#include "renderOutputForm.h"
#include "viewLimits.h"
#include "windowsFixture.h"

namespace {

// The window colour in pixel form, found wherever nothing is drawn.
const QRgb kBackground = ColorToPixel(TrenderOutputForm::kWindowColor);
const QRgb kBlack = qRgb(0, 0, 0);

/// A plot window of 600 × 400 pixels, the size that the expected pixels and world positions are worked
/// out for.
class PlotWindow : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        ResizePlot(600, 400);
    }

    static TVirtualRenderer& Renderer() { return *renderOutputForm->renderer; }

    static void MouseMove(QPoint position, Qt::MouseButtons buttons = Qt::NoButton) {
        // The button argument is NoButton because a move changes no button; buttons says which are
        // held, and panning checks that.
        QMouseEvent move(QEvent::MouseMove, position, renderOutputForm->mapToGlobal(position), Qt::NoButton,
                         buttons, Qt::NoModifier);
        QApplication::sendEvent(renderOutputForm, &move);
    }

    static void Wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      QPoint position = {300, 200}) {
        // angleDelta is (0, delta), where 120 is one standard notch and positive turns away from
        // the user, which zooms in; pixelDelta stays empty.
        QWheelEvent wheel(position, renderOutputForm->mapToGlobal(position), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(renderOutputForm, &wheel);
    }

    static QPoint Origin() { return {Renderer().originX, Renderer().originY}; }
};

} // namespace

TEST_F(PlotWindow, AxesCrossAtTheCentreOfTheClientArea) {
    // The origin is the centre of the 600 × 400 client area, and the clip rectangle spans all of
    // it.
    EXPECT_EQ(Origin(), QPoint(300, 200));
    EXPECT_EQ(Renderer().clipRect.right, 600);
    EXPECT_EQ(Renderer().clipRect.bottom, 400);
    const QImage plot = PlotImage();
    ASSERT_EQ(plot.size(), QSize(600, 400));
    for (int x : {0, 120, 599})
        EXPECT_EQ(plot.pixel(x, 200), kBlack) << "horizontal axis at column " << x;
    for (int y : {0, 120, 399})
        EXPECT_EQ(plot.pixel(300, y), kBlack) << "vertical axis at row " << y;
    // The tick at x = 1, column 350, crosses the horizontal axis at row 200 and reaches row 195
    // but not 194.
    EXPECT_EQ(plot.pixel(350, 195), kBlack) << "tick at x = 1";
    EXPECT_EQ(plot.pixel(350, 194), kBackground) << "ticks are 11 pixels long";
    EXPECT_EQ(plot.pixel(100, 100), kBackground);
}

TEST_F(PlotWindow, CurveOfXSquaredInItsColour) {
    EnterFormula("0");
    EnterFormula("x^2+1");
    const QImage plot = PlotImage();
    const QRgb red = qRgb(255, 0, 0);
    // The red curve is the second row, x^2+1: x = 1 gives y = 2 at row 200 - 100 = 100.
    EXPECT_EQ(plot.pixel(350, 100), red) << "x = 1, y = 2";
    EXPECT_EQ(plot.pixel(250, 100), red) << "x = -1, y = 2";
    EXPECT_EQ(plot.pixel(375, 38), red) << "x = 1.5, y = 3.25 lies at row 37.5, rounded to the even 38";
    EXPECT_EQ(plot.pixel(300, 150), red) << "the minimum";
    for (int y : {151, 175, 200})
        EXPECT_EQ(plot.pixel(300, y), qRgb(0, 255, 0)) << "the mark of the minimum, row " << y;
    EXPECT_EQ(plot.pixel(300, 201), kBlack) << "the axis below the mark";
}

TEST_F(PlotWindow, CaptionShowsPixelAndWorldPosition) {
    MouseMove({300, 200});
    // The caption shows pixel, then world: (0, 0) is ((0 - 300) / 50 | (0 - 200) / -50) = (-6 |
    // 4), and (325, 200) is (0.5 | 0).
    EXPECT_EQ(renderOutputForm->windowTitle(), "Renderoutput (300/200) (0/0)");
    MouseMove({350, 150});
    EXPECT_EQ(renderOutputForm->windowTitle(), "Renderoutput (350/150) (1/1)");
    MouseMove({0, 0});
    EXPECT_EQ(renderOutputForm->windowTitle(), "Renderoutput (0/0) (-6/4)");
    MouseMove({325, 200});
    EXPECT_EQ(renderOutputForm->windowTitle(), "Renderoutput (325/200) (0.5/0)");
}

TEST_F(PlotWindow, PanningStartsBeyondFivePixels) {
    QTest::mousePress(renderOutputForm, Qt::LeftButton, {}, {100, 100});
    // 3² + 4² = 25 is not beyond the threshold of 5 pixels, so nothing moves and the window still
    // centres on resize.
    MouseMove({103, 104}, Qt::LeftButton);
    EXPECT_EQ(Origin(), QPoint(300, 200)) << "squared distance 25 does not pan";
    EXPECT_TRUE(renderOutputForm->centerOnResize);
    // 4² + 4² = 32 is beyond 25, so the origin moves by the whole offset from the press, (4, 4),
    // and centring on resize is switched off.
    MouseMove({104, 104}, Qt::LeftButton);
    EXPECT_EQ(Origin(), QPoint(304, 204));
    EXPECT_FALSE(renderOutputForm->centerOnResize);
    // Back within 5 pixels of the press, the origin stays where the last pan put it instead of
    // following the mouse.
    MouseMove({101, 99}, Qt::LeftButton);
    EXPECT_EQ(Origin(), QPoint(304, 204)) << "back within 5 pixels: the origin stays";
    MouseMove({90, 150}, Qt::NoButton);
    EXPECT_EQ(Origin(), QPoint(304, 204)) << "no button, no panning";
    QTest::mouseRelease(renderOutputForm, Qt::LeftButton, {}, {90, 150});

    // With centring on resize off, the origin stays at (304, 204) rather than going to the new
    // centre (250, 150).
    ResizePlot(500, 300);
    EXPECT_EQ(Origin(), QPoint(304, 204)) << "after a pan, resizing keeps the origin";
    EXPECT_EQ(Renderer().clipRect.right, 500);
    EXPECT_EQ(PlotImage().pixel(304, 10), kBlack) << "the picture follows the origin";
}

TEST_F(PlotWindow, WheelStepsMakeFactorsOfTen) {
    std::vector<double> scales;
    for (int step = 0; step < 4; ++step) {
        // Four notches out give 25, 12.5, 6.25 and then 5, a tenth of the starting 50; the
        // vertical scale keeps the same size with the opposite sign.
        Wheel(-120);
        scales.push_back(Renderer().scaleX);
    }
    EXPECT_EQ(scales, (std::vector<double>{25, 12.5, 6.25, 5}));
    EXPECT_EQ(Renderer().scaleY, -5);
    EXPECT_EQ(Origin(), QPoint(300, 200)) << "zooming out keeps the centre";
    // One notch in goes back to 6.25 and lowers the step count from 4 to 3.
    Wheel(120);
    EXPECT_EQ(Renderer().scaleX, 6.25);
    EXPECT_EQ(renderOutputForm->wheelSteps, 3);
}

TEST_F(PlotWindow, ZoomingInMovesTheHalfwayPointToTheCentre) {
    Wheel(120, Qt::NoModifier, {400, 200});
    // Halfway between the centre (300, 200) and the mouse is (350, 200): world (1, 0).
    EXPECT_EQ(Renderer().scaleX, 62.5);
    // After the zoom, world (1 | 0) lands on column 300, the window's centre.
    EXPECT_EQ(Renderer().WorldToPixel(1, 0).x, 300);
}

TEST_F(PlotWindow, ShiftZoomsAboutTheWorldOriginUnlessCtrlIsHeld) {
    QTest::mousePress(renderOutputForm, Qt::LeftButton, {}, {100, 100});
    // A pan of 50 pixels to the right puts the origin at (350, 200), away from the window's
    // centre, so the zooms below can tell their centres apart.
    MouseMove({150, 100}, Qt::LeftButton);
    QTest::mouseRelease(renderOutputForm, Qt::LeftButton, {}, {150, 100});
    ASSERT_EQ(Origin(), QPoint(350, 200));

    // With Shift the zoom is about the world origin, so the origin's pixel stays put.
    Wheel(-120, Qt::ShiftModifier);
    EXPECT_EQ(Renderer().scaleX, 25);
    EXPECT_EQ(Origin(), QPoint(350, 200));

    // Ctrl with Shift zooms about the window's centre (300, 200) instead, which moves the origin's
    // pixel off column 350.
    Wheel(-120, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(Renderer().scaleX, 12.5);
    EXPECT_NE(Origin(), QPoint(350, 200)) << "zoomed about the centre of the window";

    // With simple zoom on, an unmodified notch scales without moving the origin.
    renderOutputForm->simplezoom1->trigger();
    const QPoint before = Origin();
    Wheel(-120);
    EXPECT_EQ(Origin(), before) << "simple zoom keeps the origin";
}

TEST_F(PlotWindow, WheelWithFinerStepsZoomsOncePerNotch) {
    // Half a notch does nothing yet; the second half completes a notch and takes one step from 50
    // to 25, so small deltas add up until they reach 120.
    Wheel(-60);
    EXPECT_EQ(Renderer().scaleX, 50);
    Wheel(-60);
    EXPECT_EQ(Renderer().scaleX, 25);
}

TEST_F(PlotWindow, ResetRestoresOriginAndScalesButNotTheGrid) {
    // The grid spacing is set directly to show that Reset leaves it alone.
    Renderer().gridX = 40;
    QTest::mousePress(renderOutputForm, Qt::LeftButton, {}, {100, 100});
    MouseMove({170, 130}, Qt::LeftButton);
    QTest::mouseRelease(renderOutputForm, Qt::LeftButton, {}, {170, 130});
    Wheel(-120);
    // Reset follows a pan and a zoom and brings back origin, both scales and centring on resize.
    renderOutputForm->Reset1->trigger();
    EXPECT_EQ(Origin(), QPoint(300, 200));
    EXPECT_EQ(Renderer().scaleX, 50);
    EXPECT_EQ(Renderer().scaleY, -50);
    EXPECT_EQ(Renderer().gridX, 40);
    EXPECT_TRUE(renderOutputForm->centerOnResize);
}

TEST_F(PlotWindow, PopupMenuListsTheCommandsInOrder) {
    QStringList captions;
    for (const QAction* item : renderOutputForm->PopupMenu1->actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    // Only the first 14 entries, up to the zoom settings, are compared; grid, derivatives and
    // simple zoom start off, extrema and double buffering on.
    EXPECT_EQ(captions.mid(0, 14), (QStringList{"Reset", "Zurück", "-", "Gitter", "Ableitung zeigen",
                                                "Extrema zeigen", "Legende", "-", "drucken", "Druckvorschau",
                                                "-", "Doublebuffer", "simple zoom", "Zoomeinstellungen"}));
    EXPECT_FALSE(renderOutputForm->Gitter1->isChecked());
    EXPECT_FALSE(renderOutputForm->Ableitungzeigen1->isChecked());
    EXPECT_TRUE(renderOutputForm->Extremazeigen1->isChecked());
    EXPECT_TRUE(renderOutputForm->Doublebuffer1->isChecked());
    EXPECT_FALSE(renderOutputForm->simplezoom1->isChecked());
}

TEST_F(PlotWindow, RightClickOpensThePopupMenu) {
    // Queued so that it runs once the right click has opened the menu; it toggles the grid there
    // and closes the menu so the click returns. A failing ASSERT inside returns only from the
    // lambda.
    QTimer::singleShot(0, renderOutputForm, [] {
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_EQ(menu, renderOutputForm->PopupMenu1);
        renderOutputForm->Gitter1->trigger();
        menu->close();
    });
    QTest::mouseClick(renderOutputForm->windowHandle(), Qt::RightButton, {}, {100, 100});
    EXPECT_TRUE(renderOutputForm->Gitter1->isChecked());
    EXPECT_TRUE(Renderer().showGrid);
}

TEST_F(PlotWindow, MenuTogglesGridExtremaAndDerivatives) {
    // (350, 100) is world (1 | 2), on a grid line in both directions when the grid is on.
    const QRgb grey = qRgb(128, 128, 128);
    renderOutputForm->Gitter1->trigger();
    EXPECT_TRUE(Renderer().showGrid);
    EXPECT_EQ(PlotImage().pixel(350, 100), grey);
    renderOutputForm->Gitter1->trigger();
    EXPECT_FALSE(Renderer().showGrid);
    EXPECT_EQ(PlotImage().pixel(350, 100), kBackground);

    EnterFormula("0");
    EnterFormula("x^2+1");
    const QRgb lime = qRgb(0, 255, 0);
    // (300, 180) lies inside the mark below the minimum (0 | 1), at row 150.
    EXPECT_EQ(PlotImage().pixel(300, 180), lime);
    renderOutputForm->Extremazeigen1->trigger();
    EXPECT_FALSE(Renderer().showExtrema);
    EXPECT_NE(PlotImage().pixel(300, 180), lime);

    // The derivative 2x passes through (0.5, 1), in the formula's colour.
    const QRgb red = qRgb(255, 0, 0);
    // Before derivatives are shown, nothing red is at that pixel.
    EXPECT_NE(PlotImage().pixel(325, 150), red);
    renderOutputForm->Ableitungzeigen1->trigger();
    EXPECT_EQ(PlotImage().pixel(325, 150), red);
}

TEST_F(PlotWindow, WithoutDoubleBufferingThePictureIsDrawnOnTheWindow) {
    const QImage buffered = renderOutputForm->backBuffer->Image().copy();
    // With double buffering off, the pan of 100 pixels to the right draws onto the window itself,
    // which puts the vertical axis at column 400.
    renderOutputForm->Doublebuffer1->trigger();
    EXPECT_FALSE(renderOutputForm->Doublebuffer1->isChecked());
    QTest::mousePress(renderOutputForm, Qt::LeftButton, {}, {100, 100});
    MouseMove({200, 100}, Qt::LeftButton);
    const QImage plot = PlotImage();
    EXPECT_EQ(plot.pixel(400, 10), kBlack) << "the moved axis";
    EXPECT_EQ(renderOutputForm->backBuffer->Image(), buffered) << "the back buffer is left alone";
}

// A family of a thousand curves takes a while: the window shows its last picture until the new one
// is done, and deleting the formula meanwhile stops the picture before the formula goes.
TEST_F(PlotWindow, LargePictureComesWhenDoneAndDeletingItsFormulaStopsIt) {
    EnterSineFamily(500);
    renderOutputForm->Gitter1->trigger();
    // With pictureWait at its default, the trigger's picture is already in the back buffer; it is
    // copied as the grid picture to expect later.
    const QImage waitedFor = renderOutputForm->backBuffer->Image().copy();
    renderOutputForm->Gitter1->trigger();
    const QImage withoutGrid = renderOutputForm->backBuffer->Image().copy();

    // From here a picture that is not done at once goes on in the background.
    renderOutputForm->pictureWait = std::chrono::milliseconds(0);
    renderOutputForm->Gitter1->trigger();
    ASSERT_TRUE(renderOutputForm->PictureRunning());
    // While the new picture is drawn, the back buffer still holds the picture without grid.
    EXPECT_EQ(renderOutputForm->backBuffer->Image(), withoutGrid) << "the last picture stays meanwhile";
    ASSERT_TRUE(QTest::qWaitFor([] { return !renderOutputForm->PictureRunning(); }, 120000));
    EXPECT_EQ(renderOutputForm->backBuffer->Image(), waitedFor) << "the same picture, when it is done";

    // The grid goes off again in the background, and the formula is deleted while that picture
    // runs.
    renderOutputForm->Gitter1->trigger();
    ASSERT_TRUE(renderOutputForm->PictureRunning());
    inputForm->ListView1->selectRow(0);
    QTest::keyClick(inputForm->ListView1, Qt::Key_Delete);
    EXPECT_EQ(FormulaRows(), 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return !renderOutputForm->PictureRunning(); }, 120000));
    EXPECT_TRUE(messages.empty());
    const QImage afterDeleting = renderOutputForm->backBuffer->Image().copy();
    // A full repaint, given an hour to finish, must match what followed the stopped picture.
    renderOutputForm->pictureWait = std::chrono::hours(1);
    renderOutputForm->repaint();
    EXPECT_EQ(renderOutputForm->backBuffer->Image(), afterDeleting) << "the picture without the formula";
    // The family is gone, so the picture differs from the one that had it.
    EXPECT_NE(afterDeleting, waitedFor);
}

TEST_F(PlotWindow, FailingPictureShowsItsMessageOnceAndTheWindowGoesOn) {
    // Without a variable x the formula is a constant; 1/a fails at a = 0.
    EnterFormula("1/a");
    // Three repaints draw the failing picture three times, yet its message must come up only once.
    for (int repaint = 0; repaint < 3; ++repaint)
        renderOutputForm->repaint();
    // Pending events are processed so that any message the repaints queued is counted.
    ProcessEvents();
    EXPECT_EQ(messages, std::vector<QString>{"Gleitkommadivision durch Null"})
        << "once, not on every repaint";

    // Unchecking the row leaves a plot that draws; the vertical axis at (300, 10) shows the
    // picture came.
    inputForm->ListView1->item(0, 0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(PlotImage().pixel(300, 10), kBlack) << "the next picture is drawn";
    inputForm->ListView1->item(0, 0)->setCheckState(Qt::Checked);
    ProcessEvents();
    // After a good picture, failing again counts as new, so a second message is shown.
    EXPECT_EQ(messages.size(), 2u) << "failing again after a good picture is shown again";
}

namespace {

/// A small plot, so that hundreds of repaints stay quick.
class PlotLimits : public PlotWindow {
  protected:
    void SetUp() override {
        PlotWindow::SetUp();
        // PlotWindow's 600 × 400 first, then 120 × 80, where the centre and origin are (60, 40).
        ResizePlot(120, 80);
        EnterFormula("sin(x)");
    }

    /// The view is back at its defaults and the axes cross at the centre of the picture.
    static void ExpectResetWorks() {
        // Reset is the way back from every case: default origin and scales, with the horizontal
        // axis at row 40 and the vertical one at column 60.
        renderOutputForm->Reset1->trigger();
        EXPECT_EQ(Origin(), QPoint(60, 40));
        EXPECT_EQ(Renderer().scaleX, 50);
        EXPECT_EQ(Renderer().scaleY, -50);
        const QImage plot = PlotImage();
        EXPECT_EQ(plot.pixel(5, 40), kBlack);
        EXPECT_EQ(plot.pixel(60, 5), kBlack);
    }
};

} // namespace

TEST_F(PlotLimits, ExtremeViewsSetDirectlyPaintAndAnswerMouseAndWheelWithoutMessages) {
    struct TView {
        const char* name;
        double scale;
        int32_t grid;
        int32_t origin;
        bool worldInCaption;           ///< the pixel at (10, 10) has a world position
        const char* message = nullptr; ///< shown once for the picture, if any
    };
    // Scales of 0, -0 and a denormal give the pixel (10, 10) no world position in the caption,
    // while 1E-300 and 1E300 keep one; grids of 0, negative or huge must still paint; only an
    // origin at the 32-bit minimum brings a message.
    const TView views[] = {
        {"scale 0", 0.0, 50, 60, false},
        {"scale -0", -0.0, 50, 60, false},
        {"scale 1E-300", 1e-300, 50, 60, true},
        {"scale 1E300", 1e300, 50, 60, true},
        {"denormal scale", 1e-310, 50, 60, false},
        {"grid 0", 50, 0, 60, true},
        {"grid -5", 50, -5, 60, true},
        {"grid of the largest integer", 50, 2147483647, 60, true},
        {"grid 1", 50, 1, 60, true},
        // The renderer cannot draw around this origin; it comes up once, as a failing picture does.
        {"origin at the 32-bit limit", 50, 50, -2147483647 - 1, false, "Fehler bei Bereichsprüfung"},
    };
    for (const TView& view : views) {
        SCOPED_TRACE(view.name);
        // The view is written straight into the renderer, past the limits that the wheel and
        // panning keep.
        Renderer().scaleX = view.scale;
        Renderer().scaleY = -view.scale;
        Renderer().gridX = Renderer().gridY = view.grid;
        Renderer().originX = Renderer().originY = view.origin;
        renderOutputForm->repaint();
        MouseMove({10, 10});
        MouseMove({10, 10});
        EXPECT_EQ(renderOutputForm->windowTitle().startsWith("Renderoutput (10/10) ("), view.worldInCaption)
            << renderOutputForm->windowTitle().toStdString();
        // A notch out, one in and one with Shift must leave both scales finite whatever the view
        // started at.
        Wheel(-120);
        Wheel(120);
        Wheel(120, Qt::ShiftModifier);
        EXPECT_TRUE(std::isfinite(Renderer().scaleX) && std::isfinite(Renderer().scaleY));
        ProcessEvents();
        EXPECT_EQ(messages, view.message ? std::vector<QString>{view.message} : std::vector<QString>{});
        messages.clear();
        // Reset keeps the grid, so it is put back to 50 by hand before ExpectResetWorks and the
        // next view.
        Renderer().gridX = Renderer().gridY = 50;
        ExpectResetWorks();
    }
}

TEST_F(PlotLimits, AThousandWheelStepsStopAtTheLimitsWithoutMessages) {
    struct TRun {
        const char* name;
        int delta;
        QPoint mouse;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    const TRun runs[] = {
        {"out", -120, {60, 40}},                              // to the smallest scale
        {"in at the centre", 120, {60, 40}},                  // to the largest scale
        {"in towards a corner", 120, {119, 79}},              // until the origin reaches its limit
        {"in with Shift", 120, {119, 79}, Qt::ShiftModifier}, // about the origin, to the largest scale
    };
    for (const TRun& run : runs) {
        SCOPED_TRACE(run.name);
        // Each run starts from the default view with no steps counted.
        renderOutputForm->Reset1->trigger();
        renderOutputForm->wheelSteps = 0;
        for (int step = 0; step < 1000; ++step)
            Wheel(run.delta, run.modifiers, run.mouse);
        ProcessEvents();
        EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
        // Never 0, denormal or infinite.
        EXPECT_TRUE(std::isnormal(Renderer().scaleX) && std::isnormal(Renderer().scaleY));
        // The scale stays between 1E-100 and 1E100, and the origin within kFarthestOrigin of zero
        // on both axes.
        EXPECT_TRUE(Renderer().scaleX >= 1e-100 && Renderer().scaleX <= 1e100) << Renderer().scaleX;
        EXPECT_LE(std::abs(Renderer().originX), kFarthestOrigin);
        EXPECT_LE(std::abs(Renderer().originY), kFarthestOrigin);
        // The view holds at every density a picture of the window is drawn at.
        for (int density = 1; density <= kLargestPictureDensity; ++density)
            EXPECT_NO_THROW(PlotPicture(*renderOutputForm, density)) << "at density " << density;

        // The view stopped at a limit and can go back the other way.
        const double stopped = Renderer().scaleX;
        // At the limit, a further step in the same direction leaves the scale as it was, while the
        // opposite step moves it again.
        Wheel(run.delta, run.modifiers, run.mouse);
        EXPECT_EQ(Renderer().scaleX, stopped) << "one more step in the same direction does nothing";
        Wheel(-run.delta, run.modifiers, run.mouse);
        EXPECT_NE(Renderer().scaleX, stopped);
        // However far the zoom went, the picture keeps the window's 120 × 80 size.
        EXPECT_EQ(PlotImage().size(), QSize(120, 80));
        ProcessEvents();
        EXPECT_TRUE(messages.empty());
    }
    renderOutputForm->Reset1->trigger();
    renderOutputForm->wheelSteps = 0;
    for (int step = 0; step < 1000; ++step)
        Wheel(-120, Qt::NoModifier, {60, 40});
    // Of the thousand notches out, only the steps actually taken are counted; as many notches back
    // in return to 50 and a count of 0, so refused steps must not be counted.
    const int taken = renderOutputForm->wheelSteps;
    for (int step = 0; step < taken; ++step)
        Wheel(120, Qt::NoModifier, {60, 40});
    EXPECT_NEAR(Renderer().scaleX, 50, 1e-9) << "zooming back in undoes every step taken";
    EXPECT_EQ(renderOutputForm->wheelSteps, 0);
    ExpectResetWorks();
}

TEST_F(PlotLimits, PanningStopsWhereTheOriginReachesItsLimit) {
    // The pan starts 100 pixels inside the horizontal limit, with originY beyond the vertical one.
    Renderer().originX = kFarthestOrigin - 100;
    Renderer().originY = -2147483647 - 1; // only possible directly
    QTest::mousePress(renderOutputForm, Qt::LeftButton, {}, {10, 10});
    // The origin moves by the offset from the press, (100, 60): x reaches exactly kFarthestOrigin,
    // while y, counted from the 32-bit minimum, is held at -kFarthestOrigin.
    MouseMove({110, 70}, Qt::LeftButton);
    EXPECT_EQ(Origin(), QPoint(kFarthestOrigin, -kFarthestOrigin));
    // Offset (-10, -10) from the press: x is kFarthestOrigin - 100 - 10, counted from the origin
    // at the press, and y stays held at its limit.
    MouseMove({0, 0}, Qt::LeftButton);
    EXPECT_EQ(Origin(), QPoint(kFarthestOrigin - 110, -kFarthestOrigin));
    QTest::mouseRelease(renderOutputForm, Qt::LeftButton, {}, {0, 0});
    // Nothing is drawn at (60, 40) because the axes are far away.
    EXPECT_EQ(PlotImage().pixel(60, 40), kBackground) << "the axes are far away";
    ProcessEvents();
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
    ExpectResetWorks();
}

TEST_F(PlotLimits, TinyAndHugeWindowsPaintWithABoundedBackBuffer) {
    ResizePlot(1, 1);
    EXPECT_EQ(PlotImage().size(), QSize(1, 1));
    // In a 1 × 1 window the centre, and so the origin, is (0, 0).
    EXPECT_EQ(Origin(), QPoint(0, 0));

    renderOutputForm->hide();
    renderOutputForm->resize(20000, 20000);
    // A request of 20000 × 20000 is capped at 8192 in each direction.
    EXPECT_EQ(renderOutputForm->size(), QSize(8192, 8192)) << "the window grows no larger";
    renderOutputForm->resize(20000, 300);
    renderOutputForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(renderOutputForm));
    // A width of 20000 with height 300 gives a back buffer of 8192 × 300.
    EXPECT_EQ(renderOutputForm->backBuffer->Image().size(), QSize(8192, 300));
    // The vertical axis is at column 4096, half of 8192.
    EXPECT_EQ(PlotImage().pixel(4096, 5), kBlack) << "the vertical axis at the centre";
    ProcessEvents();
    EXPECT_TRUE(messages.empty());
}
