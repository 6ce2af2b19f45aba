#pragma once

// The text that names what lies under the mouse, with numbers in the number text.

#include <string>
#include <vector>

#include "hoverQuery.h"

/// For an extremum "Maximum (x | y)" or "Minimum (x | y)", for a zero "Nullstelle (x | 0)", each
/// followed by the curve's lines; for a curve its lines and "x = …, y = …, f'(x) = …". The curve's
/// lines are its formula text and the member's parameter values ("a = 3, b = -1"). Empty when the
/// answer found nothing.
std::string HoverText(const TKorvex& engine, const std::vector<TPlottedTerm>& plotted,
                      const THoverAnswer& answer);
