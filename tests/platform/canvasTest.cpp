/*
 * Checks TCanvas drawing on a TBitmap against exact pixel sets. TPicture reports every non-white
 * pixel as an (x, y) set, so a whole drawing compares with one equality, and Row, Column and
 * Diagonal build expected sets with both ends included. The cases cover LineTo leaving out its end
 * pixel while moving the pen there, clipped lines matching unclipped ones, the viewport origin,
 * pen and brush colours, FillRect leaving out its right and bottom edges, text placement, and
 * copying a picture.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "colors.h"
#include "fonts.h"
#include "imageCanvas.h"

namespace {

using TPixels = std::set<std::pair<int, int>>;

/// A white picture of the given size with its canvas.
struct TPicture {
    TPicture(int width, int height) { bitmap.SetSize(width, height); }
    TCanvas& Canvas() { return bitmap.Canvas(); }
    /// Every pixel that is not white.
    TPixels Drawn() const {
        TPixels drawn;
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                if (bitmap.Image().pixel(x, y) != ColorToPixel(clWhite)) drawn.insert({x, y});
        return drawn;
    }
    QRgb At(int x, int y) const { return bitmap.Image().pixel(x, y); }
    TBitmap bitmap;
};

// Both ends are included: Row(0, 9, 5) holds ten pixels.
TPixels Row(int fromX, int toX, int y) {
    TPixels pixels;
    for (int x = fromX; x <= toX; ++x)
        pixels.insert({x, y});
    return pixels;
}

TPixels Column(int x, int fromY, int toY) {
    TPixels pixels;
    for (int y = fromY; y <= toY; ++y)
        pixels.insert({x, y});
    return pixels;
}

TPixels Diagonal(int from, int to) {
    TPixels pixels;
    for (int k = from; k <= to; ++k)
        pixels.insert({k, k});
    return pixels;
}

struct TLineCase {
    const char* name;
    int x0, y0, x1, y1;
    TPixels expected;
};

} // namespace

TEST(ImageCanvas, LineToLeavesOutTheEndPixelInEveryDirection) {
    // With the end pixel left out, "leftwards" from 10 to 0 covers x 1..10. In "shallow", the
    // exact y at x=2 is 0.6, which rounds to 1, and at x=5 it is 1.5, a tie that goes towards the
    // start (1). In "steep", the exact x at y=3 is 1.2, which rounds to 1.
    const std::vector<TLineCase> cases = {
        {"rightwards", 0, 5, 10, 5, Row(0, 9, 5)},
        {"leftwards", 10, 5, 0, 5, Row(1, 10, 5)},
        {"downwards", 5, 0, 5, 10, Column(5, 0, 9)},
        {"upwards", 5, 10, 5, 0, Column(5, 1, 10)},
        {"diagonal down", 0, 0, 10, 10, Diagonal(0, 9)},
        {"diagonal up", 10, 10, 0, 0, Diagonal(1, 10)},
        {"shallow, rounded to the nearest row",
         0,
         0,
         10,
         3,
         {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 2}, {9, 3}}},
        {"steep, rounded to the nearest column", 0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {"a tie rounds towards the start", 0, 0, 1, 4, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
        {"zero length draws nothing", 3, 3, 3, 3, {}},
        {"one pixel long", 3, 3, 4, 3, {{3, 3}}},
        {"clipped at both sides", -5, 2, 25, 2, Row(0, 19, 2)},
        {"entirely outside", -5, -1, 25, -1, {}},
        {"huge coordinates land on the diagonal", -2'000'000'000, -2'000'000'000, 2'000'000'000,
         2'000'000'000, Diagonal(0, 19)},
    };
    for (const TLineCase& line : cases) {
        TPicture picture(20, 20);
        picture.Canvas().MoveTo(line.x0, line.y0);
        picture.Canvas().LineTo(line.x1, line.y1);
        EXPECT_EQ(picture.Drawn(), line.expected) << line.name;
        // The pen ends at the requested end point even when nothing was drawn or the line was
        // clipped.
        EXPECT_EQ(picture.Canvas().PenPosition(), QPoint(line.x1, line.y1)) << line.name;
    }
}

TEST(ImageCanvas, PolylineContinuesFromThePenPosition) {
    TPicture picture(20, 20);
    picture.Canvas().MoveTo(0, 0);
    picture.Canvas().LineTo(5, 0);
    picture.Canvas().LineTo(5, 5);
    TPixels expected = Row(0, 4, 0);
    // The corner (5,0) comes from the second segment, because the first one leaves out its end
    // pixel.
    expected.merge(Column(5, 0, 4));
    EXPECT_EQ(picture.Drawn(), expected);
}

TEST(ImageCanvas, ClippedLinesHaveThePixelsOfTheUnclippedLine) {
    // The same random lines on a small picture and, moved by the viewport origin, inside a large
    // one where nothing is clipped: the small picture must show exactly its window of the large one.
    std::mt19937 random(7);
    // Coordinates from -40 to 60 often cross the edges of the 20 by 20 picture. Shifted by 50,
    // they land in 10..110, inside the 120 by 120 picture.
    std::uniform_int_distribution<int> coordinate(-40, 60);
    for (int i = 0; i < 3000; ++i) {
        const int x0 = coordinate(random), y0 = coordinate(random);
        const int x1 = coordinate(random), y1 = coordinate(random);
        TPicture small(20, 20);
        small.Canvas().MoveTo(x0, y0);
        small.Canvas().LineTo(x1, y1);
        TPicture large(120, 120);
        large.Canvas().SetViewportOrigin(QPoint(50, 50));
        large.Canvas().MoveTo(x0, y0);
        large.Canvas().LineTo(x1, y1);
        TPixels window;
        for (const auto& [x, y] : large.Drawn())
            if (x >= 50 && x < 70 && y >= 50 && y < 70) window.insert({x - 50, y - 50});
        ASSERT_EQ(small.Drawn(), window) << "line (" << x0 << "," << y0 << ") to (" << x1 << "," << y1 << ")";
    }
}

TEST(ImageCanvas, ViewportOriginMovesEveryDrawingAndReturnsThePreviousOrigin) {
    TPicture picture(20, 20);
    // The call returns the previous origin, so the second identical call returns (3,4).
    EXPECT_EQ(picture.Canvas().SetViewportOrigin(QPoint(3, 4)), QPoint(0, 0));
    EXPECT_EQ(picture.Canvas().SetViewportOrigin(QPoint(3, 4)), QPoint(3, 4));
    picture.Canvas().MoveTo(0, 0);
    picture.Canvas().LineTo(2, 0);
    picture.Canvas().SetBrushColor(clRed);
    picture.Canvas().FillRect({10, 10, 12, 11});
    // The line (0,0) to (2,0) gives (3,4) and (4,4). The rectangle from (10,10) to (12,11) fills x
    // 10..11 on row 10, which becomes (13,14) and (14,14).
    TPixels expected = {{3, 4}, {4, 4}, {13, 14}, {14, 14}};
    EXPECT_EQ(picture.Drawn(), expected);
}

TEST(ImageCanvas, LinesTakeThePenColor) {
    TPicture picture(20, 20);
    picture.Canvas().SetPenColor(RGBColor(10, 20, 30));
    picture.Canvas().MoveTo(0, 0);
    picture.Canvas().LineTo(1, 0);
    EXPECT_EQ(picture.At(0, 0), qRgb(10, 20, 30));
}

TEST(ImageCanvas, FillRectLeavesOutRightAndBottom) {
    TPicture picture(20, 20);
    picture.Canvas().SetBrushColor(clBlue);
    // The rectangle is left, top, right, bottom: it fills x 2..11 and y 3..7.
    picture.Canvas().FillRect({2, 3, 12, 8});
    TPixels expected;
    for (int y = 3; y < 8; ++y)
        expected.merge(Row(2, 11, y));
    EXPECT_EQ(picture.Drawn(), expected);
    EXPECT_EQ(picture.At(2, 3), qRgb(0, 0, 255));
}

TEST(ImageCanvas, ClearBrushFillsNothingAndSettingItsColorMakesItSolid) {
    TPicture picture(20, 20);
    picture.Canvas().SetBrushStyle(TBrushStyle::Clear);
    picture.Canvas().FillRect({0, 0, 20, 20});
    EXPECT_TRUE(picture.Drawn().empty());
    // Setting a brush colour switches a clear brush back to solid.
    picture.Canvas().SetBrushColor(clRed);
    EXPECT_EQ(picture.Canvas().BrushStyle(), TBrushStyle::Solid);
    picture.Canvas().FillRect({0, 0, 20, 20});
    EXPECT_EQ(picture.At(19, 19), qRgb(255, 0, 0));
}

TEST(ImageCanvas, TextOutAnchorsTheTopLeftCornerAndASolidBrushBoxesIt) {
    TPicture picture(120, 60);
    TCanvas& canvas = picture.Canvas();
    canvas.SetFont(PixelFont("Arial", 16));
    canvas.SetFontColor(clBlack);
    canvas.SetBrushColor(clLime);
    const int width = canvas.TextWidth("Wg|Hello");
    const int height = canvas.TextHeight("Wg|Hello");
    // The text height equals the font's line height from QFontMetrics.
    EXPECT_EQ(height, QFontMetrics(PixelFont("Arial", 16)).height());
    canvas.TextOut(10, 20, "Wg|Hello");

    const QRgb lime = qRgb(0, 255, 0);
    // The lime box covers exactly width by height pixels from (10,20). The four checks just
    // outside each edge find no lime.
    EXPECT_EQ(picture.At(10, 20), lime);
    EXPECT_EQ(picture.At(10 + width - 1, 20 + height - 1), lime);
    EXPECT_NE(picture.At(9, 20), lime);
    EXPECT_NE(picture.At(10, 19), lime);
    EXPECT_NE(picture.At(10 + width, 20), lime);
    EXPECT_NE(picture.At(10, 20 + height), lime);
}

TEST(ImageCanvas, TextOutWithAClearBrushLeavesTheBackground) {
    TPicture picture(120, 60);
    TCanvas& canvas = picture.Canvas();
    canvas.SetFont(PixelFont("Arial", 16));
    canvas.SetBrushColor(clLime);
    canvas.SetBrushStyle(TBrushStyle::Clear);
    canvas.TextOut(10, 20, "Hello");
    const TPixels drawn = picture.Drawn();
    // The text leaves marks, but none of them is the brush's lime.
    EXPECT_FALSE(drawn.empty());
    for (const auto& [x, y] : drawn)
        EXPECT_NE(picture.At(x, y), qRgb(0, 255, 0));
}

TEST(ImageCanvas, DrawCopiesAPicture) {
    TPicture source(4, 4);
    source.Canvas().SetBrushColor(clRed);
    source.Canvas().FillRect({0, 0, 4, 4});
    TPicture target(20, 20);
    // The 4 by 4 red source lands with its top-left corner at (5,6), covering x 5..8 and y 6..9.
    target.Canvas().Draw(5, 6, source.bitmap.Image());
    TPixels expected;
    for (int y = 6; y < 10; ++y)
        expected.merge(Row(5, 8, y));
    EXPECT_EQ(target.Drawn(), expected);
}
