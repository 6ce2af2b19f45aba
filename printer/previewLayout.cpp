#include "previewLayout.h"

#include "extendedArithmetic.h"

TPreviewLayout LayoutPage(int32_t imageWidth, int32_t imageHeight, const TPageInfo& page) {
    const int32_t cellWidth = imageWidth - 2 * kPreviewMargin;
    const int32_t cellHeight = imageHeight - 2 * kPreviewMargin;
    TPreviewLayout layout;
    const int32_t heightFromWidth = TruncateExtended(DivideExtended(cellWidth, page.aspectRatio));
    if (heightFromWidth > cellHeight) {
        layout.pageWidth = TruncateExtended(cellHeight * page.aspectRatio);
        layout.pageHeight = cellHeight;
    } else {
        layout.pageWidth = cellWidth;
        layout.pageHeight = heightFromWidth;
    }
    // The page image's width stands for the paper's width.
    layout.scale = DivideExtended(layout.pageWidth, page.physicalWidth);
    layout.offsetX = TruncateExtended(page.physicalOffsetX * layout.scale);
    layout.offsetY = TruncateExtended(page.physicalOffsetY * layout.scale) + kPreviewMargin;
    return layout;
}
