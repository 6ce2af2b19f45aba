// The picture pipeline over families and views it was not written for: the formulas of the parse
// corpus and of the picture corpus, each made into random families (up to three swept parameters,
// up to 5001 members, odd steps) in random views (extreme scales and offsets, tiny and huge windows),
// and a table of families that once went wrong. Each case is drawn with one, two and three sampling
// threads, with and without jumps left out, with its locus and with questions at random pixels, and
// checked against answers worked out apart from the code (see pictureProperties.h). The seeds are
// fixed, so that a failure names a case that fails again.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pictureProperties.h"

namespace {

struct TCorpusFormula {
    std::string name;
    std::string text;
    uint8_t options = 0;
};

std::vector<TCorpusFormula> CorpusFormulas() {
    std::vector<TCorpusFormula> formulas;
    for (const char* folder : {KORVEX_PARSE_CORPUS, KORVEX_PICTURE_CORPUS})
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream file(entry.path(), std::ios::binary);
            const std::string data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            if (data.empty()) continue;
            // A picture input may carry its choices after a line break; the formula comes before it.
            const std::string text =
                data.substr(1, data.find('\n') - 1 + (data.find('\n') == std::string::npos));
            formulas.push_back({entry.path().filename().string(), text, uint8_t(data[0] & kLongVariables)});
        }
    std::sort(formulas.begin(), formulas.end(), [](auto& a, auto& b) { return a.name < b.name; });
    return formulas;
}

void ExpectHolds(const TPictureCase& pictureCase) {
    const std::vector<std::string> violations = CheckPictureCase(pictureCase);
    for (const std::string& violation : violations)
        ADD_FAILURE() << Describe(pictureCase) << "\n    " << violation;
}

TRendererSettings View(TPixelRect clip, double scale) {
    TRendererSettings view;
    view.clipRect = clip;
    view.originX = (clip.left + clip.right) / 2;
    view.originY = (clip.top + clip.bottom) / 2;
    view.scaleX = scale;
    view.scaleY = -scale;
    view.showExtremaLocus = true;
    return view;
}

} // namespace

// Random families and views of every corpus formula; about twenty seconds in the test build.
TEST(PicturePropertiesTest, CorpusFormulasInRandomFamiliesAndViews) {
    constexpr int kCasesPerFormula = 12;
    int checked = 0;
    for (const TCorpusFormula& formula : CorpusFormulas())
        for (int seed = 0; seed < kCasesPerFormula; ++seed) {
            TChoices choices({}, std::hash<std::string>{}(formula.name) * 1000003 + uint64_t(seed));
            const std::optional<TPictureCase> pictureCase =
                RandomPictureCase(formula.text, formula.options, choices);
            if (!pictureCase) continue;
            SCOPED_TRACE(formula.name + " seed " + std::to_string(seed));
            ExpectHolds(*pictureCase);
            ++checked;
        }
    EXPECT_GT(checked, 100);
}

// Families whose members have different numbers of extrema, brackets raised to powers, poles and
// jumps, in the plot window's default view at half its size.
struct TFamilyRow {
    const char* name;
    const char* formula;
    std::vector<TSweepChoice> parameters;
};

std::ostream& operator<<(std::ostream& out, const TFamilyRow& row) {
    return out << row.formula;
}

class FamiliesThatOnceWentWrong : public ::testing::TestWithParam<TFamilyRow> {};

TEST_P(FamiliesThatOnceWentWrong, KeepEveryProperty) {
    const TFamilyRow& row = GetParam();
    TPictureCase pictureCase;
    pictureCase.formula = row.formula;
    pictureCase.parameters = row.parameters;
    // The case is drawn with jumps joined as well.
    pictureCase.view = View({0, 0, 300, 200}, 25);
    pictureCase.view.skipJumps = true;
    pictureCase.showDerivative = true;
    pictureCase.hoverSeed = 7;
    pictureCase.hoverQueries = 12;
    ExpectHolds(pictureCase);
}

INSTANTIATE_TEST_SUITE_P(
    PicturePropertiesTest, FamiliesThatOnceWentWrong,
    ::testing::Values(
        TFamilyRow{"sineNear", "sin(a x)", {{"a", 1, 2, 0.01}}},
        TFamilyRow{"sineWide", "sin(a x)", {{"a", -10, 10, 0.1}}},
        TFamilyRow{"sineOverA", "sin(a x)/a", {{"a", -5, 5, 0.1}}},
        TFamilyRow{"shiftedSquare", "(x-a)^2+a", {{"a", -3, 3, 0.5}}},
        TFamilyRow{"squaredBracketTimesBracket", "(x-1)^2(x+2)", {}},
        TFamilyRow{"squaredBracketMinusOne", "(x+1)^2-1", {}},
        TFamilyRow{"fourMinusSquaredBracket", "4-(x-1)^2", {}},
        TFamilyRow{"squaredBracketOfSquare", "(x^2-1)^2", {}},
        TFamilyRow{"squaredBracketPlusThree", "(2x+1)^2+3", {}},
        TFamilyRow{"fourthPower", "(x-0.31)^4+0.5", {}},
        TFamilyRow{"scaledSquaredBracket", "a (x-1)^2(x+b)", {{"a", 0.5, 2, 0.25}, {"b", 1, 3, 1}}},
        TFamilyRow{"tangent", "tan(x)", {}}, TFamilyRow{"reciprocal", "1/x", {}},
        TFamilyRow{"shiftedPoles", "a/(x-b)", {{"a", -2, 2, 0.5}, {"b", -1, 1, 0.25}}},
        TFamilyRow{"steps", "int(a x)+sign(x-a)", {{"a", 0.5, 1.5, 0.1}}},
        TFamilyRow{"cubics", "a x^3-b x+c", {{"a", -1, 1, 0.05}, {"b", 1, 4, 1}, {"c", 0, 1, 0.5}}},
        TFamilyRow{"wavePacket", "exp(-(x-a)^2) sin(3x)", {{"a", -4, 4, 0.2}}},
        TFamilyRow{"powers", "x^a", {{"a", 0.5, 4, 0.5}}},
        TFamilyRow{"kinks", "|x-a|+sqrt(|x|)", {{"a", -2, 2, 1}}},
        TFamilyRow{"productUnderflowsOnTheWay", "c c i x^2", {{"c", 2E-266, 2E-266, 0}, {"i", 4E277, 4E277, 0}}}),
    [](const ::testing::TestParamInfo<TFamilyRow>& row) { return std::string(row.param.name); });

// The largest family a picture draws, 5001 members, in a small view.
TEST(PicturePropertiesTest, LargestFamily) {
    TPictureCase pictureCase;
    pictureCase.formula = "sin(a x)/a";
    pictureCase.parameters = {{"a", -500, 500, 0.2}};
    pictureCase.view = View({0, 0, 40, 40}, 4);
    pictureCase.hoverSeed = 3;
    pictureCase.hoverQueries = 2;
    ExpectHolds(pictureCase);
}
