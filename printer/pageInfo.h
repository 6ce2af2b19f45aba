#pragma once

// The printer's page, measured the way the page drawer and the preview need it.

#include <cstdint>

class QPrinter;

/// The page of a printer. The printable area is the part of the paper the printer can reach; the
/// printer's drawing origin is its top-left corner.
struct TPageInfo {
    int32_t horzSizeMm = 0;       ///< width of the printable area in millimetres
    int32_t vertSizeMm = 0;       ///< height of the printable area in millimetres
    int32_t horzRes = 0;          ///< width of the printable area in device pixels
    int32_t vertRes = 0;          ///< height of the printable area in device pixels
    int32_t physicalWidth = 0;    ///< width of the paper in device pixels
    int32_t physicalHeight = 0;   ///< height of the paper in device pixels
    int32_t physicalOffsetX = 0;  ///< from the paper's left edge to the printable area, device pixels
    int32_t physicalOffsetY = 0;  ///< from the paper's top edge to the printable area, device pixels
    long double pixelsPerMmX = 0; ///< device pixels per millimetre across
    long double pixelsPerMmY = 0; ///< device pixels per millimetre down
    long double aspectRatio = 0;  ///< horzRes / vertRes
};

/// Measures the page of printer with its current paper, orientation and margins. A printer that
/// cannot print raises "Zur Zeit ist kein Standard-Drucker gewählt".
TPageInfo ReadPageInfo(const QPrinter& printer);
