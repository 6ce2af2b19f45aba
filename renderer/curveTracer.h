#pragma once

// The drawing half of curve tracing: given the outcome of each column's evaluation, in column order,
// it emits the lines, edge crossings and extremum marks of the curve. Tracing a single curve and
// drawing the sampled curves of a family both go through it, so that both give the same calls.

#include <cstdint>
#include <optional>
#include <span>

#include "curveTerm.h"
#include "jumpTest.h"
#include "mathObjects.h"
#include "virtualRenderer.h"

/// The world x of pixel column px, or false when it cannot be computed (the column is then skipped
/// before anything else happens in it).
bool ColumnWorldX(const TVirtualRenderer& renderer, int32_t px, double& x);

class TCurveTracer {
  public:
    /// term is the curve's term, evaluated between columns where jumps are left out.
    TCurveTracer(TVirtualRenderer& renderer, TCurveTerm term, tvariable* variable);

    /// The next columns of the curve in column order, each one whose world x could be computed: its
    /// pixel column, its world x, and the value y of the term there when `evaluated` is not 0. The
    /// argument variable is left at the last x, also when an exception from a callback ends the curve.
    void Columns(std::span<const int32_t> pixels, std::span<const double> xs,
                 std::span<const uint8_t> evaluated, std::span<const double> ys);

  private:
    // The last three samples of a curve (unrounded pixel rows, oldest first); `filled` counts how
    // many of c, b and a hold a sample: c from the first sample on, b and a one and two columns later.
    struct TSampleHistory {
        double a = 0.0, b = 0.0, c = 0.0;
        int filled = 0;

        void Shift() {
            a = b;
            b = c;
            if (filled == 1 || filled == 2) ++filled;
        }
        void Set(double sample) {
            c = sample;
            if (filled == 0) filled = 1;
        }
        // A change of direction, where a flat stretch followed by a rise or preceded by a fall counts.
        bool TurnsAtB() const { return filled == 3 && (a < b) != (b < c); }
    };

    // What the curve carries from one column to the next.
    struct TTraceState {
        TSampleHistory history;
        bool inside = false; ///< the last drawn point lay within the clip rows
        bool hasPrevious = false;
        int32_t previous = 0;       ///< pixel row of the last column that got through
        int32_t previousColumn = 0; ///< the last column that got through, its x and y,
        double previousX = 0.0;     ///< and whether the curve jumped before it
        double previousY = 0.0;     ///< (the last four only while jumps are left out)
        bool jumpedBefore = false;
    };

    // The settings a run of columns reads, read once before it: the callbacks draw and leave them alone.
    struct TRowView {
        double scaleY = 0.0;
        double originY = 0.0;
        int32_t top = 0;
        int32_t bottom = 0;
        bool showExtrema = false;
    };

    // Draws through the renderer's callbacks.
    struct TCallbackPen {
        TVirtualRenderer& renderer;
        void MoveTo(int32_t x, int32_t y) const { renderer.moveTo(x, y); }
        void LineTo(int32_t x, int32_t y) const { renderer.lineTo(x, y); }
        void SetColor(int32_t color) const { renderer.setColor(color); }
    };

    template <bool kJumps, class TPen>
    void Column(TTraceState& state, const TRowView& view, TPen& pen, int32_t px, double x, bool evaluated,
                double y) const;
    template <class TPen>
    void Run(TTraceState& state, const TRowView& view, TPen& pen, std::size_t& i,
             std::span<const int32_t> pixels, std::span<const double> xs, std::span<const uint8_t> evaluated,
             std::span<const double> ys) const;

    TVirtualRenderer& renderer_;
    tvariable* variable_;
    TTraceState state_;
    std::optional<TCurveJumps> jumps_; ///< only while jumps are left out
};
