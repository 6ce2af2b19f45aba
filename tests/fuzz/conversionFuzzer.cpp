// Reading a number or a colour from a text never fails other than with the conversion error that
// names the text, agrees with the standard library on plain decimal integers, and reads back every
// number and colour text that the program writes.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "colorText.h"
#include "conversions.h"
#include "mathObjects.h"

namespace {

void ExpectConversionError(const EKorvexError& error, const std::string& text, const char* what) {
    // what() is a C string: a text with a NUL byte shows up to there, in the message as here.
    const std::string expected = "'" + text + "' ist kein gültiger " + what;
    if (std::strcmp(error.what(), expected.c_str()) != 0) __builtin_trap();
}

void CheckFloat(const std::string& text) {
    double value = 0;
    try {
        value = StrToFloat(text);
    } catch (const EKorvexError& error) {
        ExpectConversionError(error, text, "Gleitkommawert");
        return;
    }
    if (!std::isfinite(value)) __builtin_trap();
    const std::string written = FormatNumber(value);
    if (FormatNumber(StrToFloat(written)) != written) __builtin_trap();
}

/// The value of a text of leading blanks, an optional sign and up to 18 decimal digits, read by
/// the standard library; false for any other text.
bool PlainDecimal(const std::string& text, int64_t& value) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return false;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    const std::size_t digits = text.size() - i;
    if (digits == 0 || digits > 18 || text.find_first_not_of("0123456789", i) != std::string::npos)
        return false;
    std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (negative) value = -value;
    return true;
}

void CheckInteger(const std::string& text) {
    int64_t expected = 0;
    const bool plain = PlainDecimal(text, expected);
    const bool fits = expected >= INT32_MIN && expected <= INT32_MAX;
    int32_t value = 0;
    try {
        value = StrToInt(text);
    } catch (const EKorvexError& error) {
        ExpectConversionError(error, text, "Integerwert");
        if (plain && fits) __builtin_trap();
        return;
    }
    if (plain && (!fits || value != expected)) __builtin_trap();
    if (StrToInt(std::to_string(value)) != value) __builtin_trap();
}

void CheckColor(const std::string& text) {
    int32_t color = 0;
    try {
        color = StringToColor(text);
    } catch (const EKorvexError& error) {
        ExpectConversionError(error, text, "Integerwert");
        return;
    }
    // A text that is not a colour's name is read as an integer.
    const std::string written = ColorToString(color);
    const bool isName = written[0] != '$' && written.size() == text.size() &&
                        std::equal(written.begin(), written.end(), text.begin(),
                                   [](char a, char b) { return (a | 0x20) == (b | 0x20); });
    if (!isName && StrToInt(text) != color) __builtin_trap();
    // The program writes plain colours only; every one reads back.
    if (color >= 0 && StringToColor(written) != color) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckFloat(text);
    CheckInteger(text);
    CheckColor(text);
    return 0;
}
