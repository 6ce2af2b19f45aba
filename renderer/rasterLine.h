#pragma once

// Lines written pixel by pixel into 32-bit pixels with a half-open Bresenham: the end pixel of a
// line is never drawn, in every direction. The screen canvas draws every line with it, and the
// renderer draws a family's many short curve pieces with it directly.

#include <cstddef>
#include <cstdint>

/// 32-bit pixels, row after row.
struct TRaster {
    uint32_t* pixels = nullptr;
    std::ptrdiff_t pixelsPerRow = 0;
    int64_t width = 0;
    int64_t height = 0;
};

/// Any line, clipped to the raster; see DrawRasterLine. The raster comes by value, so that a pen
/// on the stack that draws with it need not be kept in memory for the call.
void DrawGeneralRasterLine(TRaster raster, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                           uint32_t pixel) noexcept;

/// Draws from (x0, y0) up to but not including (x1, y1) in pixel; whatever lies outside the
/// raster is left out, however far away the ends are.
inline void DrawRasterLine(const TRaster& raster, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                           uint32_t pixel) noexcept {
    // A curve is drawn in pieces one column wide and its extremum marks straight down, nearly all of
    // them inside: such a line is a run of rows in its start column, then the rest of the rows in the
    // next column, as the general rule (rounded to the nearer column, halves to the start) has it.
    const int64_t dx = x1 - x0;
    const int64_t dy = y1 - y0;
    if ((dx == 0 || dx == 1) && x0 >= 0 && x1 < raster.width && y0 >= 0 && y0 < raster.height && y1 >= 0 &&
        y1 < raster.height && raster.pixels != nullptr) {
        const int64_t rows = dy < 0 ? -dy : dy;
        int64_t first = rows;
        if (dx == 1) first = rows <= 1 ? 1 : rows / 2 + 1;
        const int64_t second = dx == 1 && rows > 1 ? rows - first : 0;
        const std::ptrdiff_t rowStep = dy < 0 ? -raster.pixelsPerRow : raster.pixelsPerRow;
        uint32_t* target = raster.pixels + y0 * raster.pixelsPerRow + x0;
        for (int64_t k = 0; k < first; ++k, target += rowStep)
            *target = pixel;
        ++target;
        for (int64_t k = 0; k < second; ++k, target += rowStep)
            *target = pixel;
        return;
    }
    DrawGeneralRasterLine(raster, x0, y0, x1, y1, pixel);
}

/// A renderer colour (red in bits 0-7, green in 8-15, blue in 16-23) as an opaque 32-bit pixel.
constexpr uint32_t RasterPixel(int32_t color) {
    const auto c = static_cast<uint32_t>(color);
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

/// A pen on a raster, offset by a viewport origin: it draws as moveTo, lineTo and setColor bound to
/// the screen canvas of that raster do, without a call through the callbacks for each piece.
class TRasterPen {
  public:
    TRasterPen(const TRaster& raster, int64_t originX, int64_t originY)
        : raster_(raster), originX_(originX), originY_(originY) {}

    void MoveTo(int32_t x, int32_t y) {
        x_ = x;
        y_ = y;
        moved_ = true;
    }
    void LineTo(int32_t x, int32_t y) {
        DrawRasterLine(raster_, x_ + originX_, y_ + originY_, x + originX_, y + originY_, pixel_);
        MoveTo(x, y);
    }
    void SetColor(int32_t color) { pixel_ = RasterPixel(color); }

    int32_t X() const { return x_; }
    int32_t Y() const { return y_; }
    /// Whether the pen moved or drew since the last ForgetMoves.
    bool Moved() const { return moved_; }
    void ForgetMoves() { moved_ = false; }

  private:
    TRaster raster_;
    int64_t originX_;
    int64_t originY_;
    int32_t x_ = 0;
    int32_t y_ = 0;
    bool moved_ = false;
    uint32_t pixel_ = RasterPixel(0);
};
