#pragma once

// Where a picture of one view of the plot stands in another view of it: a pan shifts the picture by
// whole pixels, a zoom scales it about the point that stays where it was. The plot window shows its
// last complete picture placed so while the picture of the new view is being drawn.

#include <QRectF>
#include <QSizeF>
#include <optional>

#include "virtualRenderer.h"

/// The part of the picture that lies in the window and where it lies there.
struct TPreviewPlacement {
    QRectF source; ///< in the picture's device pixels
    QRectF target; ///< in the window's logical pixels
};

/// Both show the world at the same place and scale.
bool SameView(const TRendererSettings& a, const TRendererSettings& b);

/// The placement in a window of size window, with the view wanted, of a picture of size picture
/// (logical pixels) drawn for the view shown at density device pixels per logical pixel; nothing
/// where none of the picture lies in the window or the scales' ratios are not positive and finite,
/// or so large that the part of the picture to be shown has no width in doubles.
std::optional<TPreviewPlacement> PlacePreview(const TRendererSettings& shown, QSizeF picture, int density,
                                              const TRendererSettings& wanted, QSizeF window);
