/*
 * Formats a double as formula text. Zero, NaN and infinities get fixed words. Any other value is
 * written by to_chars in scientific form, then rebuilt from its digit string and decimal exponent
 * in either fixed or E notation.
 */
#include <charconv>
#include <cmath>

#include "mathObjects.h"

// The general format with 15 significant digits, written without the process locale:
// fixed notation for 1E-4 <= |value| < 1E15, otherwise "1.5E-7" style.
std::string FormatNumber(double value) {
    if (value == 0.0) return "0";
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

    // d.dddddddddddddde±x: 15 significant digits, correctly rounded.
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14).ptr;
    const std::string text(buffer, end);
    const bool negative = text[0] == '-';
    const std::size_t mantissaStart = negative ? 1 : 0;
    const std::size_t ePos = text.find('e');
    // digits is the mantissa without its point, with trailing zeros stripped: 1.50000000000000e+02
    // gives "15" and exponent10 2, so e is 3.
    std::string digits(1, text[mantissaStart]);
    digits.append(text, mantissaStart + 2, ePos - mantissaStart - 2);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int exponent10 = 0;
    const char* expText = text.c_str() + ePos + 1;
    if (*expText == '+') ++expText;
    std::from_chars(expText, text.c_str() + text.size(), exponent10);
    const int e = exponent10 + 1; // value = 0.d1d2... × 10^e

    std::string result;
    if (negative) result.push_back('-');
    if (e >= -3 && e <= 15) {
        // For example, 0.00015 has exponent10 -4 and e -3, which gives "0." + "000" + "15".
        if (e <= 0) {
            result.append("0.");
            result.append(static_cast<std::size_t>(-e), '0');
            result.append(digits);
        } else {
            const std::size_t whole = static_cast<std::size_t>(e);
            // For 150, whole is 3 and digits is "15", so one '0' is padded to give "150".
            result.append(digits, 0, whole);
            if (digits.size() < whole) result.append(whole - digits.size(), '0');
            if (digits.size() > whole) {
                result.push_back('.');
                result.append(digits, whole);
            }
        }
        return result;
    }
    // For example, 1.5e-07 gives digits "15" and e -6, which is written "1.5E-7".
    result.push_back(digits[0]);
    if (digits.size() > 1) {
        result.push_back('.');
        result.append(digits, 1);
    }
    result.push_back('E');
    if (e - 1 < 0) result.push_back('-');
    result.append(std::to_string(std::abs(e - 1)));
    return result;
}
