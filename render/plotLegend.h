#pragma once

// The plot's legend: a box in a corner of the plot that lists each checked formula with its colour,
// and for a family the colours of its first and last curve as a gradient, the first and last value
// of each swept parameter and how many curves are drawn ("5001 von 194481 Kurven" where the curve
// limit cut the family). The window, its saved pictures and printed pages draw it alike through the
// canvas, at the size of the canvas's font.

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"
#include "formulaEntry.h"

/// What the legend says about one formula.
struct TLegendRow {
    std::string formula; ///< "f(x) = sin(a*x)"
    int32_t firstColor = 0;
    int32_t lastColor = 0;  ///< the same as firstColor for a single curve
    std::string parameters; ///< "a: -10 … 10, b: 0 … 2, c = 1.5" (c on a slider); empty for a single curve
    std::string curves;     ///< "21 Kurven", "5001 von 194481 Kurven"; empty for a single curve
};

/// The rows for the checked entries, in the list's order.
std::vector<TLegendRow> LegendRows(const TKorvex& engine, const std::vector<TFormulaEntry>& entries);

/// The legend as text, a line each, as a screen reader reads it.
std::string LegendText(const std::vector<TLegendRow>& rows);

enum class TLegendCorner { TopRight, TopLeft };

/// Where the legend stands in area, with the canvas's font; empty without rows.
TRect LegendBox(TCanvas& canvas, const TRect& area, const std::vector<TLegendRow>& rows,
                TLegendCorner corner);

/// Draws the legend in its box, with the canvas's font; the canvas's colours and brush are as they were
/// afterwards.
void DrawLegend(TCanvas& canvas, const TRect& area, const std::vector<TLegendRow>& rows,
                TLegendCorner corner);
