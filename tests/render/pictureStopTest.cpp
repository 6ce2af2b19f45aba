// The plot window stops a picture that is busy with the locus of extrema of a large family, which it
// works out after the curves, as soon as it needs the formulas: the window goes on, and the next
// picture comes.

#include <QAction>
#include <QTableWidget>
#include <QTest>
#include <chrono>

#include "inputForm.h"
#include "renderOutputForm.h"
#include "windowsFixture.h"

namespace {

class PictureStop : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        ResizePlot(600, 400);
    }

    /// Starts the picture of a family of 1001 curves with its locus and waits until every curve has
    /// been begun, while the locus is still being worked out.
    void StartLocusOfALargeFamily() {
        EnterSineFamily(500);
        renderOutputForm->pictureWait = std::chrono::milliseconds(0);
        renderOutputForm->Ortskurve1->trigger();
        ASSERT_TRUE(renderOutputForm->PictureRunning());
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return renderOutputForm->PictureProgress() >= 1 || !renderOutputForm->PictureRunning(); },
            120000));
        ASSERT_TRUE(renderOutputForm->PictureRunning()) << "the locus takes longer than the curves";
    }

    /// The window's picture, once the window has no picture running any more.
    static QImage PictureWhenDone() {
        EXPECT_TRUE(QTest::qWaitFor([] { return !renderOutputForm->PictureRunning(); }, 120000));
        return renderOutputForm->backBuffer->Image().copy();
    }
};

TEST_F(PictureStop, DeletingTheFormulaStopsTheLocusAndTheEmptyPlotComes) {
    ASSERT_NO_FATAL_FAILURE(StartLocusOfALargeFamily());
    inputForm->ListView1->selectRow(0);
    QTest::keyClick(inputForm->ListView1, Qt::Key_Delete);
    EXPECT_EQ(FormulaRows(), 0);
    const QImage afterDeleting = PictureWhenDone();

    renderOutputForm->pictureWait = std::chrono::hours(1);
    renderOutputForm->repaint();
    EXPECT_EQ(renderOutputForm->backBuffer->Image(), afterDeleting) << "the picture without the formula";
    EXPECT_TRUE(messages.empty());
}

TEST_F(PictureStop, ResetStopsTheLocusAndTheNextPictureComes) {
    ASSERT_NO_FATAL_FAILURE(StartLocusOfALargeFamily());
    renderOutputForm->Ortskurve1->setChecked(false);
    renderOutputForm->renderer->showExtremaLocus = false;
    renderOutputForm->Reset1->trigger();
    const QImage afterReset = PictureWhenDone();

    renderOutputForm->pictureWait = std::chrono::hours(1);
    renderOutputForm->repaint();
    EXPECT_EQ(renderOutputForm->backBuffer->Image(), afterReset)
        << "the picture of the family without its locus";
    EXPECT_TRUE(messages.empty());
}

} // namespace
