#pragma once

// Text to number conversions with the program's German error messages. They never depend on the
// machine's locale: the decimal separator is always '.'.

#include <cstdint>
#include <string>

/// Leading and trailing blanks, an optional sign, digits with an optional '.' and fraction, and an
/// optional exponent (E or e, optional sign, digits). Anything else, and a value beyond the range of
/// a double, raises "'%s' ist kein gültiger Gleitkommawert".
double StrToFloat(const std::string& text);

/// Leading blanks, an optional sign, then decimal digits or hexadecimal digits after "$" or "0x".
/// Anything else, and a value outside the signed 32-bit range, raises
/// "'%s' ist kein gültiger Integerwert".
int32_t StrToInt(const std::string& text);
