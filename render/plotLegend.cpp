/*
 * Builds the legend's rows from the checked formula entries, turns them into text for a screen
 * reader, measures their box and draws it. LegendBox and DrawLegend both take every size from the
 * height of the canvas font's line, so the canvas must carry the same font when the box is
 * measured and when it is drawn. DrawLegend fills the box on top of whatever the canvas holds,
 * then restores the canvas's brush colour, brush style and font colour.
 */
#include "plotLegend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "familySummary.h"

namespace {

// Colours are 24-bit values with one byte per channel, the way Blend takes them apart.
constexpr int32_t kBoxColor = 0xFFFFFF;
constexpr int32_t kBorderColor = 0x808080;
constexpr int32_t kTextColor = 0;
/// Combinations up to this many are written out in full.
constexpr double kLargestWholeCount = 1E15;

// "%.0f" writes a whole count without an exponent, for example 194481 as "194481", and 32
// characters hold every value up to kLargestWholeCount.
std::string CountText(double count) {
    if (std::isinf(count)) return "unendlich vielen";
    if (count > kLargestWholeCount) return FormatNumber(count);
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", count);
    return text;
}

// A family cut by the curve limit gives "5001 von 194481 Kurven"; a complete one gives "21
// Kurven", or "1 Kurve" for a single curve.
std::string CurvesText(const TFamilySummary& family) {
    if (family.drawn < family.combinations)
        return std::to_string(family.drawn) + " von " + CountText(family.combinations) + " Kurven";
    return std::to_string(family.drawn) + (family.drawn == 1 ? " Kurve" : " Kurven");
}

// Swept parameters come first and then sliders, all joined by commas; a walk with count 21 from
// -10 to 10 gives "a: -10 … 10", and a walk of one value shows that value alone.
std::string ParametersText(const TFamilySummary& family) {
    std::string text;
    for (const TSweptParameter& parameter : family.swept) {
        if (!text.empty()) text += ", ";
        text += parameter.name + ": " + FormatNumber(parameter.walk.first);
        if (parameter.walk.count > 1) text += " … " + FormatNumber(parameter.walk.last);
    }
    for (const auto& [name, value] : family.sliders) {
        if (!text.empty()) text += ", ";
        text += name + " = " + FormatNumber(value);
    }
    return text;
}

/// The sizes of the legend's parts, from the height of a line of the canvas's font.
struct TLegendMetrics {
    int32_t line = 0;   ///< the height of a line of text
    int32_t pad = 0;    ///< around the rows and between swatch and text
    int32_t swatch = 0; ///< the width of a colour swatch
    int32_t bar = 0;    ///< the height of a colour swatch
    int32_t border = 0;
};

TLegendMetrics MetricsOf(TCanvas& canvas) {
    TLegendMetrics metrics;
    // "Ag" measures a line with both an ascender and a descender. A line of 16 gives pad 5, swatch
    // 32, bar 4 and border 1.
    metrics.line = std::max(1, canvas.TextHeight("Ag"));
    metrics.pad = std::max(2, metrics.line / 3);
    metrics.swatch = 2 * metrics.line;
    metrics.bar = std::max(2, metrics.line / 4);
    metrics.border = std::max(1, metrics.line / 16);
    return metrics;
}

// These are the lines LegendBox reserves for a row: one for a formula alone, and three once the
// row has parameters.
int32_t Lines(const TLegendRow& row) {
    return row.parameters.empty() ? 1 : 3;
}

// Each channel moves linearly from from to to, so step equal to steps gives to. The max guards
// against steps of 0. For example, 0 to 255 at step 16 of 31 gives 255*16/31 = 131.
int32_t Blend(int32_t from, int32_t to, int32_t step, int32_t steps) {
    int32_t color = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t a = (from >> shift) & 0xFF;
        const int32_t b = (to >> shift) & 0xFF;
        color |= (a + (b - a) * step / std::max(1, steps)) << shift;
    }
    return color;
}

void Swatch(TCanvas& canvas, int32_t left, int32_t top, const TLegendMetrics& metrics,
            const TLegendRow& row) {
    const int32_t bottom = top + metrics.bar;
    if (row.firstColor == row.lastColor) {
        canvas.SetBrushColor(row.firstColor);
        canvas.FillRect({left, top, left + metrics.swatch, bottom});
        return;
    }
    // The gradient is filled one pixel column at a time: column 0 is firstColor and column
    // swatch-1 is lastColor.
    for (int32_t column = 0; column < metrics.swatch; ++column) {
        canvas.SetBrushColor(Blend(row.firstColor, row.lastColor, column, metrics.swatch - 1));
        canvas.FillRect({left + column, top, left + column + 1, bottom});
    }
}

} // namespace

