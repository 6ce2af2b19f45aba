#pragma once

// The locus of extrema: for a family of curves, lines through the extrema of its curves in the order
// of the parameter, one for each kind of extremum and each branch.

#include <vector>

#include "curveTerm.h"
#include "virtualRenderer.h"

/// An extremum of a curve, at a zero of its derivative.
struct TExtremum {
    double x = 0.0;
    double y = 0.0;
    bool maximum = false;
};

/// The extrema of the curve body over the columns of view, in column order: where slope, the
/// derivative of body, changes sign between columns, refined to full double precision, except where
/// the curve jumps or has a pole. The variable x is left changed. Each evaluation looks at stop
/// first, when it is set.
std::vector<TExtremum> CurveExtrema(TKorvex& engine, const TRendererSettings& view, TCurveTerm body,
                                    TCurveTerm slope, tvariable* x, const TStopSignal* stop = nullptr);

/// Draws in the extremum colour, for a formula record with swept parameters, the loci of the extrema
/// of its curves: the extrema of each kind are joined from one member to the next along the first
/// swept parameter, each only to a near extremum of the neighbouring member: the two are each other's
/// nearest, and nearer to each other than half the distance to the next extremum of their own
/// members. Where the record's body has no value, standIn's counts, as DrawFormula draws it. slope is
/// the derivative of that curve, made with the record; without it the derivative is made here, which
/// no stop can interrupt. The variables keep their values.
void DrawExtremaLocus(TVirtualRenderer& renderer, const TTerm* formula, const TTerm* standIn = nullptr,
                      const TCurveTerm* slope = nullptr);
