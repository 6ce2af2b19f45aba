#pragma once

// What the picture shows at a pixel: the nearest extremum mark, zero, crossing of two curves, inflection
// point or curve within a few pixels, with its coordinates refined to full double precision. Only the columns around the pixel are
// evaluated, once for each member of each family; nothing is drawn.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "curveTerm.h"
#include "virtualRenderer.h"

/// A formula record as the picture draws it, with the derivative of its body with respect to the
/// record's argument variable, which gives slopes and refines extrema (may be absent).
struct TPlottedTerm {
    const TTerm* formula = nullptr;
    TCurveTerm slope;
    bool isDerivative = false;      ///< the record is the derivative of a listed formula
    const TTerm* standIn = nullptr; ///< drawn where the record's body has no value, as DrawFormula's
    TCurveTerm curvature{};         ///< the derivative of slope, which places inflection points (may be absent)
};

enum class THoverKind { Nothing, Maximum, Minimum, Zero, Intersection, Inflection, Curve };

struct THoverAnswer {
    THoverKind kind = THoverKind::Nothing;
    std::size_t plotted = 0; ///< the plotted term the answer belongs to
    int member = 0;          ///< the member of its family, numbered in drawing order from 0
    /// Name and value of each parameter of the member, in the formula's order; the argument
    /// variable is not among them.
    std::vector<std::pair<std::string, double>> parameters;
    /// For an intersection, the other curve: its plotted term, member and parameters, as above.
    std::size_t otherPlotted = 0;
    int otherMember = 0;
    std::vector<std::pair<std::string, double>> otherParameters;
    double x = 0.0;
    double y = 0.0;
    std::optional<double> slope; ///< f'(x), where the derivative has a value there
    /// For a zero that is an inflection point too (x^3 at 0, sin x at pi): the inflection point.
    std::optional<std::pair<double, double>> inflection;
    double distance = 0.0;       ///< pixels from the asked pixel to what was found
};

/// How far from the mouse something on the plot is found, in pixels.
inline constexpr double kHoverReach = 4.0;
/// How much nearer a crossing or inflection point must be than an extremum or zero to be named first.
inline constexpr double kSamePlace = 0.5;

/// What lies within kHoverReach pixels of (mouseX, mouseY) in the picture that view draws from
/// plotted, in that order: the nearest extremum mark, zero, crossing of two curves (where their
/// difference changes sign) or inflection point (where the curvature term changes sign), and only where
/// there is none, the nearest curve; of two as near, the one drawn later, which lies on top. A crossing
/// or an inflection point within kSamePlace pixels of an extremum or zero gives way to it, which names
/// the same place on the screen; a zero names such an inflection point of its own curve beside it. A mark at a pole, where the curve jumps, names no extremum, and a sign
/// change at a pole is no crossing and no inflection. The variables keep their values. Throws TDrawingStopped soon
/// after a stop is requested on view's stop signal.
THoverAnswer HoverAt(const TVirtualRenderer& view, const std::vector<TPlottedTerm>& plotted, int32_t mouseX,
                     int32_t mouseY);
