#pragma once

// What a legend says about a formula's family: the first and last value each swept parameter takes,
// the colours of the first and the last curve, how many curves the picture draws and how many
// combinations the ranges hold. It reads the parameters' ranges only, never their values, so it may
// be asked while a picture sweeps the records.

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "mathObjects.h"

/// The values one swept parameter walks through, from its start by its step while it stays in range.
struct TParameterWalk {
    double count = 0; ///< values walked; infinite where the step no longer moves the value
    double first = 0;
    double last = 0; ///< the last value within the range; first when count is not finite
};

/// The walk of one parameter with the arithmetic of the picture's sweep: repeated additions, up to
/// about a million values, and the count worked out from the range beyond that.
TParameterWalk WalkOfParameter(const tvariable& parameter);

struct TSweptParameter {
    std::string name;
    TParameterWalk walk;
};

struct TFamilySummary {
    std::vector<TSweptParameter> swept; ///< empty for a single curve
    double combinations = 1;            ///< every combination of the swept values; may be infinite
    int drawn = 1;                      ///< the curves the picture draws, at most the curve limit plus one
    int32_t firstColor = 0;             ///< the colour of the first curve
    int32_t lastColor = 0;              ///< the colour of the curve with every parameter at its last value
    /// The parameters on a slider, at their values.
    std::vector<std::pair<std::string, double>> sliders;
};

/// The family of a formula record drawn in color; a term that is no formula record is one curve.
TFamilySummary SummarizeFamily(const TTerm* formula, int32_t color);

/// The colour of the family's curve where the swept parameters have values (in sweep's order): each
/// parameter blends its colour pair by how far its value lies from the end of its range.
int32_t BlendedSweepColor(const TVariableArray& sweep, std::span<const double> values);
