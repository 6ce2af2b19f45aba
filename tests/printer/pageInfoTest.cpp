/*
 * Checks that ReadPageInfo measures a PDF printer on A4 correctly, once upright and once turned.
 * Each row of the parameterized suite gives an orientation and the sizes, resolutions and offsets
 * expected. Each row gets a fresh printer, set up the same way, and its measurements are compared
 * field by field.
 */
#include <gtest/gtest.h>

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "pageInfo.h"

namespace {

/// A PDF printer at 1200 dpi on A4 with margins of 10 mm across and 15 mm down.
void SetUpA4(QPrinter& printer, QPageLayout::Orientation orientation) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(orientation);
    // The margins are left, top, right and bottom. They keep their sides when the page turns, so
    // both rows expect offsets of 467 across and 717 down.
    printer.setPageMargins(QMarginsF(10, 15, 10, 15), QPageLayout::Millimeter);
}

struct TPageCase {
    const char* name;
    QPageLayout::Orientation orientation;
    TPageInfo expected;
};

class PageInfo : public testing::TestWithParam<TPageCase> {};

// Margins are kept in whole points, so 10 mm come out as 467 pixels at 1200 dpi, not 472.
TEST_P(PageInfo, MeasuresThePrintersPage) {
    const TPageCase& c = GetParam();
    // HighResolution gives the PDF printer the 1200 dpi on which every expected pixel count rests.
    QPrinter printer(QPrinter::HighResolution);
    SetUpA4(printer, c.orientation);
    const TPageInfo page = ReadPageInfo(printer);
    const TPageInfo& e = c.expected;
    EXPECT_EQ(page.horzSizeMm, e.horzSizeMm);
    EXPECT_EQ(page.vertSizeMm, e.vertSizeMm);
    // The printable width is the paper's width less both margins: 9917 − 2 × 467 = 8983 in
    // portrait and 14033 − 934 = 13099 in landscape.
    EXPECT_EQ(page.horzRes, e.horzRes);
    EXPECT_EQ(page.vertRes, e.vertRes);
    EXPECT_EQ(page.physicalWidth, e.physicalWidth);
    EXPECT_EQ(page.physicalHeight, e.physicalHeight);
    EXPECT_EQ(page.physicalOffsetX, e.physicalOffsetX);
    EXPECT_EQ(page.physicalOffsetY, e.physicalOffsetY);
    // The scales and the ratio are not taken from the row: they are computed here and compared
    // exactly, so ReadPageInfo must get them by the same long double division.
    EXPECT_EQ(page.pixelsPerMmX, 1200 / 25.4L);
    EXPECT_EQ(page.pixelsPerMmY, 1200 / 25.4L);
    EXPECT_EQ(page.aspectRatio, static_cast<long double>(e.horzRes) / e.vertRes);
    // The printable area lies within the paper, between the two margins.
    EXPECT_LE(page.physicalOffsetX + page.horzRes, page.physicalWidth);
    EXPECT_LE(page.physicalOffsetY + page.vertRes, page.physicalHeight);
}

// The lambda names each instance after its row, as Portrait or Landscape.
INSTANTIATE_TEST_SUITE_P(A4, PageInfo,
                         testing::Values(TPageCase{"Portrait",
                                                   QPageLayout::Portrait,
                                                   {190, 267, 8983, 12599, 9917, 14033, 467, 717, 0, 0, 0}},
                                         TPageCase{"Landscape",
                                                   QPageLayout::Landscape,
                                                   {277, 180, 13099, 8483, 14033, 9917, 467, 717, 0, 0, 0}}),
                         [](const testing::TestParamInfo<TPageCase>& row) { return row.param.name; });

} // namespace
