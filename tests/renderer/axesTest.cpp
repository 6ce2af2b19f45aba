/*
 * Checks DrawAxes against the list of drawing calls it makes: the frame, then both axes, then for
 * each grid position along x and after that along y, a grid line, a measured label and a tick. The
 * fixture sets a 600 × 400 area with the origin at its centre and binds the recorder, so each test
 * reads recorder.calls whole or filtered by kind. The tests pin down where the first grid position
 * falls, which absent callback turns off which part, and when 32-bit overflow ends a loop and when
 * it raises a range error.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "korvexError.h"
#include "recorder.h"
#include "virtualRenderer.h"

namespace {

// Default view: a 600 × 400 area with the origin at (300, 200). Tests change the renderer before
// calling DrawAxes.
class DrawAxesTest : public ::testing::Test {
  protected:
    TVirtualRenderer renderer;
    TRecorder recorder;

    void SetUp() override {
        renderer.clipRect = {0, 0, 600, 400};
        renderer.originX = 300;
        renderer.originY = 200;
        // After Bind, the renderer's drawing calls are collected in recorder.calls, which the
        // helpers below filter.
        recorder.Bind(renderer);
    }

    // Collects the label strings in the order they were drawn: first along x from left to right,
    // then along y from top to bottom.
    std::vector<std::string> LabelTexts() const {
        std::vector<std::string> texts;
        for (const TCall& call : recorder.Only(TCallKind::TextOut))
            texts.push_back(call.text);
        return texts;
    }

    // Columns of the vertical grid positions: the ticks across the horizontal axis.
    std::vector<int32_t> TickColumns() const {
        // A tick across the horizontal axis starts half a tick above it. Selecting MoveTo calls on
        // that row picks out ticks and leaves out grid lines, which start at the area's top. With
        // tickLength 6 and originY 30, ticks start at row 27.
        const int32_t tickTop = renderer.originY - renderer.tickLength / 2;
        std::vector<int32_t> columns;
        for (const TCall& call : recorder.Only(TCallKind::MoveTo))
            if (call.y == tickTop) columns.push_back(call.x);
        return columns;
    }

    // Rows of the horizontal grid positions: the ticks across the vertical axis.
    std::vector<int32_t> TickRows() const {
        // Same selection for the vertical axis: with originX 40 and tickLength 6, ticks start at
        // column 37.
        const int32_t tickLeft = renderer.originX - renderer.tickLength / 2;
        std::vector<int32_t> rows;
        for (const TCall& call : recorder.Only(TCallKind::MoveTo))
            if (call.x == tickLeft) rows.push_back(call.y);
        return rows;
    }
};

// Worked example: gridX 25 from origin 40 gives the columns 15, 40, 65 and 90. At 25 pixels per
// unit they are x = -1, 0, 1 and 2. gridY 20 with scaleY -20 makes row 10 the value 1 and row 50
// the value -1. Each position except the origin gets a grid line in gridColor, then axisColor
// again, the label measured, the text and the tick.
TEST_F(DrawAxesTest, DrawsFrameAxesGridLabelsAndTicksInOrder) {
    renderer.clipRect = {0, 0, 100, 60};
    renderer.originX = 40;
    renderer.originY = 30;
    renderer.gridX = 25;
    renderer.gridY = 20;
    renderer.scaleX = 25;
    renderer.scaleY = -20;
    renderer.tickLength = 6;
    renderer.showFrame = true;
    renderer.showGrid = true;
    renderer.frameColor = 1;
    renderer.axisColor = 2;
    renderer.gridColor = 3;
    renderer.DrawAxes();
    const std::vector<TCall> expected = {
        // frame
        Color(1), Move(0, 0), Line(100, 0), Line(100, 60), Line(0, 60), Line(0, 0),
        // axes
        Color(2), Move(0, 30), Line(100, 30), Move(40, 0), Line(40, 60),
        // vertical grid positions 15, 40 (the origin: tick only), 65, 90
        Color(3), Move(15, 0), Line(15, 60), Color(2), Width("-1"), Text(9, 35, "-1"), Move(15, 27),
        Line(15, 34), Move(40, 27), Line(40, 34), Color(3), Move(65, 0), Line(65, 60), Color(2), Width("1"),
        Text(62, 35, "1"), Move(65, 27), Line(65, 34), Color(3), Move(90, 0), Line(90, 60), Color(2),
        Width("2"), Text(87, 35, "2"), Move(90, 27), Line(90, 34),
        // horizontal grid positions 10, 30 (the origin: tick only), 50
        Color(3), Move(0, 10), Line(100, 10), Color(2), Height("1"), Text(45, 5, "1"), Move(37, 10),
        Line(44, 10), Move(37, 30), Line(44, 30), Color(3), Move(0, 50), Line(100, 50), Color(2),
        Height("-1"), Text(45, 45, "-1"), Move(37, 50), Line(44, 50)};
    EXPECT_EQ(recorder.calls, expected);
}

TEST_F(DrawAxesTest, DefaultWindowLabelsEveryGridPositionButTheOrigin) {
    renderer.DrawAxes();
    // Columns 600 and rows 400 are not listed, because the grid stops before the area's right and
    // bottom edges.
    EXPECT_EQ(TickColumns(), (std::vector<int32_t>{0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550}));
    EXPECT_EQ(TickRows(), (std::vector<int32_t>{0, 50, 100, 150, 200, 250, 300, 350}));
    // Column 0 is (0 − 300) / 50 = -6. The origin's column and row carry no label.
    EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"-6", "-5", "-4", "-3", "-2", "-1", "1", "2", "3", "4",
                                                      "5", "4", "3", "2", "1", "-1", "-2", "-3"}));
    EXPECT_EQ(recorder.calls.back(), Line(306, 350)) << "ticks cover half a tick either side of the axis";
}

TEST_F(DrawAxesTest, LabelsFollowTheScale) {
    // With gridX 50 and 25 pixels per unit, each position lies 2 units on, which gives the labels
    // -12 … 10 in steps of 2. gridY 0 leaves no row labels.
    renderer.scaleX = 25;
    renderer.gridY = 0;
    renderer.DrawAxes();
    EXPECT_EQ(LabelTexts(),
              (std::vector<std::string>{"-12", "-10", "-8", "-6", "-4", "-2", "2", "4", "6", "8", "10"}));
}

TEST_F(DrawAxesTest, LabelsOffStillDecideTheGridLines) {
    renderer.showLabels = false;
    renderer.showGrid = true;
    renderer.DrawAxes();
    EXPECT_TRUE(LabelTexts().empty());
    // One switch to axisColor for the axes, then a grid colour and back again for each of the 11
    // columns and 7 rows off the origin.
    EXPECT_EQ(recorder.Only(TCallKind::SetColor).size(), 1 + 2 * (11 + 7)) << "no grid line at the origin";
}

struct TFirstPositionCase {
    const char* name;
    int32_t origin;
    int32_t left;
    int32_t grid;
    // The expected first column is the smallest column at or right of left that lies a whole
    // number of grid spacings from the origin. For example, -45 + 3 · 50 = 105 ≥ 70, and 710 − 14
    // · 50 = 10.
    int32_t firstColumn;
};

std::ostream& operator<<(std::ostream& out, const TFirstPositionCase& row) {
    return out << row.name;
}

class FirstGridPositionTest : public DrawAxesTest,
                              public ::testing::WithParamInterface<TFirstPositionCase> {};

TEST_P(FirstGridPositionTest, IsTheFirstColumnOfTheGridFromLeft) {
    const TFirstPositionCase& row = GetParam();
    renderer.originX = row.origin;
    renderer.clipRect.left = row.left;
    renderer.gridX = row.grid;
    renderer.DrawAxes();
    ASSERT_FALSE(TickColumns().empty());
    EXPECT_EQ(TickColumns().front(), row.firstColumn);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstGridPositionTest,
                         ::testing::Values(TFirstPositionCase{"OriginLeftOfArea", -30, 0, 50, 20},
                                           TFirstPositionCase{"PageMargin", -45, 70, 50, 105},
                                           TFirstPositionCase{"OnTheGrid", 300, 0, 50, 0},
                                           TFirstPositionCase{"OriginRightOfArea", 710, 0, 50, 10},
                                           TFirstPositionCase{"FarOrigin", -2000000000, 0, 7, 2}),
                         [](const auto& row) { return std::string(row.param.name); });

// Without setColor, showGrid draws nothing extra: the calls match those of a run with the grid
// off.
TEST_F(DrawAxesTest, GridNeedsSetColor) {
    renderer.setColor = nullptr;
    renderer.DrawAxes();
    const std::vector<TCall> withoutGrid = recorder.calls;
    recorder.calls.clear();
    renderer.showGrid = true;
    renderer.DrawAxes();
    EXPECT_EQ(recorder.calls, withoutGrid);
}

// Without textWidth, only the 7 row labels are written. Binding again gives textWidth back, as the
// 11 column labels that follow need, while textHeight is removed.
TEST_F(DrawAxesTest, EachAxisLabelsOnlyWithItsMeasure) {
    renderer.textWidth = nullptr;
    renderer.DrawAxes();
    EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"4", "3", "2", "1", "-1", "-2", "-3"}));
    recorder.calls.clear();
    recorder.Bind(renderer);
    renderer.textHeight = nullptr;
    renderer.DrawAxes();
    EXPECT_EQ(LabelTexts().size(), 11u);
}

// calls[0] sets the axis colour. The horizontal axis and its labels are drawn at row 500 even
// though it lies below the 400-pixel area, and the row ticks stay at 0 … 350.
TEST_F(DrawAxesTest, HorizontalAxisBelowTheAreaIsDrawnWhereItIs) {
    renderer.originY = 500;
    renderer.DrawAxes();
    const std::vector<TCall>& calls = recorder.calls;
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[1], Move(0, 500));
    EXPECT_EQ(calls[2], Line(600, 500));
    const std::vector<TCall> texts = recorder.Only(TCallKind::TextOut);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), Text(-6, 507, "-6"));
    EXPECT_EQ(TickRows(), (std::vector<int32_t>{0, 50, 100, 150, 200, 250, 300, 350}));
}

// Values the zoom dialog lets through: a spacing of zero or less draws no grid positions along
// that axis, and a zero scale leaves its positions without world coordinate: ticks, no labels.
TEST_F(DrawAxesTest, SpacingOfZeroOrLessDrawsNoGridPositions) {
    // INT32_MIN is included with 0 and -50, so the spacing check has to hold at the far end of the
    // range as well.
    for (const int32_t spacing : {0, -50, INT32_MIN}) {
        recorder.calls.clear();
        renderer.gridX = spacing;
        renderer.gridY = 50;
        renderer.DrawAxes();
        EXPECT_TRUE(TickColumns().empty()) << spacing;
        EXPECT_EQ(TickRows().size(), 8u) << spacing;
        recorder.calls.clear();
        renderer.gridX = 50;
        renderer.gridY = spacing;
        renderer.DrawAxes();
        EXPECT_EQ(TickColumns().size(), 12u) << spacing;
        EXPECT_TRUE(TickRows().empty()) << spacing;
    }
}

TEST_F(DrawAxesTest, ZeroScaleDrawsTicksWithoutLabels) {
    renderer.scaleX = 0;
    renderer.showGrid = true;
    renderer.DrawAxes();
    EXPECT_EQ(TickColumns().size(), 12u);
    EXPECT_EQ(LabelTexts(), (std::vector<std::string>{"4", "3", "2", "1", "-1", "-2", "-3"}));
    // With scaleX 0, columns still get ticks but no labels or grid lines, which leaves the axis
    // colour plus two colour switches for each of the 7 rows.
    EXPECT_EQ(recorder.Only(TCallKind::SetColor).size(), 1 + 2 * 7u) << "grid lines only across the y axis";
}

// Columns run -2^31, -2^30, 0, 2^30. The next step to 2^31 would leave the 32-bit range, and the
// loop has to stop there without wrapping. Rows stop at -INT32_MAX and 0 because INT32_MAX is the
// bottom edge, which the grid never reaches.
TEST_F(DrawAxesTest, AreaAtTheEndsOfThe32BitRangeEndsTheLoops) {
    renderer.clipRect = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    renderer.originX = 0;
    renderer.originY = 0;
    renderer.gridX = 1 << 30;
    renderer.gridY = INT32_MAX;
    renderer.showLabels = false;
    renderer.DrawAxes();
    EXPECT_EQ(TickColumns(), (std::vector<int32_t>{INT32_MIN, -(1 << 30), 0, 1 << 30}));
    EXPECT_EQ(TickRows(), (std::vector<int32_t>{-INT32_MAX, 0}));
}

TEST_F(DrawAxesTest, PixelOverflowIsARangeError) {
    const auto expectRangeError = [this] {
        try {
            renderer.DrawAxes();
            ADD_FAILURE() << "no error";
        } catch (const EKorvexError& error) {
            EXPECT_STREQ(error.what(), "Fehler bei Bereichsprüfung");
        }
    };
    // The labels and ticks just below the axis would lie more than 5 pixels below INT32_MAX.
    renderer.originY = INT32_MAX - 5;
    expectRangeError(); // the labels and ticks below the axis
    renderer.originY = 200;
    // The column distance from an origin at INT32_MIN overflows 32 bits.
    renderer.originX = INT32_MIN;
    expectRangeError(); // the distance of a column from the origin
}

} // namespace
