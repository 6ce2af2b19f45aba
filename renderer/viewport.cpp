/*
 * Converts between world coordinates and pixels through the renderer's scales and origin, and
 * moves or rescales the view. Pixel arithmetic and the scale products raise errors instead of
 * wrapping.
 */
#include <cmath>

#include "arithmetic.h"
#include "pixelArithmetic.h"
#include "virtualRenderer.h"

namespace {

double ScaleProduct(double scale, double factor) {
    const double product = scale * factor;
    // A NaN product, such as zero times infinity, raises the invalid-operation error, and an
    // infinite one raises the overflow error.
    if (std::isnan(product)) RaiseInvalidOperation();
    if (std::isinf(product)) RaiseOverflow();
    return product;
}

} // namespace

TPixelPoint TVirtualRenderer::WorldToPixel(double x, double y) const {
    return {RoundToPixel(x * scaleX + originX), RoundToPixel(y * scaleY + originY)};
}

TWorldPoint TVirtualRenderer::PixelToWorld(int32_t px, int32_t py) const {
    return {DivideOrRaise<double>(PixelSubtract(px, originX), scaleX),
            DivideOrRaise<double>(PixelSubtract(py, originY), scaleY)};
}

void TVirtualRenderer::CenterOn(double x, double y) {
    const TPixelPoint p = WorldToPixel(x, y);
    // Both shifts are computed before either is applied, so a range error leaves the origin as it was.
    const int32_t newOriginX =
        PixelAdd(originX, PixelSubtract(Halved(PixelAdd(clipRect.right, clipRect.left)), p.x));
    const int32_t newOriginY =
        PixelAdd(originY, PixelSubtract(Halved(PixelAdd(clipRect.top, clipRect.bottom)), p.y));
    originX = newOriginX;
    originY = newOriginY;
}

void TVirtualRenderer::ZoomAt(double x, double y, double factor) {
    // Both products are checked before either scale is set, so a failing factor leaves both scales
    // as they were.
    const double newScaleX = ScaleProduct(scaleX, factor);
    const double newScaleY = ScaleProduct(scaleY, factor);
    scaleX = newScaleX;
    scaleY = newScaleY;
    // CenterOn runs with the new scales, so (x, y) maps to the centre of clipRect at the new zoom.
    CenterOn(x, y);
}
