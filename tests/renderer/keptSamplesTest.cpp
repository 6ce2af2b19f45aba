// The samples kept from one picture for the next: a curve gives back the columns it shares with the
// new view, wherever they moved to, and the kept rows stay within their budget.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "keptSamples.h"

namespace {

TFamilyKey Key(double scaleX) {
    return TFamilyKey(TCurveTerm(), nullptr, scaleX, TVariableValues(), TVariableArray());
}

struct TSamples {
    std::vector<double> y;
    std::vector<uint8_t> evaluated;

    explicit TSamples(std::size_t columns, double first = 0.0) : y(columns), evaluated(columns) {
        for (std::size_t i = 0; i < columns; ++i) {
            y[i] = first + static_cast<double>(i);
            evaluated[i] = i % 3 != 0;
        }
    }
};

TEST(KeptSamplesTest, ACurveGivesBackTheColumnsItSharesWithTheNewView) {
    TKeptSamples kept;
    TKeptFamily& family = kept.Family(Key(10));
    // Columns at distances -5 to 4 from the origin, each y its distance.
    family.Keep(3, -5, TSamples(10, -5).y, TSamples(10, -5).evaluated);
    struct TCase {
        int64_t firstDistance;
        TColumnRange expected;
    };
    for (const TCase& c :
         {TCase{-5, {0, 10}}, TCase{-2, {0, 7}}, TCase{-9, {4, 12}}, TCase{5, {0, 0}}, TCase{-17, {0, 0}}}) {
        TSamples target(12, 1000);
        const TColumnRange filled = family.Fill(3, c.firstDistance, target.y, target.evaluated);
        EXPECT_EQ(filled.first, c.expected.first) << c.firstDistance;
        EXPECT_EQ(filled.last, c.expected.last) << c.firstDistance;
        for (std::size_t i = 0; i < target.y.size(); ++i) {
            const int64_t distance = c.firstDistance + static_cast<int64_t>(i);
            const bool fromKept = i >= filled.first && i < filled.last;
            EXPECT_EQ(target.y[i], fromKept ? static_cast<double>(distance) : 1000.0 + static_cast<double>(i))
                << c.firstDistance << ", column " << i;
            if (fromKept) {
                EXPECT_EQ(target.evaluated[i],
                          TSamples(10, -5).evaluated[static_cast<std::size_t>(distance + 5)]);
            }
        }
    }
    TSamples other(12);
    EXPECT_EQ(family.Fill(4, -5, other.y, other.evaluated).last, 0U) << "a curve not kept";
    EXPECT_EQ(family.SharedColumns(-9, 12), 0U) << "the first curve not kept";
    family.Keep(0, -5, TSamples(10).y, TSamples(10).evaluated);
    EXPECT_EQ(family.SharedColumns(-9, 12), 8U);
}

TEST(KeptSamplesTest, RowsBeyondTheBudgetAreNotKeptAndAFamilyMadeAfreshFreesItsOwn) {
    const std::size_t columns = std::size_t{1} << 20;
    const std::size_t rowsInBudget = TKeptSamples::kBudget / (columns * (sizeof(double) + sizeof(uint8_t)));
    const TSamples row(columns);
    TSamples target(columns);
    TKeptSamples kept;
    {
        TKeptFamily& family = kept.Family(Key(1));
        for (std::size_t curve = 0; curve <= rowsInBudget; ++curve)
            family.Keep(static_cast<int>(curve), 0, row.y, row.evaluated);
        EXPECT_EQ(family.Fill(static_cast<int>(rowsInBudget) - 1, 0, target.y, target.evaluated).last,
                  columns);
        EXPECT_EQ(family.Fill(static_cast<int>(rowsInBudget), 0, target.y, target.evaluated).last, 0U);
    }
    kept.BeginPicture();
    TKeptFamily& zoomed = kept.Family(Key(2));
    EXPECT_EQ(zoomed.SharedColumns(0, columns), 0U);
    zoomed.Keep(0, 0, row.y, row.evaluated);
    EXPECT_EQ(zoomed.Fill(0, 0, target.y, target.evaluated).last, columns);
}

} // namespace
