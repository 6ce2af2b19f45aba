/*
 * Checks the text-to-number conversions: the texts they take, and the message naming the text for
 * each text they refuse.
 */
#include <gtest/gtest.h>

#include "conversions.h"
#include "errorOf.h"
#include "korvexError.h"

TEST(Conversions, FloatTexts) {
    const std::vector<std::pair<std::string, double>> cases = {
        {"50", 50.0},    {"-50", -50.0},    {" 62.5 ", 62.5},  {"+1.5", 1.5},
        {"1E3", 1000.0}, {"2.5e-2", 0.025}, {"-1e+2", -100.0}, {".5", 0.5},
        {"5.", 5.0},     {"0", 0.0},        {"1e-999", 0.0}, // too small for a double: zero, as the
                                                             // arithmetic would give
    };
    // The comparison is exact, so each text must give exactly the listed double. "1e-999" must
    // give zero rather than fail, while "1e999" in the next test must fail.
    for (const auto& [text, value] : cases)
        EXPECT_EQ(StrToFloat(text), value) << text;
}

TEST(Conversions, BadFloatTextsNameTheText) {
    for (const std::string text :
         {"abc", "", " ", "1,5", "1e", "1e+", "inf", "nan", "0x10", "--1", "1 2", "1e999", ".", "+"})
        EXPECT_EQ(ErrorOf([&] { StrToFloat(text); }), "'" + text + "' ist kein gültiger Gleitkommawert")
            << text;
}

TEST(Conversions, IntegerTexts) {
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"50", 50},
        {" -7", -7},
        {"+3", 3},
        {"$FF", 255},
        {"$ff", 255},
        {"0x1F", 31},
        {"-$10", -16},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(StrToInt(text), value) << text;
}

TEST(Conversions, BadIntegerTextsNameTheText) {
    // Blanks are taken before an integer but not after it. Hexadecimal text must fit the positive
    // range: $80000000 is refused rather than turned into the smallest int32.
    for (const std::string text : {"abc", "", "1.5", "12 ", "2147483648", "-2147483649", "$80000000", "$",
                                   "0x", "1e3", "$G", "99999999999999999999"})
        EXPECT_EQ(ErrorOf([&] { StrToInt(text); }), "'" + text + "' ist kein gültiger Integerwert") << text;
}
