/*
 * Fits the paper into the preview image inside its margins, letting whichever of width or height
 * is tighter decide the size, then derives the scale and the printable area's offsets from that
 * size.
 */
#include "previewLayout.h"

#include "arithmetic.h"
#include "pixelArithmetic.h"

TPreviewLayout LayoutPage(int32_t imageWidth, int32_t imageHeight, const TPageInfo& page) {
    const int32_t cellWidth = imageWidth - 2 * kPreviewMargin;
    const int32_t cellHeight = imageHeight - 2 * kPreviewMargin;
    TPreviewLayout layout;
    // For a cell of 200 × 297 and an aspect ratio of 0.5 this gives 400 rows, more than 297, so
    // the height decides and the page becomes 148 × 297.
    const int32_t heightFromWidth = TruncateToPixel(DivideOrRaise<long double>(cellWidth, page.aspectRatio));
    if (heightFromWidth > cellHeight) {
        layout.pageWidth = TruncateToPixel(cellHeight * page.aspectRatio);
        layout.pageHeight = cellHeight;
    } else {
        layout.pageWidth = cellWidth;
        layout.pageHeight = heightFromWidth;
    }
    // The page image's width stands for the paper's width.
    layout.scale = DivideOrRaise<long double>(layout.pageWidth, page.physicalWidth);
    layout.offsetX = TruncateToPixel(page.physicalOffsetX * layout.scale);
    layout.offsetY = TruncateToPixel(page.physicalOffsetY * layout.scale) + kPreviewMargin;
    return layout;
}
