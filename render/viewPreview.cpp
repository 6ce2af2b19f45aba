#include "viewPreview.h"

#include <algorithm>
#include <cmath>

bool SameView(const TRendererSettings& a, const TRendererSettings& b) {
    return a.originX == b.originX && a.originY == b.originY && a.scaleX == b.scaleX && a.scaleY == b.scaleY;
}

namespace {

/// One axis of a placement: where the picture's pixels [first, last) come to lie in the window's
/// [0, extent), as the picture's part and the window's part.
struct TSpan {
    double sourceFirst, sourceLast, targetFirst, targetLast;
};

// A world point at pixel p of the shown picture lies at wanted origin + (p - shown origin) · ratio.
std::optional<TSpan> PlaceAxis(int32_t shownOrigin, double shownScale, int32_t wantedOrigin,
                               double wantedScale, double size, double extent) {
    const double ratio = wantedScale / shownScale;
    const double shift = wantedOrigin - shownOrigin * ratio;
    if (!std::isfinite(ratio) || ratio <= 0 || !std::isfinite(shift)) return std::nullopt;
    const double first = std::max(shift, 0.0);
    const double last = std::min(shift + size * ratio, extent);
    // With a ratio beyond a double's precision the picture's part that would fill the window has no
    // width at all.
    const TSpan span{(first - shift) / ratio, (last - shift) / ratio, first, last};
    if (!(first < last) || !(span.sourceFirst < span.sourceLast)) return std::nullopt;
    return span;
}

} // namespace

std::optional<TPreviewPlacement> PlacePreview(const TRendererSettings& shown, QSizeF picture, int density,
                                              const TRendererSettings& wanted, QSizeF window) {
    const std::optional<TSpan> x = PlaceAxis(shown.originX, shown.scaleX, wanted.originX, wanted.scaleX,
                                             picture.width(), window.width());
    const std::optional<TSpan> y = PlaceAxis(shown.originY, shown.scaleY, wanted.originY, wanted.scaleY,
                                             picture.height(), window.height());
    if (!x || !y) return std::nullopt;
    const QRectF source(QPointF(x->sourceFirst, y->sourceFirst), QPointF(x->sourceLast, y->sourceLast));
    return TPreviewPlacement{
        QRectF(source.topLeft() * density, source.size() * density),
        QRectF(QPointF(x->targetFirst, y->targetFirst), QPointF(x->targetLast, y->targetLast))};
}
