#pragma once

// Whether a curve jumps, or has a pole, between two neighbouring columns, so that joining them
// would draw a line that is not part of the curve.

#include "signChange.h"

/// How a world value becomes a pixel row, held one row beyond the clip rows: what lies further out
/// is not drawn and cannot make a line longer on the screen.
struct TRowMapping {
    double scaleY = 0.0;
    double originY = 0.0;
    double top = 0.0;
    double bottom = 0.0;

    double Row(double y) const;
};

/// Whether f jumps or has a pole between x0 and x1, where it has the values y0 and y1. Bisection
/// follows the half in which the drawn rows change more: on a continuous curve that change shrinks
/// with the interval and falls below a pixel, across a jump it stays, down to neighbouring doubles.
/// A point between them where f has no value counts as a jump. Ends less than a pixel apart are no
/// jump, so curves that change slowly cost no evaluations.
bool JumpsBetween(const TRealFunction& f, const TRowMapping& rows, double x0, double y0, double x1,
                  double y1);

#include <cstdint>

#include "curveTerm.h"
#include "virtualRenderer.h"

/// The jump test for the columns of one curve as TraceCurve draws it.
class TCurveJumps {
  public:
    /// Each evaluation looks at stop first, when it is set.
    TCurveJumps(TKorvex& engine, TCurveTerm term, tvariable* variable, const TRendererSettings& view,
                const TStopSignal* stop);

    /// Whether the curve must not be joined from column0, the last column that got through, to
    /// column1: columns between them failed, or the curve jumps between them. The variable is left
    /// at x1.
    bool Between(int64_t column0, double x0, double y0, int64_t column1, double x1, double y1) const;

  private:
    TKorvex& engine_;
    tvariable* variable_;
    TRealFunction curve_;
    TRowMapping rows_;
};
