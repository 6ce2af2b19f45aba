/*
 * Checks how colours turn into text and back and into Qt colours. A colour keeps red in its lowest
 * byte and blue in its highest, so 0x0000FF is clRed. The sixteen named colours turn into their
 * names and back, and other values become a dollar sign with eight hex digits. Text that is
 * neither a name nor a number fails with the integer conversion's message.
 */
#include <gtest/gtest.h>

#include "colors.h"
#include "korvexError.h"

TEST(Colors, NamesBothWays) {
    const std::vector<std::pair<int32_t, std::string>> names = {
        {0x000000, "clBlack"},  {0x000080, "clMaroon"},  {0x008000, "clGreen"}, {0x008080, "clOlive"},
        {0x800000, "clNavy"},   {0x800080, "clPurple"},  {0x808000, "clTeal"},  {0x808080, "clGray"},
        {0xC0C0C0, "clSilver"}, {0x0000FF, "clRed"},     {0x00FF00, "clLime"},  {0x00FFFF, "clYellow"},
        {0xFF0000, "clBlue"},   {0xFF00FF, "clFuchsia"}, {0xFFFF00, "clAqua"},  {0xFFFFFF, "clWhite"},
    };
    for (const auto& [color, name] : names) {
        EXPECT_EQ(ColorToString(color), name);
        EXPECT_EQ(StringToColor(name), color) << name;
    }
}

TEST(Colors, OtherColorsAreHexadecimalText) {
    // RGBColor(64, 128, 64) puts red 0x40 lowest, green 0x80 next and blue 0x40 on top, which
    // gives 0x408040.
    EXPECT_EQ(ColorToString(RGBColor(64, 128, 64)), "$00408040");
    EXPECT_EQ(ColorToString(0x123456), "$00123456");
    EXPECT_EQ(StringToColor("$00408040"), RGBColor(64, 128, 64));
}

TEST(Colors, ReadingIgnoresTheCaseOfNamesAndTakesNumbers) {
    EXPECT_EQ(StringToColor("CLRED"), clRed);
    EXPECT_EQ(StringToColor("clblue"), clBlue);
    EXPECT_EQ(StringToColor("255"), 255);
    EXPECT_EQ(StringToColor("$ff"), 255);
}

TEST(Colors, UnknownTextIsAnIntegerConversionError) {
    try {
        StringToColor("clPink");
        FAIL() << "no error";
    } catch (const EKorvexError& error) {
        EXPECT_STREQ(error.what(), "'clPink' ist kein gültiger Integerwert");
    }
}

TEST(Colors, RedIsTheLowestByte) {
    EXPECT_EQ(ColorToQColor(clBlue), QColor(0, 0, 255));
    EXPECT_EQ(ColorToQColor(RGBColor(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(QColorToColor(QColor(255, 0, 0)), clRed);
    EXPECT_EQ(ColorToPixel(clRed), qRgb(255, 0, 0));
}
