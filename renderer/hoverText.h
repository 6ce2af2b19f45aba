#pragma once

// The text that names what lies under the mouse, with numbers in the number text.

#include <cstddef>
#include <string>
#include <vector>

#include "hoverQuery.h"

/// The most characters a line of the text has; a longer formula is cut, ending in "…".
inline constexpr std::size_t kLongestHoverLine = 100;

/// For an extremum "Maximum (x | y)" or "Minimum (x | y)", for a zero "Nullstelle (x | 0)" (and
/// "Wendepunkt (x | y)" on the next line where it is an inflection point too), for an
/// inflection point "Wendepunkt (x | y)", each followed by the curve's lines; for a crossing
/// "Schnittpunkt (x | y)" followed by the lines of both curves (the formula once where both are
/// members of one family); for a curve its lines and "x = …, y = …, f'(x) = …". The curve's
/// lines are its formula text and the member's parameter values ("a = 3, b = -1"), each value as
/// the sweep means it: its start plus whole steps, with the digits of the start and the step. A
/// parameter line that would pass kLongestHoverLine ends in "… und 3 weitere". Empty when the
/// answer found nothing.
std::string HoverText(const TKorvex& engine, const std::vector<TPlottedTerm>& plotted,
                      const THoverAnswer& answer);
