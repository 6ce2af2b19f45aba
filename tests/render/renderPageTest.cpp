/*
 * Tests the printing of the plot window. A parameterised suite feeds hand-worked cases to
 * PageGeometry, which scales the settings of a 600 × 400 window onto a page by one factor k. The
 * fixture tests call RenderPage with a recording canvas that keeps every line and text, then check
 * the frame, axis, tick, header, labels, legend and the clipped curve. They also check that the
 * window's settings are back as they were after a normal run and after a run where drawing throws,
 * and that a plot area with no width raises an error before anything is drawn.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <algorithm>
#include <tuple>
#include <vector>

#include "colors.h"
#include "korvexError.h"
#include "printerTestSupport.h"
#include "renderOutputForm.h"
#include "renderPage.h"

namespace {

/// The plot area that the expected page coordinates are worked out for: 600 × 400 pixels with the origin
/// in its centre.
TRendererSettings WindowSettings(int32_t width = 600, int32_t height = 400) {
    // The origin is half the size in integer division, so an odd width or height would round down.
    TRendererSettings window;
    window.clipRect = {0, 0, width, height};
    window.originX = width / 2;
    window.originY = height / 2;
    return window;
}

/// A page with 10 pixels per millimetre both ways.
TPageInfo Page(int32_t horzRes, int32_t vertRes) {
    TPageInfo page;
    page.horzRes = horzRes;
    page.vertRes = vertRes;
    page.pixelsPerMmX = 10;
    page.pixelsPerMmY = 10;
    // Kept as long double so that tall or wide pages give an exact ratio of their pixel counts.
    page.aspectRatio = static_cast<long double>(horzRes) / vertRes;
    return page;
}

// One row of expectations: grid stands for both gridX and gridY, scaleX is negated to give the
// expected scaleY, and the fonts are heights in page pixels.
struct TGeometryCase {
    const char* name;
    TRendererSettings window;
    TPageInfo page;
    long double scale;
    TPixelRect clipRect;
    int32_t grid;
    double scaleX;
    int32_t originX;
    int32_t originY;
    int32_t tickLength;
    int32_t headerFont;
    int32_t labelFont;
    long double headerEnd;
};

class PageGeometryOf : public testing::TestWithParam<TGeometryCase> {};

// std::tie compares the four rectangle edges in one expectation, so a failure prints both full
// rectangles.
TEST_P(PageGeometryOf, ScalesTheWindowsViewForThePage) {
    const TGeometryCase& c = GetParam();
    const TPageGeometry geometry = PageGeometry(c.window, c.page, c.scale);
    const TRendererSettings& s = geometry.settings;
    EXPECT_EQ(std::tie(s.clipRect.left, s.clipRect.top, s.clipRect.right, s.clipRect.bottom),
              std::tie(c.clipRect.left, c.clipRect.top, c.clipRect.right, c.clipRect.bottom));
    EXPECT_EQ(s.gridX, c.grid);
    EXPECT_EQ(s.gridY, c.grid);
    EXPECT_EQ(s.scaleX, c.scaleX);
    // Page y grows downwards while world y grows upwards, hence the sign.
    EXPECT_EQ(s.scaleY, -c.scaleX);
    EXPECT_EQ(s.originX, c.originX);
    EXPECT_EQ(s.originY, c.originY);
    EXPECT_EQ(s.tickLength, c.tickLength);
    EXPECT_TRUE(s.showFrame);
    EXPECT_EQ(geometry.headerFontHeight, c.headerFont);
    EXPECT_EQ(geometry.labelFontHeight, c.labelFont);
    EXPECT_EQ(geometry.headerEnd, c.headerEnd) << "8 mm before the right edge";
    // What the page leaves as it was.
    EXPECT_EQ(std::tie(s.showLabels, s.showGrid, s.showExtrema, s.gridColor, s.axisColor, s.frameColor,
                       s.extremaColor),
              std::tie(c.window.showLabels, c.window.showGrid, c.window.showExtrema, c.window.gridColor,
                       c.window.axisColor, c.window.frameColor, c.window.extremaColor));
}

// The lambda names each instance after its case, such as Pages/PageGeometryOf.PrinterPage.
INSTANTIATE_TEST_SUITE_P(Pages, PageGeometryOf,
                         testing::Values(
                             // fx 2, fy 2.375: k 2.
                             TGeometryCase{"PrinterPage",
                                           WindowSettings(),
                                           Page(1300, 1100),
                                           1,
                                           {50, 150, 1250, 950},
                                           100,
                                           100,
                                           650,
                                           550,
                                           40,
                                           70,
                                           50,
                                           1220},
                             // k 0.5; 12.5 rounds to 12 and 37.5 to 38.
                             TGeometryCase{"PreviewAtAQuarter",
                                           WindowSettings(),
                                           Page(1300, 1100),
                                           0.25L,
                                           {12, 38, 312, 238},
                                           25,
                                           25,
                                           162,
                                           138,
                                           10,
                                           17,
                                           12,
                                           305},
                             // A tall page: the width sets k 2, and the plot area is centred vertically.
                             TGeometryCase{"TallPage",
                                           WindowSettings(600, 300),
                                           Page(1300, 3000),
                                           1,
                                           {50, 1200, 1250, 1800},
                                           100,
                                           100,
                                           650,
                                           1500,
                                           40,
                                           70,
                                           50,
                                           1220}),
                         [](const testing::TestParamInfo<TGeometryCase>& row) { return row.param.name; });

TEST(PageGeometryRounding, GridIsRoundedAndTheScaleKeepsTheLabels) {
    TRendererSettings window = WindowSettings();
    window.scaleX = 40;
    window.gridX = 30;
    // k = 0.25 · 1200 / 600 = 0.5: the grid of 30 pixels becomes 15, one of 33 would become 16.
    const TPageGeometry geometry = PageGeometry(window, Page(1300, 1100), 0.25L);
    EXPECT_EQ(geometry.settings.gridX, 15);
    // The scale is halved along with the grid, so 15 / 20 = 30 / 40 = 0.75.
    EXPECT_EQ(geometry.settings.scaleX, 20) << "a grid position is still 0.75 world units";
    window.gridX = 33;
    const TPageGeometry odd = PageGeometry(window, Page(1300, 1100), 0.25L);
    // 33 · 0.5 = 16.5 becomes 16, so the scale cannot be a plain 20. It must be 16 · 40 / 33 for a
    // label to stay 0.825 world units apart.
    EXPECT_EQ(odd.settings.gridX, 16);
    EXPECT_DOUBLE_EQ(16 / odd.settings.scaleX, 33 / 40.0) << "the labels show the window's world distance";
}

/// A canvas that records what is drawn on it.
class TRecordingCanvas : public TCanvas {
  public:
    struct TLine {
        QPoint from, to;
        int32_t color;
    };
    struct TText {
        QPoint at;
        std::string text;
        int32_t width;      ///< in the font it was drawn with
        int32_t lineHeight; ///< of that font
    };

    // The segment starts at the pen's position, and moving the pen to its end lets the next LineTo
    // continue the polyline. The failure is raised before anything is recorded.
    void LineTo(int32_t x, int32_t y) override {
        if (failOnLine) RaiseRangeError();
        lines.push_back({PenPosition(), QPoint(x, y), PenColor()});
        MoveTo(x, y);
    }
    void TextOut(int32_t x, int32_t y, const std::string& text) override {
        // Width and height are measured in the font in use at the time of drawing, so the tests
        // can check font sizes after the fact.
        texts.push_back({QPoint(x, y), text, TextWidth(text), TextHeight(text)});
    }
    int32_t TextWidth(const std::string& text) override {
        return QFontMetrics(Font()).horizontalAdvance(QString::fromStdString(text));
    }
    int32_t TextHeight(const std::string&) override { return QFontMetrics(Font()).height(); }
    void FillRect(const TRect&) override {}
    void Draw(int32_t, int32_t, const QImage&) override {}

    // Direction matters: a segment drawn from the other end does not match.
    bool HasLine(QPoint from, QPoint to) const {
        for (const TLine& line : lines)
            if (line.from == from && line.to == to) return true;
        return false;
    }

    bool failOnLine = false;
    std::vector<TLine> lines;
    std::vector<TText> texts;
};

/// The plot window at 600 × 400 pixels, the size that the expected page coordinates are worked out for.
class RenderPage : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        // Every page coordinate in these tests is worked out from this window size.
        ResizePlot(600, 400);
    }
    static TVirtualRenderer& Renderer() { return *renderOutputForm->renderer; }
};

TEST_F(RenderPage, DrawsTheFramedPlotUnderTheHeader) {
    EnterFormula("0");
    EnterFormula("x");
    TRecordingCanvas canvas;
    TPageInfo page = Page(1300, 1100);
    renderOutputForm->RenderPage(canvas, page, 1, 1);

    // The frame sides are drawn in order: top, right, bottom, then left back to the start.
    for (const auto& [from, to] : {std::pair{QPoint(50, 150), QPoint(1250, 150)},
                                   {QPoint(1250, 150), QPoint(1250, 950)},
                                   {QPoint(1250, 950), QPoint(50, 950)},
                                   {QPoint(50, 950), QPoint(50, 150)}})
        EXPECT_TRUE(canvas.HasLine(from, to)) << "frame side to " << to.x() << "/" << to.y();
    EXPECT_TRUE(canvas.HasLine(QPoint(50, 550), QPoint(1250, 550))) << "x axis through the scaled origin";
    // x = 1 lies one grid of 100 pixels right of 650. The tick spans 550 ± 20, and its end is
    // recorded one pixel past 570.
    EXPECT_TRUE(canvas.HasLine(QPoint(750, 530), QPoint(750, 571))) << "a tick 40 pixels long at x = 1";

    ASSERT_FALSE(canvas.texts.empty());
    const TRecordingCanvas::TText& header = canvas.texts.front();
    EXPECT_EQ(header.text, kPageHeader);
    // The header is right-aligned on the header end of 1220.
    EXPECT_EQ(header.at, QPoint(1300 - 80 - header.width, 0)) << "ending 8 mm before the right edge";
    EXPECT_NEAR(header.lineHeight, 70, 1) << "7 mm";

    // The labels of the window: 1 at the grid position right of the origin, in 5 mm high letters.
    const auto label = std::find_if(canvas.texts.begin(), canvas.texts.end(),
                                    [](const TRecordingCanvas::TText& text) { return text.text == "1"; });
    ASSERT_NE(label, canvas.texts.end());
    // The label is centred on its tick and sits 2 pixels below the tick's lower end at 550 + 20.
    EXPECT_EQ(label->at, QPoint(750 - label->width / 2, 550 + 20 + 2));
    EXPECT_NEAR(label->lineHeight, 50, 1);

    // y = x crosses the frame from its bottom edge at column 250 to its top edge at column 1050.
    int curveColumns = 0;
    // Only lines in the colour of Entry(1) count, which keeps the axis, grid and frame out of the
    // tally.
    for (const TRecordingCanvas::TLine& line : canvas.lines)
        if (line.color == Entry(1).color) {
            ++curveColumns;
            // 1051 allows the curve's last segment one column past the frame's crossing.
            EXPECT_TRUE(line.to.x() >= 250 && line.to.x() <= 1051 && line.to.y() >= 150 && line.to.y() <= 950)
                << line.to.x() << "/" << line.to.y();
        }
    // 1050 − 250 = 800 columns lie between the two crossings, about one segment per column.
    EXPECT_GE(curveColumns, 800);
}

TEST_F(RenderPage, ShowsTheLegendInTheTopRightCornerOfThePlotOnlyWhileShown) {
    EnterFormula("x");
    TPageInfo page = Page(1300, 1100);
    TRecordingCanvas without;
    renderOutputForm->RenderPage(without, page, 1, 1);
    // Triggering the action toggles the legend on for the second render only.
    renderOutputForm->Legende1->trigger();
    TRecordingCanvas with;
    renderOutputForm->RenderPage(with, page, 1, 1);

    const auto legend = std::find_if(with.texts.begin(), with.texts.end(),
                                     [](const TRecordingCanvas::TText& text) { return text.text == "f(x) = x"; });
    ASSERT_NE(legend, with.texts.end());
    EXPECT_GT(legend->at.x(), 650) << "in the right half of the plot area";
    EXPECT_LT(legend->at.x() + legend->width, 1250);
    EXPECT_GT(legend->at.y(), 150) << "below the frame's top edge";
    EXPECT_LT(legend->at.y(), 300);
    EXPECT_NEAR(legend->lineHeight, 50, 1) << "in the labels' letters";
    // The legend adds exactly one text and no lines.
    EXPECT_EQ(with.texts.size(), without.texts.size() + 1);
    EXPECT_EQ(with.lines.size(), without.lines.size()) << "the plot itself is the same";
}

TEST_F(RenderPage, LeavesTheWindowsSettingsAsTheyWere) {
    // Setting values that differ from the defaults makes sure a restore to defaults would be
    // caught.
    Renderer().showGrid = true;
    Renderer().originX = 123;
    const TRendererSettings before = Renderer().settings();
    TRecordingCanvas canvas;
    TPageInfo page = Page(1300, 1100);
    // A quarter scale changes every geometric setting, so all of them must be restored.
    renderOutputForm->RenderPage(canvas, page, 0.25L, 1);
    EXPECT_EQ(Renderer().settings(), before);
}

TEST_F(RenderPage, LeavesTheWindowsSettingsAsTheyWereWhenDrawingFails) {
    const TRendererSettings before = Renderer().settings();
    TRecordingCanvas canvas;
    canvas.failOnLine = true;
    TPageInfo page = Page(1300, 1100);
    // The canvas throws on the first line, in the middle of drawing, and the settings must still
    // be restored after the exception.
    EXPECT_THROW(renderOutputForm->RenderPage(canvas, page, 1, 1), EKorvexError);
    EXPECT_EQ(Renderer().settings(), before);
}

TEST_F(RenderPage, APlotAreaWithoutWidthIsAnErrorAndDrawsNothing) {
    // Setting right equal to left gives the plot area zero width.
    Renderer().clipRect.right = Renderer().clipRect.left;
    TRecordingCanvas canvas;
    TPageInfo page = Page(1300, 1100);
    try {
        renderOutputForm->RenderPage(canvas, page, 1, 1);
        FAIL() << "no error";
    } catch (const EKorvexError& error) {
        EXPECT_STREQ(error.what(), "Die Zeichenfläche ist leer: es gibt nichts zu drucken.");
    }
    // The check happens before drawing, so no header or frame reaches the canvas.
    EXPECT_TRUE(canvas.lines.empty());
    EXPECT_TRUE(canvas.texts.empty());
}

} // namespace
