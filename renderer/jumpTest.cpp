/*
 * Decides whether two neighbouring columns of a curve may be joined by a line. JumpsBetween
 * bisects the interval between them, following the half whose ends lie more rows apart, with
 * TRowMapping::Row turning values into clamped rows. TCurveJumps wraps a term and its variable
 * into a function that sets the variable before each evaluation, and Between runs the bisection
 * only for adjacent columns.
 */
#include "jumpTest.h"

#include <algorithm>
#include <cmath>

namespace {

// A jump is a change of at least one pixel that survives this many halvings of the interval; a
// continuous curve loses it after about log2 of the clip height of them.
constexpr int kHalvings = 200;

} // namespace

// Clamping keeps an infinite value one row past the clip, so a pole reads as a change of a few
// hundred rows rather than inf minus inf; NaN is passed on as NaN.
double TRowMapping::Row(double y) const {
    const double row = y * scaleY + originY;
    if (std::isnan(row)) return row;
    return std::clamp(row, top - 1.0, bottom + 1.0);
}

bool JumpsBetween(const TRealFunction& f, const TRowMapping& rows, double x0, double y0, double x1,
                  double y1) {
    double rowAt0 = rows.Row(y0);
    double rowAt1 = rows.Row(y1);
    // Written as a negated test so that ends with a NaN row also return false.
    if (!(std::fabs(rowAt1 - rowAt0) >= 1.0)) return false;
    for (int halving = 0; halving < kHalvings; ++halving) {
        const double middle = x0 + (x1 - x0) / 2;
        // The interval has shrunk to neighbouring doubles and the ends still lie a pixel or more
        // apart.
        if (middle == x0 || middle == x1) return true;
        double value = 0.0;
        if (!f(middle, value)) return true;
        const double rowAtMiddle = rows.Row(value);
        if (std::isnan(rowAtMiddle)) return true;
        // Rows 10, 10.2 and 50 at x0, middle and x1 give 0.2 against 39.8, so the right half is
        // followed.
        if (std::fabs(rowAtMiddle - rowAt0) >= std::fabs(rowAt1 - rowAtMiddle)) {
            x1 = middle;
            rowAt1 = rowAtMiddle;
        } else {
            x0 = middle;
            rowAt0 = rowAtMiddle;
        }
        if (std::fabs(rowAt1 - rowAt0) < 1.0) return false;
    }
    return true;
}

// Each call of curve_ sets the variable on engine, so bisection changes engine state.
TCurveJumps::TCurveJumps(TKorvex& engine, TCurveTerm term, tvariable* variable, const TRendererSettings& view,
                         const TStopSignal* stop)
    : engine_(engine), variable_(variable), curve_([&engine, term, variable, stop](double x, double& y) {
          if (stop) stop->Check();
          engine.SetVariableValue(variable, x);
          return term.TryEvaluate(engine, y);
      }),
      rows_{view.scaleY, static_cast<double>(view.originY), static_cast<double>(view.clipRect.top),
            static_cast<double>(view.clipRect.bottom)} {}

bool TCurveJumps::Between(int64_t column0, double x0, double y0, int64_t column1, double x1,
                          double y1) const {
    // Columns between them failed to evaluate, so the curve is not joined across them.
    if (column1 - column0 != 1) return true;
    const bool jumps = JumpsBetween(curve_, rows_, x0, y0, x1, y1);
    // Bisection leaves the variable at its last middle; it is set back to x1.
    engine_.SetVariableValue(variable_, x1);
    return jumps;
}