// Only a family with swept parameters or sliders gets a parameters text, and only swept parameters
// give a curves text.
std::vector<TLegendRow> LegendRows(const TKorvex& engine, const std::vector<TFormulaEntry>& entries) {
    std::vector<TLegendRow> rows;
    for (const TFormulaEntry& entry : entries) {
        const TFamilySummary family = SummarizeFamily(entry.formula, entry.color);
        TLegendRow row{"f(x) = " + engine.TermToString(entry.formula->body), family.firstColor,
                       family.lastColor, "", ""};
        if (!family.swept.empty() || !family.sliders.empty()) row.parameters = ParametersText(family);
        if (!family.swept.empty()) row.curves = CurvesText(family);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string LegendText(const std::vector<TLegendRow>& rows) {
    std::string text;
    for (const TLegendRow& row : rows) {
        // Empty texts are skipped, so every line written holds text.
        for (const std::string* line : {&row.formula, &row.parameters, &row.curves}) {
            if (line->empty()) continue;
            if (!text.empty()) text += '\n';
            text += *line;
        }
    }
    return text;
}

TRect LegendBox(TCanvas& canvas, const TRect& area, const std::vector<TLegendRow>& rows,
                TLegendCorner corner) {
    if (rows.empty()) return {};
    const TLegendMetrics metrics = MetricsOf(canvas);
    int32_t textWidth = 0;
    int32_t lines = 0;
    for (const TLegendRow& row : rows) {
        for (const std::string* line : {&row.formula, &row.parameters, &row.curves})
            textWidth = std::max(textWidth, canvas.TextWidth(*line));
        lines += Lines(row);
    }
    // The three pads lie left of the swatch, between swatch and text, and right of the text. With
    // a line of 16 and text 200 wide, the box is 32+200+15 = 247 wide.
    const int32_t width = metrics.swatch + textWidth + 3 * metrics.pad;
    const int32_t height = lines * metrics.line + 2 * metrics.pad;
    const int32_t margin = metrics.pad;
    const int32_t left = corner == TLegendCorner::TopRight ? area.right - margin - width : area.left + margin;
    return {left, area.top + margin, left + width, area.top + margin + height};
}

void DrawLegend(TCanvas& canvas, const TRect& area, const std::vector<TLegendRow>& rows,
                TLegendCorner corner) {
    const TRect box = LegendBox(canvas, area, rows, corner);
    // Without rows, LegendBox returns an empty rectangle and nothing is drawn.
    if (box.right <= box.left) return;
    const TLegendMetrics metrics = MetricsOf(canvas);
    const int32_t brushColor = canvas.BrushColor();
    const TBrushStyle brushStyle = canvas.BrushStyle();
    const int32_t fontColor = canvas.FontColor();

    canvas.SetBrushColor(kBorderColor);
    canvas.FillRect(box);
    canvas.SetBrushColor(kBoxColor);
    // The grey fill shows only as a frame of border pixels around the white inner rectangle.
    canvas.FillRect({box.left + metrics.border, box.top + metrics.border, box.right - metrics.border,
                     box.bottom - metrics.border});
    const int32_t textLeft = box.left + 2 * metrics.pad + metrics.swatch;
    int32_t top = box.top + metrics.pad;
    for (const TLegendRow& row : rows) {
        // The swatch is centred on the row's first line: with a line of 16 and a bar of 4, it sits
        // 6 pixels below the top.
        Swatch(canvas, box.left + metrics.pad, top + (metrics.line - metrics.bar) / 2, metrics, row);
        // The clear brush keeps the text from painting its own background over the white box.
        canvas.SetBrushStyle(TBrushStyle::Clear);
        canvas.SetFontColor(kTextColor);
        for (const std::string* line : {&row.formula, &row.parameters, &row.curves}) {
            if (line->empty()) continue;
            canvas.TextOut(textLeft, top, *line);
            top += metrics.line;
        }
    }

    canvas.SetBrushColor(brushColor);
    canvas.SetBrushStyle(brushStyle);
    canvas.SetFontColor(fontColor);
}
