#pragma once

// The drawing half of curve tracing: given the outcome of each column's evaluation, in column order,
// it emits the lines, edge crossings and extremum marks of the curve. Tracing a single curve and
// drawing the sampled curves of a family both go through it, so that both give the same calls.

#include <cstdint>
#include <optional>

#include "jumpTest.h"
#include "mathObjects.h"
#include "virtualRenderer.h"

/// The world x of pixel column px, or false when it cannot be computed (the column is then skipped
/// before anything else happens in it).
bool ColumnWorldX(const TVirtualRenderer& renderer, int32_t px, double& x);

class TCurveTracer {
  public:
    /// term is the curve's term, evaluated between columns where jumps are left out.
    TCurveTracer(TVirtualRenderer& renderer, const TTerm* term, tvariable* variable);

    /// One column whose world x could be computed: the argument variable is set to x, as the column
    /// is drawn, and y is the value of the term there when `evaluated` is true.
    void Column(int32_t px, double x, bool evaluated, double y);

  private:
    // The last three samples of a curve (unrounded pixel rows, oldest first), each missing until a
    // sample has been shifted into it.
    struct TSampleHistory {
        double a = 0.0, b = 0.0, c = 0.0;
        bool hasA = false, hasB = false, hasC = false;

        void Shift() {
            a = b;
            hasA = hasB;
            b = c;
            hasB = hasC;
        }
        void Set(double sample) {
            c = sample;
            hasC = true;
        }
        // A change of direction, where a flat stretch followed by a rise or preceded by a fall counts.
        bool TurnsAtB() const { return hasA && hasB && hasC && (a < b) != (b < c); }
    };

    TVirtualRenderer& renderer_;
    tvariable* variable_;
    TSampleHistory history_;
    bool inside_ = false; ///< the last drawn point lay within the clip rows
    bool hasPrevious_ = false;
    int32_t previous_ = 0;             ///< pixel row of the last column that got through
    std::optional<TCurveJumps> jumps_; ///< only while jumps are left out
    int32_t previousColumn_ = 0;       ///< the last column that got through, its x and y,
    double previousX_ = 0.0;           ///< and whether the curve jumped before it
    double previousY_ = 0.0;
    bool jumpedBefore_ = false;
};
