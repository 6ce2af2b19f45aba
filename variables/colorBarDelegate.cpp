/*
 * Paints the colour cell of a parameter row column by column of pixels. The two colour texts that
 * TParameterList keeps under kFromColorRole and kToColorRole are blended linearly across the cell.
 */
#include "colorBarDelegate.h"

#include <QPainter>

#include "colors.h"
#include "errorDisplay.h"
#include "parameterList.h"

namespace {

/// Each channel in proportion to the distance from both ends, each share truncated on its own.
int32_t Blend(int32_t from, int32_t to, int32_t x, int32_t left, int32_t right) {
    const int32_t span = right - left;
    const auto channel = [&](int32_t (*of)(int32_t)) {
        // A channel rising from 0 to 255 over a span of 100 gives 50·255/100 = 127 at x = left +
        // 50. The fading half truncates to 127 too.
        return (x - left) * of(to) / span + (right - x) * of(from) / span;
    };
    return RGBColor(channel(RedOf), channel(GreenOf), channel(BlueOf));
}

} // namespace

void TColorBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QString fromText = index.data(TParameterList::kFromColorRole).toString();
    // An empty from-text, as in a row whose colours are off, draws nothing, not even the default
    // cell.
    if (fromText.isEmpty()) return;
    RunHandler([&] {
        const int32_t from = StringToColor(fromText.toStdString());
        const int32_t to = StringToColor(index.data(TParameterList::kToColorRole).toString().toStdString());
        const int32_t left = option.rect.left();
        const int32_t right = left + option.rect.width();
        // Equal colours also draw nothing. The width test also keeps span, the divisor in Blend,
        // from being 0.
        if (from == to || right <= left) return;
        for (int32_t x = left; x <= right; ++x)
            painter->fillRect(x, option.rect.top(), 1, option.rect.height(),
                              ColorToQColor(Blend(from, to, x, left, right)));
    });
}
