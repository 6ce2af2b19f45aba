#pragma once

// Colour values as the program keeps them, and their texts. Colours are 24 bits in a signed 32-bit
// integer, red in the lowest byte, then green, then blue, and 0 in the top byte. So clBlue is
// 0xFF0000 and clRed 0x0000FF. Nothing here needs Qt, so that the text reader can be fuzzed alone.

#include <cstdint>
#include <string>

inline constexpr int32_t clBlack = 0x000000;
inline constexpr int32_t clMaroon = 0x000080;
inline constexpr int32_t clGreen = 0x008000;
inline constexpr int32_t clOlive = 0x008080;
inline constexpr int32_t clNavy = 0x800000;
inline constexpr int32_t clPurple = 0x800080;
inline constexpr int32_t clTeal = 0x808000;
inline constexpr int32_t clGray = 0x808080;
inline constexpr int32_t clSilver = 0xC0C0C0;
inline constexpr int32_t clRed = 0x0000FF;
inline constexpr int32_t clLime = 0x00FF00;
inline constexpr int32_t clYellow = 0x00FFFF;
inline constexpr int32_t clBlue = 0xFF0000;
inline constexpr int32_t clFuchsia = 0xFF00FF;
inline constexpr int32_t clAqua = 0xFFFF00;
inline constexpr int32_t clWhite = 0xFFFFFF;

inline constexpr int32_t RedOf(int32_t color) {
    return color & 0xFF;
}
inline constexpr int32_t GreenOf(int32_t color) {
    return (color >> 8) & 0xFF;
}
inline constexpr int32_t BlueOf(int32_t color) {
    return (color >> 16) & 0xFF;
}
inline constexpr int32_t RGBColor(int32_t red, int32_t green, int32_t blue) {
    return red | (green << 8) | (blue << 16);
}

/// One of the sixteen names "clBlack" … "clWhite", or "$" and eight upper-case hexadecimal digits.
std::string ColorToString(int32_t color);
/// A colour name in any case, or else an integer text ("$" introduces hexadecimal digits);
/// anything else raises the integer conversion error.
int32_t StringToColor(const std::string& text);
