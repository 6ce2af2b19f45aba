/*
 * Runs the parser and number helpers with the C locale switched to German, where printf writes a
 * decimal comma, and expects them still to read and write a point.
 */
#include <clocale>
#include <cstdio>

#include "engineTestSupport.h"

namespace {

// The program switches the C locale to the user's, as Qt does at start-up; numbers must keep their '.'.
class GermanLocaleTest : public EngineTest {
  protected:
    void SetUp() override {
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            GTEST_SKIP()
                << "SKIPPED LOUDLY: locale de_DE.UTF-8 is not installed (scripts/setup.sh generates it)";
        char buffer[16];
        // Writing 1.5 as "1,5" proves setlocale took effect, so the later checks really run under
        // a decimal comma.
        std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
        ASSERT_STREQ(buffer, "1,5") << "the German locale should write a decimal comma";
    }
    // Restores the "C" locale so later tests see the default.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(GermanLocaleTest, NumbersAreReadAndWrittenWithAPoint) {
    EXPECT_EQ(Print("1.5+x"), "1.5+x");
    EXPECT_EQ(ReadNumber("-12.5 cm"), -12.5);
    EXPECT_EQ(ReadNumber("1,5"), 1);
    EXPECT_EQ(FormatNumber(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(FormatNumber(1.5e-7), "1.5E-7");
    EXPECT_EQ(ErrorOf([&] { Print("1,5"); }), "\"Operator\" expected, but not found");
}

} // namespace
