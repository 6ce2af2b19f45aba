#pragma once

#include <string>

/// Reads a start, end or step text of the parameter window: the engine's ReadNumber, which takes
/// one number from the start of the text and ignores what follows, except that an exponent (E or
/// e, an optional sign, digits) right after the number belongs to it. The window writes large and
/// small numbers as 1E308 or 1.5E-7, and must read back what it writes.
/// Raises ReadNumber's errors, and the floating-point conversion error for a value beyond the
/// range of a double.
double ReadSweepNumber(const std::string& text);
