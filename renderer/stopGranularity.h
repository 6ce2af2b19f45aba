#pragma once

// How many columns of a term are evaluated between two looks at a picture's stop signal: a whole
// slice of the column evaluator for the terms people type, fewer for a term so large that a slice of
// it takes milliseconds, so that a stop lands soon whatever the term.

#include <cstddef>

#include "mathObjects.h"

/// Between 1 and TColumnEvaluator::kSliceWidth.
std::size_t ColumnsPerStopCheck(const TTerm* term);
