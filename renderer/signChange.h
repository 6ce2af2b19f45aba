#pragma once

// Zeros of a function of one variable where its sign changes between two points, narrowed down to
// neighbouring doubles.

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

/// A function of one variable that may have no value at a point: then it returns false.
using TRealFunction = std::function<bool(double x, double& y)>;

/// Whether a and b lie on different sides of 0, or one of them is 0.
inline bool ChangesSign(double a, double b) {
    return a == 0.0 || b == 0.0 || (a < 0.0) != (b < 0.0);
}

/// Narrows the sign change of f between lo and hi, where f has the values flo and fhi, down to two
/// neighbouring doubles by bisection and returns the one where |f| is smaller, or a point where f is
/// 0. Nothing when flo and fhi do not change sign or f has no value at a point on the way.
std::optional<double> RefineSignChange(const TRealFunction& f, double lo, double flo, double hi, double fhi);

/// The value of a function at the world x of a pixel column.
struct TSample {
    int32_t column = 0;
    double x = 0.0;
    double value = 0.0;
};

/// The sign changes between successive samples, each given by the samples on either side. Samples of
/// value 0 between two of opposite signs belong to the change; a 0 between two of the same sign is
/// none, as where a curve touches the axis.
std::vector<std::pair<TSample, TSample>> SignChanges(const std::vector<TSample>& samples);
