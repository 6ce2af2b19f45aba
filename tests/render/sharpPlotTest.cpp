// The plot window on a screen with twice as many device pixels as logical ones.

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <limits>

#include "colors.h"
#include "inputForm.h"
#include "pictureExport.h"
#include "renderOutputForm.h"
#include "viewLimits.h"
#include "windowsFixture.h"

namespace {

// The toolkit reads the scale factor when the application object is made, which main does first.
const bool kTwiceTheDensity = qputenv("QT_SCALE_FACTOR", "2");

const QRgb kBackground = ColorToPixel(TrenderOutputForm::kWindowColor);
const QRgb kBlack = qRgb(0, 0, 0);

/// A plot window of 600 × 400 logical pixels, 1200 × 800 device pixels.
class SharpPlotWindow : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        ResizePlot(600, 400);
        ASSERT_EQ(renderOutputForm->devicePixelRatioF(), 2.0) << "QT_SCALE_FACTOR=2 is not in force";
    }

    static bool PictureDone() {
        return QTest::qWaitFor([] { return !renderOutputForm->PictureRunning(); }, 120000);
    }
};

} // namespace

TEST_F(SharpPlotWindow, PictureHasTheDevicesResolution) {
    EnterFormula("0");
    EnterFormula("x^2+1");
    const QImage plot = PlotImage();
    ASSERT_EQ(plot.size(), QSize(1200, 800));
    EXPECT_EQ(plot.pixel(600, 150), kBlack) << "the vertical axis";
    EXPECT_EQ(plot.pixel(599, 150), kBackground) << "the axis is one device pixel wide";
    EXPECT_EQ(plot.pixel(601, 150), kBackground) << "the axis is one device pixel wide";
    EXPECT_EQ(plot.pixel(700, 200), qRgb(255, 0, 0)) << "x = 1, y = 2";
    EXPECT_EQ(plot.pixel(600, 350), qRgb(0, 255, 0)) << "the mark of the minimum";
    EXPECT_EQ(plot, PlotPicture(*renderOutputForm, 2).convertToFormat(QImage::Format_RGB32))
        << "the picture saved at twice the density";
}

// The paint event hands the 1001 curves to the picture's thread and returns; the window keeps its
// last picture and goes on following the mouse until the new one is done.
TEST_F(SharpPlotWindow, LargePictureDoesNotHoldUpThePaint) {
    EnterSineFamily(500);
    renderOutputForm->Gitter1->trigger();
    const QImage waitedFor = renderOutputForm->backBuffer->Image().copy();
    ASSERT_EQ(waitedFor.size(), QSize(1200, 800));
    renderOutputForm->Gitter1->trigger();
    const QImage withoutGrid = renderOutputForm->backBuffer->Image().copy();

    renderOutputForm->pictureWait = std::chrono::milliseconds(0);
    renderOutputForm->Gitter1->trigger();
    ASSERT_TRUE(renderOutputForm->PictureRunning());
    EXPECT_EQ(renderOutputForm->backBuffer->Image(), withoutGrid) << "the last picture stays meanwhile";
    const QPoint mouse(100, 100);
    QMouseEvent move(QEvent::MouseMove, mouse, renderOutputForm->mapToGlobal(mouse), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(renderOutputForm, &move);
    EXPECT_TRUE(renderOutputForm->windowTitle().startsWith("Renderoutput (100/100) ("))
        << renderOutputForm->windowTitle().toStdString();
    EXPECT_TRUE(renderOutputForm->PictureRunning()) << "the caption does not wait for the picture";
    ASSERT_TRUE(PictureDone());
    EXPECT_EQ(renderOutputForm->backBuffer->Image(), waitedFor) << "the same picture, when it is done";

    renderOutputForm->Gitter1->trigger();
    ASSERT_TRUE(renderOutputForm->PictureRunning());
    inputForm->ListView1->selectRow(0);
    QTest::keyClick(inputForm->ListView1, Qt::Key_Delete);
    EXPECT_EQ(FormulaRows(), 0);
    ASSERT_TRUE(PictureDone());
    EXPECT_TRUE(messages.empty());
}

TEST_F(SharpPlotWindow, FailingPictureShowsItsMessageOnce) {
    // Without a variable x the formula is a constant; 1/a fails at a = 0.
    EnterFormula("1/a");
    for (int repaint = 0; repaint < 3; ++repaint)
        renderOutputForm->repaint();
    ProcessEvents();
    EXPECT_EQ(messages, std::vector<QString>{"Gleitkommadivision durch Null"});
}

// A spacing accepted by the zoom settings may not fit twice into 32 bits; it stays the largest.
TEST_F(SharpPlotWindow, GridOfTheLargestSpacingIsDrawn) {
    renderOutputForm->SetZoomSettings({50, -50, std::numeric_limits<int32_t>::max(), 50});
    renderOutputForm->Gitter1->trigger();
    const QImage plot = PlotImage();
    EXPECT_TRUE(messages.empty());
    const QRgb grey = qRgb(128, 128, 128);
    EXPECT_EQ(plot.pixel(100, 300), grey) << "the horizontal grid line at y = 1";
    EXPECT_EQ(plot.pixel(700, 150), kBackground) << "no vertical grid line";
}

// A PNG has the screen's density or twice it, also where the view has reached its limits: zooming
// towards a corner until the wheel does nothing more moves the origin to its limit.
TEST_F(SharpPlotWindow, PngHasTheScreensDensityOrTwiceItAtAnyView) {
    EnterFormula("x^2+1");
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString single = directory.filePath("plot.png");
    const QString twice = directory.filePath("plot2.png");
    for (const char* view : {"as reset", "zoomed to the limits"}) {
        SCOPED_TRACE(view);
        SavePicture(*renderOutputForm, {single, TPictureFormat::Png});
        SavePicture(*renderOutputForm, {twice, TPictureFormat::DoublePng});
        EXPECT_EQ(QImage(single).convertToFormat(QImage::Format_RGB32), PlotImage());
        EXPECT_EQ(QImage(twice).size(), QSize(2400, 1600));

        const QPoint corner(599, 399);
        for (int notch = 0; notch < 200; ++notch) {
            QWheelEvent wheel(corner, renderOutputForm->mapToGlobal(corner), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(renderOutputForm, &wheel);
        }
        EXPECT_GT(std::abs(int64_t{renderOutputForm->renderer->originX}), kFarthestOrigin / 2);
        ProcessEvents();
        EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
    }
}
