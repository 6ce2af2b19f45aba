/*
 * Converts colour values to and from text through one table of sixteen named colours. A colour not
 * in the table is written as "$" and eight hexadecimal digits. A text that matches no name is read
 * as an integer instead.
 */
#include "colorText.h"

#include <array>
#include <cstdio>

#include "asciiText.h"
#include "conversions.h"

namespace {

struct TColorName {
    int32_t color;
    const char* name;
};

constexpr std::array<TColorName, 16> kColorNames{{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
}};

/// ASCII only, so that the machine's locale cannot change which names match.
bool SameNameIgnoringCase(const char* name, const std::string& text) {
    std::size_t i = 0;
    for (; name[i] != '\0'; ++i) {
        if (i >= text.size()) return false;
        if (LowerCaseLetter(name[i]) != LowerCaseLetter(text[i])) return false;
    }
    // The text must end where the name ends: "clRe" and "clRedX" both fail to match "clRed".
    return i == text.size();
}

} // namespace

std::string ColorToString(int32_t color) {
    for (const TColorName& entry : kColorNames)
        if (entry.color == color) return entry.name;
    char text[16];
    // The unsigned cast prints a negative value as its two's-complement bits, -1 as "$FFFFFFFF";
    // 16 bytes hold those nine characters and the terminator.
    std::snprintf(text, sizeof text, "$%08X", static_cast<uint32_t>(color));
    return text;
}

int32_t StringToColor(const std::string& text) {
    for (const TColorName& entry : kColorNames)
        if (SameNameIgnoringCase(entry.name, text)) return entry.color;
    // A text that names no colour falls through here, so its error is the integer conversion
    // message.
    return StrToInt(text);
}
