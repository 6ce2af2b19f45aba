#pragma once

// Colour values (see colorText.h) on Qt's side: as QColor and as pixels of a 32-bit image.

#include <QColor>
#include <cstdint>

#include "colorText.h"
#include "rasterLine.h"

/// The opaque 0xAARRGGBB pixel of a colour value, as written into a 32-bit image.
inline constexpr uint32_t ColorToPixel(int32_t color) {
    return RasterPixel(color);
}

QColor ColorToQColor(int32_t color);
int32_t QColorToColor(const QColor& color);
