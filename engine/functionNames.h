#pragma once

#include "mathObjects.h"

/// The names of the built-in functions in formulas, indexed by TFunctionOperator.
inline constexpr const char* kFunctionNames[kFunctionCount] = {"sin", "cos",  "tan", "exp",  "ln",   "sqrt",
                                                               "abs", "sign", "int", "asin", "acos", "atan"};
