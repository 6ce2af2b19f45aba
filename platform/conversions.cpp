/*
 * Parses number texts by hand, so that only the spellings the header describes are accepted.
 * StrToFloat checks the form itself, then lets std::from_chars convert the unsigned part.
 * MagnitudeOf decides whether an out-of-range result is an underflow to 0 or an error. StrToInt
 * adds up digits in 64 bits and checks the 32-bit range itself.
 */
#include "conversions.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "asciiText.h"
#include "korvexError.h"

namespace {

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // Callers have checked the digit already, so any other character here is an upper-case
    // hexadecimal letter.
    return c - 'A' + 10;
}

/// The decimal exponent of the first significant digit of a number text already checked for its
/// form, so that a value from_chars reports out of range can be told apart: tiny values become 0,
/// huge ones are errors.
long long MagnitudeOf(const std::string& number) {
    // Traced: "0.05" gives -2 and "12.3" gives 2; only the sign of the result is used, so the
    // count is enough.
    long long position = 0; // digits before the point, minus leading zeros
    bool seenSignificant = false;
    bool afterPoint = false;
    std::size_t i = 0;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        const char c = number[i];
        if (c == '.') {
            afterPoint = true;
        } else if (IsDigit(c)) {
            if (!seenSignificant && c == '0') {
                if (afterPoint) --position;
            } else {
                if (!seenSignificant && afterPoint) --position;
                seenSignificant = true;
                if (!afterPoint) ++position;
            }
        }
    }
    long long exponent = 0;
    if (i < number.size()) {
        ++i;
        bool negative = false;
        if (number[i] == '+' || number[i] == '-') negative = number[i++] == '-';
        // The cap keeps a very long exponent from overflowing; past a million the sign alone
        // settles the outcome.
        for (; i < number.size() && exponent < 1'000'000; ++i)
            exponent = exponent * 10 + (number[i] - '0');
        if (negative) exponent = -exponent;
    }
    return position + exponent;
}

} // namespace

double StrToFloat(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    // Only the space character is trimmed; a tab is left in place and fails the form check.
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;

    // Check the form ourselves: from_chars would also take "inf", "nan" and other spellings.
    std::size_t i = begin;
    bool negative = false;
    // The sign is taken here and applied at the end, because from_chars rejects a leading '+'.
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t numberBegin = i;
    std::size_t digits = 0;
    for (; i < end && IsDigit(text[i]); ++i)
        ++digits;
    if (i < end && text[i] == '.')
        for (++i; i < end && IsDigit(text[i]); ++i)
            ++digits;
    // "." and "-." have no digits and fail; ".5" and "5." pass.
    if (digits == 0) RaiseInvalidFloat(text);
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        for (; i < end && IsDigit(text[i]); ++i)
            ++exponentDigits;
        // "1e" and "1e+" fail: an exponent needs at least one digit.
        if (exponentDigits == 0) RaiseInvalidFloat(text);
    }
    if (i != end) RaiseInvalidFloat(text);

    double value = 0.0;
    const char* first = text.data() + numberBegin;
    const auto [rest, error] = std::from_chars(first, text.data() + end, value, std::chars_format::general);
    // from_chars reports both overflow and underflow this way. "1e400" gives 1 + 400 = 401 and
    // raises; "0.05e-400" gives -402 and becomes 0.
    if (error == std::errc::result_out_of_range) {
        if (MagnitudeOf(std::string(first, text.data() + end)) > 0) RaiseInvalidFloat(text);
        value = 0.0;
    } else if (error != std::errc() || rest != text.data() + end) {
        RaiseInvalidFloat(text);
    }
    // "-0" and "-1e-400" therefore return -0.0.
    return negative ? -value : value;
}

int32_t StrToInt(const std::string& text) {
    std::size_t i = 0;
    // Only leading blanks are skipped; a trailing blank fails as an invalid digit.
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    int base = 10;
    // The prefix follows the sign, so "-$FF" is -255; "0" alone stays decimal because the "0x"
    // test needs two characters.
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Nothing left after sign or prefix, as in "", "-" or "$", is an error.
    if (i == text.size()) RaiseInvalidInteger(text);

    // Accumulate the magnitude in 64 bits and stop once it cannot fit any more.
    constexpr long long kLimit = 2147483648LL; // the magnitude of the most negative value
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        const bool valid = base == 16 ? IsHexDigit(c) : IsDigit(c);
        if (!valid) RaiseInvalidInteger(text);
        // HexValue also serves decimal digits, which it maps to 0 to 9.
        magnitude = magnitude * base + HexValue(c);
        // Checking after each digit keeps the magnitude at most 2147483648 * 16 + 15 before the
        // test, far inside 64 bits.
        if (magnitude > kLimit) RaiseInvalidInteger(text);
    }
    // 2147483648 fits only when negated: "-2147483648" gives the smallest int32_t, and
    // "2147483648" raises.
    if (!negative && magnitude == kLimit) RaiseInvalidInteger(text);
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}
