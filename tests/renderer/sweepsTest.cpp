/*
 * Checks how DrawFormula sweeps a formula's parameters: which values each parameter takes, the
 * order in which several of them combine, the cap on curves per call, and how each curve's colour
 * is blended between colorFrom and colorTo. The fixture's view makes every formula without x a
 * horizontal line whose row is its value. CurveRows and CurveColors then read each curve's value
 * and colour back from the recorded MoveTo and SetColor calls.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "korvexError.h"
#include "mathObjects.h"
#include "plotFixture.h"
#include "recorder.h"
#include "virtualRenderer.h"

namespace {

// The names take the high byte as blue and the low byte as red. The blend expectations below are
// written in that layout.
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kRed = 0x0000FF;

// Formulas without x are drawn as horizontal lines at the value of their body: with scale 1 and the
// origin at row 0, each curve shows up as one move to the row of its value.
class DrawFormulaTest : public PlotFixture {
  protected:
    // The view is ten columns wide, so a traced curve is one move and nine lines. With scaleY 1
    // and originY 0, a value v lands on row v, unflipped, where the default scaleY of -50 would
    // flip it.
    void SetUp() override {
        PlotFixture::SetUp();
        renderer.clipRect = {0, 0, 10, 400};
        renderer.originX = 0;
        renderer.originY = 0;
        renderer.scaleY = 1;
    }

    /// A formula record of x without a derivative, so that no x is made before a test makes it.
    TTerm* Formula(const std::string& text) { return engine.MakeFormula("x", engine.Parse(text, 0)); }

    // Each curve of a constant formula begins with exactly one MoveTo, so this list has one row
    // per curve, in drawing order.
    std::vector<int32_t> CurveRows() const {
        std::vector<int32_t> rows;
        for (const TCall& call : recorder.Only(TCallKind::MoveTo))
            rows.push_back(call.y);
        return rows;
    }

    // The colour of every curve; the first call sets the formula's own colour.
    std::vector<int32_t> CurveColors() const {
        // The recorder keeps a SetColor call's colour in its y field.
        std::vector<int32_t> colors;
        for (const TCall& call : recorder.Only(TCallKind::SetColor))
            colors.push_back(call.y);
        // The check keeps erase from being called on an empty vector when no colour was set.
        if (!colors.empty()) colors.erase(colors.begin());
        return colors;
    }
};

TEST_F(DrawFormulaTest, OneParameterBlendsFromColorToToColorFrom) {
    TTerm* formula = Formula("a");
    tvariable* a = Sweep("a", -10, 10, 1);
    a->colorFrom = kBlue;
    a->colorTo = kRed;
    renderer.DrawFormula(formula, 0x00FFFF);
    std::vector<int32_t> expectedRows;
    for (int32_t value = -10; value <= 10; ++value)
        expectedRows.push_back(value);
    EXPECT_EQ(CurveRows(), expectedRows);
    const std::vector<int32_t> colors = CurveColors();
    ASSERT_EQ(colors.size(), 21u);
    // The first curve, at a = -10, takes colorTo and the last, at a = 10, takes colorFrom.
    // Halfway, at a = 0, each channel is 127 (0x7F), not 128.
    EXPECT_EQ(colors.front(), kRed);
    EXPECT_EQ(colors[10], 0x7F007F);
    EXPECT_EQ(colors.back(), kBlue);
    // The renderer keeps the colour of the last curve drawn, not the formula's own colour.
    EXPECT_EQ(renderer.currentColor, kBlue);
    EXPECT_EQ(a->value->value, -10.0) << "a complete sweep leaves the start value";
}

struct TStepCase {
    const char* name;
    double start, end, step;
    std::vector<int32_t> rows; ///< twice the parameter's values
};

std::ostream& operator<<(std::ostream& out, const TStepCase& row) {
    return out << row.name;
}

class SweepStepTest : public DrawFormulaTest, public ::testing::WithParamInterface<TStepCase> {};

TEST_P(SweepStepTest, WalksFromStartByStepWithinTheRange) {
    const TStepCase& row = GetParam();
    TTerm* formula = Formula("a");
    Sweep("a", row.start, row.end, row.step);
    // Scale 2 turns half steps into whole rows: a = 0.5 lands on row 1.
    renderer.scaleY = 2;
    renderer.DrawFormula(formula, 0);
    EXPECT_EQ(CurveRows(), row.rows);
}

// A step of 0 is taken as 1, a negative step draws the start alone, the last value is the largest
// one not above end, and a start above end draws no curve.
INSTANTIATE_TEST_SUITE_P(Cases, SweepStepTest,
                         ::testing::Values(TStepCase{"HalfStep", 0, 2, 0.5, {0, 1, 2, 3, 4}},
                                           TStepCase{"ZeroStepIsOne", 0, 3, 0, {0, 2, 4, 6}},
                                           TStepCase{"NegativeStepGivesOnlyStart", 1, 3, -1, {2}},
                                           TStepCase{"EndBetweenSteps", 0, 1.9, 1, {0, 2}},
                                           TStepCase{"StartAboveEndDrawsNothing", 3, 1, 1, {}}),
                         [](const auto& row) { return std::string(row.param.name); });

// The first entry of parameters changes on every curve. With {a, b}, a+10*b gives 0, 1, 10, 11,
// 20, 21, and reversing the list makes b the fast one.
TEST_F(DrawFormulaTest, FirstSweptParameterVariesFastest) {
    TTerm* formula = Formula("a+10*b");
    tvariable* a = Sweep("a", 0, 1, 1);
    tvariable* b = Sweep("b", 0, 2, 1);
    formula->parameters = {a, b};
    renderer.DrawFormula(formula, 0);
    EXPECT_EQ(CurveRows(), (std::vector<int32_t>{0, 1, 10, 11, 20, 21}));
    // Clearing the calls lets the second CurveRows see only the second drawing.
    recorder.calls.clear();
    formula->parameters = {b, a};
    renderer.DrawFormula(formula, 0);
    EXPECT_EQ(CurveRows(), (std::vector<int32_t>{0, 10, 20, 1, 11, 21}));
}

// There are 101 by 101 = 10201 combinations, but only the first 5001 are drawn. rows[100] is a =
// 100 with b = 0, and rows[101] is a = 0 with b = 1.
TEST_F(DrawFormulaTest, OneCallDrawsAtMost5001Curves) {
    TTerm* formula = Formula("a+1000*b");
    tvariable* a = Sweep("a", 0, 100, 1);
    tvariable* b = Sweep("b", 0, 100, 1);
    formula->parameters = {a, b};
    renderer.DrawFormula(formula, 0);
    const std::vector<int32_t> rows = CurveRows();
    ASSERT_EQ(rows.size(), 5001u);
    EXPECT_EQ(rows[100], 100);
    EXPECT_EQ(rows[101], 1000);
    // Index 5000 = 49 * 101 + 51, so a = 51 and b = 49, giving 51 + 1000 * 49 = 49051.
    EXPECT_EQ(rows.back(), 49051) << "the 52nd value of a with the 50th of b";
    EXPECT_EQ(a->value->value, 51.0) << "the limit leaves the combination drawn last";
    EXPECT_EQ(b->value->value, 49.0);
}

// colorFrom enters every parameter's share undivided, so sums above 255 are held there.
TEST_F(DrawFormulaTest, SeveralParametersBlendWithClamping) {
    TTerm* formula = Formula("a+b");
    for (const char* name : {"a", "b"}) {
        tvariable* parameter = Sweep(name, 0, 1, 1);
        parameter->colorFrom = kRed;
        parameter->colorTo = kBlue;
    }
    renderer.DrawFormula(formula, 0);
    // The curves run (a, b) = (0,0), (1,0), (0,1), (1,1). Blue falls from 0xFF to 0x7F once either
    // parameter has left its start, and to 0 when both are at the end. Red stays 0xFF throughout,
    // as the clamped sum.
    EXPECT_EQ(CurveColors(), (std::vector<int32_t>{0xFF00FF, 0x7F00FF, 0x7F00FF, 0x0000FF}));
}

TEST_F(DrawFormulaTest, WidestRangeBlendsLikeANarrowOne) {
    TTerm* formula = Formula("a");
    // The three values are -1e308, 0 and 1e308. end - start is beyond the double range, yet the
    // middle curve still blends to exactly half.
    tvariable* a = Sweep("a", -1e308, 1e308, 1e308);
    a->colorFrom = kBlue;
    a->colorTo = kRed;
    // Scale 0 puts every value on row 0, so a value of 1e308 does not raise a range error when it
    // is turned into a pixel.
    renderer.scaleY = 0;
    renderer.DrawFormula(formula, 0);
    EXPECT_EQ(CurveColors(), (std::vector<int32_t>{kRed, 0x7F007F, kBlue}));
}

TEST_F(DrawFormulaTest, NegativeColourIsARangeError) {
    TTerm* formula = Formula("a");
    Sweep("a", 0, 1, 1)->colorTo = -1;
    try {
        renderer.DrawFormula(formula, 0);
        FAIL() << "no error";
    } catch (const EKorvexError& error) {
        EXPECT_STREQ(error.what(), "Fehler bei Bereichsprüfung");
    }
}

// With a = 3 and b = 4 fixed, one curve is drawn at row 7, as a single line across the whole clip
// width from column 0 to column 10.
TEST_F(DrawFormulaTest, UnsweptParametersGiveOneCurveInTheFormulaColour) {
    TTerm* formula = Formula("a+b");
    Sweep("a", 3, 3, 1);
    Sweep("b", 4, 4, 0);
    renderer.DrawFormula(formula, 0x00FFFF);
    EXPECT_EQ(recorder.calls, (std::vector<TCall>{Color(0x00FFFF), Move(0, 7), Line(10, 7)}));
    EXPECT_EQ(renderer.currentColor, 0x00FFFF);
}

TEST_F(DrawFormulaTest, WithoutSetColorTheCurrentColourStays) {
    TTerm* formula = Formula("a");
    Sweep("a", 0, 1, 1);
    // Without setColor, curves are still drawn, and currentColor keeps the value it had before the
    // call.
    renderer.setColor = nullptr;
    renderer.currentColor = 0x42;
    renderer.DrawFormula(formula, 0x00FFFF);
    EXPECT_EQ(CurveRows(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(renderer.currentColor, 0x42);
}

TEST_F(DrawFormulaTest, PlainTermIsTracedAgainstX) {
    const OwnedTerm term = ParseTerm(engine, "x");
    renderer.scaleX = 1;
    renderer.DrawFormula(term.get(), 5);
    // With scaleX 1 and both origins at 0, column c stands for x = c and lands on row c. Tracing
    // starts with a move at column 1.
    std::vector<TCall> expected = {Color(5), Move(1, 1)};
    for (int32_t column = 2; column <= 10; ++column)
        expected.push_back(Line(column, column));
    EXPECT_EQ(recorder.calls, expected);
}

TEST_F(DrawFormulaTest, FormulaMadeBeforeXExistsFindsXWhenDrawn) {
    TTerm* formula = Formula("2");
    // The formula record was made while no x existed, so it has no argument variable yet.
    ASSERT_EQ(formula->argVariable, nullptr);
    ParseTerm(engine, "x");
    renderer.DrawFormula(formula, 0);
    EXPECT_EQ(formula->argVariable, engine.FindVariable("x"));
    // Once x is found, even the constant 2 is traced with nine LineTo calls, unlike the single
    // line drawn for a+b above.
    EXPECT_EQ(recorder.Only(TCallKind::LineTo).size(), 9u) << "traced column by column";
}

} // namespace
