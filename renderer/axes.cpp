#include <cmath>
#include <string>

#include "pixelArithmetic.h"
#include "virtualRenderer.h"

// The grid is fixed in pixels and aligned with the origin; the labels show the world coordinate of
// each grid position. The loops count in 64 bits, so that stepping past the last column of a
// rectangle at the end of the 32-bit range ends the loop instead of wrapping; each runs at most
// once per pixel of the rectangle's side.

namespace {

// The smallest position not less than from that lies a whole multiple of spacing (> 0) away from origin.
int64_t FirstGridPosition(int32_t from, int32_t origin, int32_t spacing) {
    const int64_t offset = (int64_t{from} - origin) % spacing;
    if (offset == 0) return from;
    return offset > 0 ? int64_t{from} + spacing - offset : int64_t{from} - offset;
}

// The label of a grid position, empty where neither label nor grid line is drawn: at the origin,
// and where the world coordinate is not a number (a zero scale has none).
std::string GridLabel(int32_t position, int32_t origin, double scale) {
    const double world = PixelSubtract(position, origin) / scale;
    if (!std::isfinite(world)) return {};
    std::string text = FormatNumber(world);
    if (text == "0") return {};
    return text;
}

} // namespace

void TVirtualRenderer::DrawAxes() {
    if (showFrame) {
        if (setColor) setColor(frameColor);
        moveTo(clipRect.left, clipRect.top);
        lineTo(clipRect.right, clipRect.top);
        lineTo(clipRect.right, clipRect.bottom);
        lineTo(clipRect.left, clipRect.bottom);
        lineTo(clipRect.left, clipRect.top);
    }
    if (setColor) setColor(axisColor);
    moveTo(clipRect.left, originY);
    lineTo(clipRect.right, originY);
    moveTo(originX, clipRect.top);
    lineTo(originX, clipRect.bottom);
    DrawVerticalGridPositions();
    DrawHorizontalGridPositions();
}

void TVirtualRenderer::DrawVerticalGridPositions() {
    if (gridX <= 0) return;
    const int32_t halfTick = Halved(tickLength);
    for (int64_t position = FirstGridPosition(clipRect.left, originX, gridX); position < clipRect.right;
         position += gridX) {
        const auto x = static_cast<int32_t>(position);
        const std::string label = GridLabel(x, originX, scaleX);
        if (!label.empty()) {
            if (showGrid && setColor) {
                setColor(gridColor);
                moveTo(x, clipRect.top);
                lineTo(x, clipRect.bottom);
                setColor(axisColor);
            }
            if (showLabels && textOut && textWidth) {
                const int32_t width = textWidth(label);
                textOut(PixelSubtract(x, Halved(width)), PixelAdd(PixelAdd(originY, halfTick), 2), label);
            }
        }
        moveTo(x, PixelSubtract(originY, halfTick));
        lineTo(x, PixelAdd(PixelAdd(originY, halfTick), 1));
    }
}

void TVirtualRenderer::DrawHorizontalGridPositions() {
    if (gridY <= 0) return;
    const int32_t halfTick = Halved(tickLength);
    for (int64_t position = FirstGridPosition(clipRect.top, originY, gridY); position < clipRect.bottom;
         position += gridY) {
        const auto y = static_cast<int32_t>(position);
        const std::string label = GridLabel(y, originY, scaleY);
        if (!label.empty()) {
            if (showGrid && setColor) {
                setColor(gridColor);
                moveTo(clipRect.left, y);
                lineTo(clipRect.right, y);
                setColor(axisColor);
            }
            if (showLabels && textOut && textHeight) {
                const int32_t height = textHeight(label);
                textOut(PixelAdd(PixelAdd(originX, halfTick), 2), PixelSubtract(y, Halved(height)), label);
            }
        }
        moveTo(PixelSubtract(originX, halfTick), y);
        lineTo(PixelAdd(PixelAdd(originX, halfTick), 1), y);
    }
}
