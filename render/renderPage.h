#pragma once

// The plot on a printed page: the window's plot area enlarged to fill the printable area, with grid
// spacing, origin, tick length and fonts scaled alike, so that the page shows the window's view
// with the window's axis labels.

#include <cstdint>

#include "pageInfo.h"
#include "virtualRenderer.h"

/// The header line at the top of every page.
inline constexpr const char* kPageHeader = "Korvex by Velmor Quistrand";

/// The renderer's settings and the fonts for a page.
struct TPageGeometry {
    TRendererSettings settings;   ///< the window's settings, rescaled for the page
    int32_t headerFontHeight = 0; ///< pixels from the top of a line of text to its bottom: 7 mm
    int32_t labelFontHeight = 0;  ///< the same for the axis labels: 5 mm
    long double headerEnd = 0;    ///< where the header ends: 8 mm before the printable area's right edge
};

/// The page geometry for the window's settings on page, drawn at scale canvas pixels per printer
/// pixel. A window plot area of no width or height is a division by zero.
TPageGeometry PageGeometry(const TRendererSettings& window, const TPageInfo& page, long double scale);
