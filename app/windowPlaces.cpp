#include "windowPlaces.h"

#include <algorithm>
#include <array>

namespace {

/// Room between two windows, also for window borders a little wider than designed.
constexpr int kGap = 16;

bool Apart(const QRect& one, const QRect& other) {
    return !one.adjusted(-kGap, -kGap, kGap, kGap).intersects(other);
}

bool Fits(const TWindowPlaces& places, const QRect& screen) {
    return screen.contains(places.formula) && screen.contains(places.plot) &&
           screen.contains(places.parameters) && Apart(places.formula, places.plot) &&
           Apart(places.formula, places.parameters) && Apart(places.plot, places.parameters);
}

} // namespace

TWindowPlaces FirstPlaces(const TWindowPlaces& designed, const QRect& screen) {
    const QRect& formula = designed.formula;
    // The parameter window keeps its place below the formula window's left edge, a little lower
    // where the formula window reaches down to it.
    QRect parameters = designed.parameters;
    parameters.moveTop(std::max(parameters.top(), formula.bottom() + 1 + kGap));
    // The plot beside the formula window, or below it beside the parameter window.
    QRect beside = designed.plot;
    beside.moveTopLeft({formula.right() + 1 + kGap, formula.top()});
    QRect below = designed.plot;
    below.moveTopLeft(
        {std::max(designed.plot.left(), parameters.right() + 1 + kGap), formula.bottom() + 1 + kGap});
    for (const QRect& plot : std::array{beside, below}) {
        const TWindowPlaces places{formula, plot, parameters};
        if (Fits(places, screen)) return places;
    }
    return designed;
}
