/*
 * Checks LayoutPage, which fits a printer's page into a preview image. It yields the page image's
 * width and height, the scale from paper to image and the offset of the printable corner. Each row
 * gives an image size, one of two printer pages and the layout expected. A separate test shows
 * that a paper width of zero raises EKorvexError.
 */
#include <gtest/gtest.h>

#include "korvexError.h"
#include "previewLayout.h"

namespace {

// Sets only the fields these cases depend on and derives the aspect ratio from them: 4800 / 6600 ≈
// 0.727 for the upright page and 1.375 for the turned one.
TPageInfo Printer(int32_t horzRes, int32_t vertRes, int32_t physicalWidth, int32_t offsetX, int32_t offsetY) {
    TPageInfo page;
    page.horzRes = horzRes;
    page.vertRes = vertRes;
    page.physicalWidth = physicalWidth;
    page.physicalOffsetX = offsetX;
    page.physicalOffsetY = offsetY;
    page.aspectRatio = static_cast<long double>(horzRes) / vertRes;
    return page;
}

const TPageInfo kPortrait = Printer(4800, 6600, 5100, 150, 200);
const TPageInfo kLandscape = Printer(6600, 4800, 7016, 200, 150);

struct TLayoutCase {
    const char* name;
    int32_t imageWidth;
    int32_t imageHeight;
    TPageInfo page;
    int32_t pageWidth;
    int32_t pageHeight;
    int32_t offsetX;
    int32_t offsetY;
};

class PreviewLayout : public testing::TestWithParam<TLayoutCase> {};

TEST_P(PreviewLayout, PageFitsTheImage) {
    const TLayoutCase& c = GetParam();
    const TPreviewLayout layout = LayoutPage(c.imageWidth, c.imageHeight, c.page);
    EXPECT_EQ(layout.pageWidth, c.pageWidth);
    EXPECT_EQ(layout.pageHeight, c.pageHeight);
    // Exact equality requires LayoutPage to compute the same long double quotient, such as 290 /
    // 5100 for the upright page in the wide image.
    EXPECT_EQ(layout.scale, static_cast<long double>(c.pageWidth) / c.page.physicalWidth)
        << "the page image's width stands for the paper's width";
    EXPECT_EQ(layout.offsetX, c.offsetX);
    EXPECT_EQ(layout.offsetY, c.offsetY);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PreviewLayout,
    testing::Values(
        // hFromW 926 exceeds 400: the height limits; offY is 11 + 5, the drawing origin (13, 21).
        TLayoutCase{"PortraitInAWideImage", 684, 410, kPortrait, 290, 400, 8, 16},
        // hFromW 490 exceeds 400: 550 = truncated 400 * 1.375.
        TLayoutCase{"LandscapeInAWideImage", 684, 410, kLandscape, 550, 400, 15, 16},
        // hFromW 536 does not exceed 590: the width limits.
        TLayoutCase{"PortraitInATallImage", 400, 600, kPortrait, 390, 536, 11, 20},
        // Only the margins fit.
        TLayoutCase{"ImageOfOnlyTheMargins", 10, 10, kPortrait, 0, 0, 0, 5}),
    [](const testing::TestParamInfo<TLayoutCase>& row) { return row.param.name; });

TEST(PreviewLayoutErrors, APrinterWithoutPaperWidthIsADivisionByZero) {
    TPageInfo page = kPortrait;
    // A zero paper width makes the scale's divisor zero, and LayoutPage throws instead of
    // returning a result.
    page.physicalWidth = 0;
    try {
        LayoutPage(684, 410, page);
        // This line is reached only if LayoutPage returned without throwing.
        FAIL() << "no error";
    } catch (const EKorvexError& error) {
        EXPECT_STREQ(error.what(), "Gleitkommadivision durch Null");
    }
}

} // namespace
