#include "sweepNumber.h"

#include "asciiText.h"
#include "conversions.h"
#include "mathObjects.h"

namespace {

void SkipSpaces(const std::string& text, std::size_t& position) {
    while (position < text.size() && text[position] == ' ')
        ++position;
}

void SkipDigits(const std::string& text, std::size_t& position) {
    while (position < text.size() && IsDigit(text[position]))
        ++position;
}

} // namespace

double ReadSweepNumber(const std::string& text) {
    const double value = ReadNumber(text);

    // Find the end of the number that ReadNumber took: spaces, a sign, spaces, digits, '.' and digits.
    std::size_t position = 0;
    SkipSpaces(text, position);
    const bool negative = position < text.size() && text[position] == '-';
    if (position < text.size() && (text[position] == '-' || text[position] == '+')) ++position;
    SkipSpaces(text, position);
    const std::size_t numberBegin = position;
    SkipDigits(text, position);
    if (position < text.size() && text[position] == '.') SkipDigits(text, ++position);

    if (position >= text.size() || (text[position] != 'E' && text[position] != 'e')) return value;
    ++position;
    if (position < text.size() && (text[position] == '-' || text[position] == '+')) ++position;
    const std::size_t exponentDigits = position;
    SkipDigits(text, position);
    if (position == exponentDigits) return value; // "1e" or "1e+": no exponent, the rest is ignored
    return StrToFloat((negative ? "-" : "") + text.substr(numberBegin, position - numberBegin));
}
