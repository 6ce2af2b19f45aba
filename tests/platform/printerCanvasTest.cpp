/*
 * Checks the canvas that draws through a QPainter for printing, on a white 40 by 30 picture drawn
 * as a printer page would be. The fixture hands the canvas a painter begun on the picture.
 * Finished takes the painter away again and ends it, after which the picture can be inspected. A
 * canvas with no painter, as between print jobs, draws nothing but still tracks the pen and
 * measures text.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "colors.h"
#include "fonts.h"
#include "printerCanvas.h"

namespace {

/// A printer canvas drawing on a white picture, as it draws on a printer page.
class PrinterCanvas : public testing::Test {
  protected:
    PrinterCanvas() {
        page.fill(Qt::white);
        painter.begin(&page);
        canvas.SetPainter(&painter);
    }

    QImage Finished() {
        // The canvas lets go of the painter before it ends, so nothing is drawn through a painter
        // that is no longer active.
        canvas.SetPainter(nullptr);
        painter.end();
        return page;
    }

    int DrawnPixels() {
        const QImage picture = Finished();
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                drawn += picture.pixel(x, y) != qRgb(255, 255, 255);
        return drawn;
    }

    QImage page{40, 30, QImage::Format_RGB32};
    QPainter painter;
    TPainterCanvas canvas;
};

TEST_F(PrinterCanvas, LinesInThePenColourShiftedByTheViewportOrigin) {
    canvas.SetViewportOrigin(QPoint(5, 7));
    canvas.SetPenColor(clRed);
    canvas.MoveTo(0, 0);
    canvas.LineTo(10, 0);
    // The pen position stays in the canvas's own coordinates, without the viewport origin of (5,
    // 7).
    EXPECT_EQ(canvas.PenPosition(), QPoint(10, 0));
    const QImage picture = Finished();
    // With the origin at (5, 7), the line from 0 to 10 covers columns 5 to 14, and column 4 before
    // it must stay white.
    for (int x = 5; x < 15; ++x)
        EXPECT_EQ(picture.pixel(x, 7), qRgb(255, 0, 0)) << "column " << x;
    EXPECT_EQ(picture.pixel(4, 7), qRgb(255, 255, 255));
}

TEST_F(PrinterCanvas, ALineOfNoLengthDrawsNothing) {
    canvas.MoveTo(3, 3);
    canvas.LineTo(3, 3);
    EXPECT_EQ(DrawnPixels(), 0);
}

TEST_F(PrinterCanvas, LinesAimedFarOutsideAreCutToThePage) {
    // Ends near plus and minus two billion must still give lines across the page in the default
    // black pen, touching both edges.
    canvas.MoveTo(-2000000000, 10);
    canvas.LineTo(2000000000, 10);
    canvas.MoveTo(20, 2000000000);
    canvas.LineTo(20, -2000000000);
    canvas.MoveTo(-2000000000, -2000000000);
    canvas.LineTo(-1000000000, 2000000000);
    const QImage picture = Finished();
    EXPECT_EQ(picture.pixel(0, 10), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(39, 10), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(20, 0), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(20, 29), qRgb(0, 0, 0));
}

TEST_F(PrinterCanvas, TextHasItsTopLeftCornerAtThePoint) {
    canvas.SetFont(PixelFont(QStringLiteral("Arial"), 20));
    canvas.SetBrushStyle(TBrushStyle::Clear);
    canvas.SetViewportOrigin(QPoint(2, 3));
    canvas.TextOut(0, 0, "W");
    EXPECT_EQ(canvas.TextHeight("W"), QFontMetrics(canvas.Font()).height());
    EXPECT_EQ(canvas.TextWidth("W"), QFontMetrics(canvas.Font()).horizontalAdvance("W"));
    const QImage picture = Finished();
    int top = picture.height();
    int left = picture.width();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != qRgb(255, 255, 255)) {
                top = std::min(top, y);
                left = std::min(left, x);
            }
    // The ink of a capital starts a little below and right of the corner of its box.
    EXPECT_GE(top, 3);
    // For a 20-pixel font, up to a third of it, 6 pixels, may lie between the top of the text box
    // and the first ink.
    EXPECT_LE(top, 3 + 20 / 3);
    EXPECT_GE(left, 2);
    EXPECT_LE(left, 3);
}

TEST_F(PrinterCanvas, ASolidBrushFillsBehindTextAndRectangles) {
    canvas.SetFont(PixelFont(QStringLiteral("Arial"), 10));
    canvas.SetBrushColor(clBlue);
    // The rectangle runs from (30, 20) to the page's far corner, and (29, 20) just left of it must
    // stay white.
    canvas.FillRect({30, 20, 40, 30});
    canvas.TextOut(0, 0, " ");
    const QImage picture = Finished();
    EXPECT_EQ(picture.pixel(30, 20), qRgb(0, 0, 255));
    EXPECT_EQ(picture.pixel(39, 29), qRgb(0, 0, 255));
    EXPECT_EQ(picture.pixel(29, 20), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(1, 1), qRgb(0, 0, 255)) << "the box behind the text";
}

TEST(PrinterCanvasBetweenJobs, DrawsNothingAndStillMeasures) {
    TPainterCanvas canvas;
    canvas.SetFont(PixelFont(QStringLiteral("Arial"), 20));
    canvas.MoveTo(0, 0);
    canvas.LineTo(10, 10);
    canvas.TextOut(0, 0, "x");
    canvas.FillRect({0, 0, 5, 5});
    EXPECT_EQ(canvas.PenPosition(), QPoint(10, 10));
    EXPECT_GT(canvas.TextWidth("Korvex"), 0);
}

} // namespace
