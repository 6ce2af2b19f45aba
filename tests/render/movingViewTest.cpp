// While the view moves with the mouse or the wheel, the plot window shows its last complete picture
// moved with the view at once, keeps drawing pictures while the hand goes on, and shows the exact
// picture of the view where it comes to rest.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "colors.h"
#include "pictureExport.h"
#include "renderOutputForm.h"
#include "windowsFixture.h"

namespace {

/// A family of 1001 curves in a plot of 600 × 400 pixels, drawn to the end: each of its pictures
/// takes long enough to watch the window while it is drawn.
class MovingView : public WindowsTest {
  protected:
    static constexpr QRgb kBackground = ColorToPixel(TrenderOutputForm::kWindowColor);
    static constexpr QRgb kBlack = qRgb(0, 0, 0);

    void SetUp() override {
        WindowsTest::SetUp();
        ResizePlot(600, 400);
        EnterSineFamily(500);
        renderOutputForm->repaint();
        atRest = PlotImage();
        // From here on the window waits for no picture, as for the user.
        renderOutputForm->pictureWait = std::chrono::milliseconds(0);
    }

    static void MouseMove(QPoint position, Qt::MouseButtons buttons) {
        QMouseEvent move(QEvent::MouseMove, position, renderOutputForm->mapToGlobal(position), Qt::NoButton,
                         buttons, Qt::NoModifier);
        QApplication::sendEvent(renderOutputForm, &move);
    }

    static void Wheel(int delta, QPoint position) {
        QWheelEvent wheel(position, renderOutputForm->mapToGlobal(position), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(renderOutputForm, &wheel);
    }

    /// While input goes on, one step after the other, pictures keep coming: each is of a later view
    /// than the last, so the picture in the back buffer changes.
    static void ExpectPicturesKeepComing(const std::function<void(int step)>& input) {
        const QImage* const lastPicture = &renderOutputForm->backBuffer->Image();
        QImage seen = lastPicture->copy();
        int pictures = 0;
        int step = 0;
        const bool came = QTest::qWaitFor(
            [&] {
                input(++step);
                if (*lastPicture != seen) {
                    seen = lastPicture->copy();
                    ++pictures;
                }
                return pictures == 3;
            },
            120000);
        EXPECT_TRUE(came) << pictures << " pictures came during " << step << " steps of input";
    }

    /// What the window shows once its pictures are done, against a fresh picture of its view.
    void ExpectTheExactPictureWhenDone() {
        ASSERT_TRUE(QTest::qWaitFor([] { return !renderOutputForm->PictureRunning(); }, 120000));
        // The last picture the window showed, which went to the back buffer too; its pixels are a
        // fresh picture's only where it is of the same view. (A paint would start a picture again,
        // and show its progress on a busy machine.)
        const QImage shown = renderOutputForm->backBuffer->Image().convertToFormat(QImage::Format_RGB32);
        const QImage fresh = PlotPicture(*renderOutputForm, 1).convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
        EXPECT_EQ(shown.size(), fresh.size());
        int differing = 0;
        for (int y = 0; y < std::min(shown.height(), fresh.height()); ++y)
            for (int x = 0; x < std::min(shown.width(), fresh.width()); ++x)
                differing += shown.pixel(x, y) != fresh.pixel(x, y);
        EXPECT_EQ(differing, 0) << "pixels differ from a fresh picture of the view";
    }

    QImage atRest;
};

TEST_F(MovingView, DragShowsTheLastPictureShiftedAtOnceAndTheExactOneAtRest) {
    QTest::mousePress(renderOutputForm, Qt::LeftButton, {}, {100, 100});
    MouseMove({160, 130}, Qt::LeftButton);
    ASSERT_TRUE(renderOutputForm->PictureRunning());
    QImage shifted(atRest.size(), QImage::Format_RGB32);
    shifted.fill(kBackground);
    for (int y = 30; y < shifted.height(); ++y)
        for (int x = 60; x < shifted.width(); ++x)
            shifted.setPixel(x, y, atRest.pixel(x - 60, y - 30));
    // Above the bottom rows, where a busy machine may show the progress of the picture the paint starts.
    const QRect above(0, 0, 600, 396);
    EXPECT_EQ(PlotImage().copy(above), shifted.copy(above))
        << "moved by (60, 30), the uncovered strips in the window's colour";

    int last = 0;
    ExpectPicturesKeepComing([&last](int step) {
        MouseMove({160 + (last = step % 100), 130}, Qt::LeftButton);
    });
    QTest::mouseRelease(renderOutputForm, Qt::LeftButton, {}, {160 + last, 130});
    ExpectTheExactPictureWhenDone();
}

// The curves lie within 50 pixels of the horizontal axis; the vertical axis away from them is seen
// alone. A scaled preview is smoothed, so a line in it is dark rather than black.
TEST_F(MovingView, WheelShowsTheLastPictureScaledAboutTheFixedPointAndTheExactOneAtRest) {
    struct TStep {
        const char* name;
        int delta;
        QPoint mouse;
        std::vector<QPoint> dark;       ///< on the vertical axis in the preview
        std::vector<QPoint> background; ///< on it before, uncovered or moved away in the preview
    };
    const TStep steps[] = {
        // Halved about the centre: the axis spans rows 100 to 300.
        {"out", -120, {300, 200}, {{300, 110}, {300, 290}}, {{300, 50}, {300, 350}}},
        // Doubled about (350, 200), which moves to the centre: the axis goes to column 200.
        {"in", 120, {400, 200}, {{200, 20}, {201, 380}}, {{300, 20}, {300, 380}}},
    };
    const auto dark = [](QRgb pixel) { return qGray(pixel) < 160; };
    for (const QPoint point : {QPoint(300, 20), QPoint(300, 50)})
        ASSERT_EQ(atRest.pixel(point), kBlack) << "the vertical axis at rest";
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.name);
        renderOutputForm->Reset1->trigger();
        ASSERT_TRUE(QTest::qWaitFor([] { return !renderOutputForm->PictureRunning(); }, 120000));
        Wheel(step.delta, step.mouse);
        ASSERT_TRUE(renderOutputForm->PictureRunning());
        const QImage preview = PlotImage();
        for (const QPoint point : step.dark)
            EXPECT_TRUE(dark(preview.pixel(point))) << point.x() << "/" << point.y();
        for (const QPoint point : step.background)
            EXPECT_EQ(preview.pixel(point), kBackground) << point.x() << "/" << point.y();
        ExpectTheExactPictureWhenDone();
    }
    // A step in towards (400, 200) and one out about the centre keep the scale and move the view.
    ExpectPicturesKeepComing([](int step) { Wheel(step % 2 ? 120 : -120, {400, 200}); });
    ExpectTheExactPictureWhenDone();
}

} // namespace

