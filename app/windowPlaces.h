#pragma once

#include <QRect>

/// The outer rectangles of the three windows that are shown from the start.
struct TWindowPlaces {
    QRect formula;
    QRect plot;
    QRect parameters;
};

/// Where the windows go at the first start: where the screen has room, places at which no window
/// covers another, near the designed ones; otherwise the designed places. The formula window
/// stays where it was designed.
TWindowPlaces FirstPlaces(const TWindowPlaces& designed, const QRect& screen);
