#pragma once

// Where the page goes in the preview image: the paper as large as fits, at the image's top-left
// corner with a margin of 5 pixels.

#include <cstdint>

#include "pageInfo.h"

/// The page image inside the preview image.
struct TPreviewLayout {
    int32_t pageWidth = 0;  ///< the paper's width in image pixels
    int32_t pageHeight = 0; ///< the paper's height in image pixels
    long double scale = 0;  ///< image pixels per printer pixel
    int32_t offsetX = 0;    ///< the printable area's left edge from the paper's, in image pixels
    int32_t offsetY = 0;    ///< the printable area's top edge from the paper's, plus 5
};

/// The margin around the page image, in pixels.
inline constexpr int32_t kPreviewMargin = 5;

/// Fits page into an image of imageWidth × imageHeight pixels, keeping the printable area's
/// proportions. An image too small for a page gives a page width or height of 0 or less.
TPreviewLayout LayoutPage(int32_t imageWidth, int32_t imageHeight, const TPageInfo& page);