// A slider's values while a picture is drawn: the picture goes on and is shown, then the latest of
// the values is drawn; those between are skipped, never queued, and none is made while the picture
// reads the records.
TEST_F(MovingView, ParameterChangesWaitForThePictureAndOnlyTheLatestIsMade) {
    renderOutputForm->repaint();
    ASSERT_TRUE(renderOutputForm->PictureRunning());
    std::vector<int> made;
    for (int value = 1; value <= 5; ++value)
        renderOutputForm->FollowParameters([&made, value] { made.push_back(value); });
    EXPECT_TRUE(made.empty()) << "a change was made while the picture read the records";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !made.empty(); }, 120000));
    EXPECT_EQ(made, std::vector<int>{5});
    // The picture of the change follows; without a picture running a change is made at once.
    ASSERT_TRUE(QTest::qWaitFor([] { return !renderOutputForm->PictureRunning(); }, 120000));
    renderOutputForm->FollowParameters([&made] { made.push_back(6); });
    EXPECT_EQ(made, (std::vector<int>{5, 6}));
    // Stopping the picture, as whatever frees the records does, makes the change that waits first.
    renderOutputForm->repaint();
    ASSERT_TRUE(renderOutputForm->PictureRunning());
    renderOutputForm->FollowParameters([&made] { made.push_back(7); });
    renderOutputForm->StopPicture();
    EXPECT_EQ(made, (std::vector<int>{5, 6, 7}));
}
