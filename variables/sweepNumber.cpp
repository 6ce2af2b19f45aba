#include "sweepNumber.h"

#include <cmath>

#include "asciiText.h"
#include "conversions.h"
#include "mathObjects.h"

double ReadSweepNumber(const std::string& text) {
    TNumberSpan digits;
    const double value = ReadNumber(text, digits);

    // An exponent right after the number belongs to it: E or e, an optional sign, digits.
    std::size_t position = digits.end;
    if (position >= text.size() || (text[position] != 'E' && text[position] != 'e')) return value;
    ++position;
    if (position < text.size() && (text[position] == '-' || text[position] == '+')) ++position;
    const std::size_t exponentDigits = position;
    while (position < text.size() && IsDigit(text[position]))
        ++position;
    if (position == exponentDigits) return value; // "1e" or "1e+": no exponent, the rest is ignored
    const std::string sign = std::signbit(value) ? "-" : "";
    return StrToFloat(sign + text.substr(digits.begin, position - digits.begin));
}
