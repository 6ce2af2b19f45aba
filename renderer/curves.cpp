#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "columnEvaluator.h"
#include "curveTracer.h"
#include "pixelArithmetic.h"
#include "rasterLine.h"
#include "stopGranularity.h"
#include "virtualRenderer.h"

bool ColumnWorldX(const TVirtualRenderer& renderer, int32_t px, double& x) {
    int32_t distance = 0;
    if (__builtin_sub_overflow(px, renderer.originX, &distance)) return false;
    x = distance / renderer.scaleX;
    return std::isfinite(x);
}

TCurveTracer::TCurveTracer(TVirtualRenderer& renderer, TCurveTerm term, tvariable* variable)
    : renderer_(renderer), variable_(variable) {
    if (renderer.skipJumps)
        jumps_.emplace(*renderer.engine, term, variable, renderer.settings(), renderer.stop);
}

// A column fails on an evaluation error, on arithmetic that leaves the double or 32-bit range, or on
// an error raised by a callback; it is skipped with the steps it had done, and the next column goes
// on from the last column that got through.
template <bool kJumps, class TPen>
inline void TCurveTracer::Column(TTraceState& s, const TRowView& view, TPen& pen, int32_t px, double x,
                                 bool evaluated, double y) const {
    const TVirtualRenderer& r = renderer_;
    try {
        if (view.showExtrema) s.history.Shift();
        if (!evaluated) return;
        const double row = y * view.scaleY + view.originY;
        if (!std::isfinite(row)) return;
        s.history.Set(row);
        bool jumped = false;
        if constexpr (kJumps)
            jumped = s.hasPrevious && jumps_->Between(s.previousColumn, s.previousX, s.previousY, px, x, y);

        // Three samples exist from column left + 3 on at the earliest.
        if (view.showExtrema && s.hasPrevious && s.history.TurnsAtB() && !jumped &&
            !(kJumps && s.jumpedBefore)) {
            // A vertical line at the column of the turning sample, from the axis to the previous
            // point, where the pen stays for the curve to go on.
            pen.SetColor(r.extremaColor);
            pen.MoveTo(px - 1, r.originY);
            pen.LineTo(px - 1, s.previous);
            pen.SetColor(r.currentColor);
        }

        const int32_t top = view.top;
        const int32_t bottom = view.bottom;
        int32_t row32 = 0;
        if (!TryRoundToPixel(row, row32)) return;
        if (jumped) {
            // The curve starts afresh on this side of the jump.
            s.inside = top <= row32 && row32 <= bottom;
            if (s.inside) pen.MoveTo(px, row32);
        } else if (row32 > bottom || row32 < top) {
            if (s.inside) pen.LineTo(px, row32 > bottom ? bottom : top);
            s.inside = false;
        } else {
            if (s.inside) {
                pen.LineTo(px, row32);
            } else if (!s.hasPrevious) {
                pen.MoveTo(px, row32);
            } else {
                // Come back in from the edge the curve left by.
                if (s.previous > bottom)
                    pen.MoveTo(px - 1, bottom);
                else if (s.previous < top)
                    pen.MoveTo(px - 1, top);
                pen.LineTo(px, row32);
            }
            s.inside = true;
        }
        s.hasPrevious = true;
        s.previous = row32;
        if constexpr (kJumps) {
            s.previousColumn = px;
            s.previousX = x;
            s.previousY = y;
            s.jumpedBefore = jumped;
        }
    } catch (const EKorvexError&) {
        // A callback failed: this column is done.
    }
}

template <class TPen>
void TCurveTracer::Run(TTraceState& state, const TRowView& view, TPen& pen, std::size_t& i,
                       std::span<const int32_t> pixels, std::span<const double> xs,
                       std::span<const uint8_t> evaluated, std::span<const double> ys) const {
    if (jumps_) {
        for (; i < xs.size(); ++i)
            Column<true>(state, view, pen, pixels[i], xs[i], evaluated[i] != 0, ys[i]);
    } else {
        for (; i < xs.size(); ++i)
            Column<false>(state, view, pen, pixels[i], xs[i], evaluated[i] != 0, ys[i]);
    }
}

// The state lives in a local copy during a run of columns: the callbacks are opaque calls, and the
// state of a tracer they could reach would be written to memory and read back around each of them.
// The argument variable is written once at the end; only the jump test reads it between columns, and
// it sets it itself. A raster pen draws the run's pieces itself and hands its position to the
// callbacks afterwards, so that they stand where they would have. The run draws with a copy of the
// raster pen for the same reason: the pixels it writes could be the fields of a pen kept in memory,
// which would be read back after every pixel. A run an exception ends leaves the pen where it was;
// the curve ends with it.
void TCurveTracer::Columns(std::span<const int32_t> pixels, std::span<const double> xs,
                           std::span<const uint8_t> evaluated, std::span<const double> ys) {
    if (xs.empty()) return;
    TTraceState state = state_;
    TVirtualRenderer& r = renderer_;
    const TRowView view{r.scaleY, static_cast<double>(r.originY), r.clipRect.top, r.clipRect.bottom,
                        r.showExtrema};
    std::size_t i = 0;
    try {
        if (TRasterPen* raster = r.rasterPen) {
            TRasterPen pen = *raster;
            pen.SetColor(r.currentColor);
            pen.ForgetMoves();
            Run(state, view, pen, i, pixels, xs, evaluated, ys);
            *raster = pen;
            if (pen.Moved()) r.moveTo(pen.X(), pen.Y());
        } else {
            TCallbackPen pen{r};
            Run(state, view, pen, i, pixels, xs, evaluated, ys);
        }
    } catch (...) {
        r.engine->SetVariableValue(variable_, xs[i]);
        throw;
    }
    state_ = state;
    r.engine->SetVariableValue(variable_, xs.back());
}

// The columns are evaluated a slice at a time in one walk of the term, then drawn one by one; a slice
// of a large term is narrower, so that a stop is seen soon.
void TVirtualRenderer::TraceCurve(const TTerm* term, tvariable* variable, const TTerm* standIn) {
    if (variable == nullptr) {
        TraceConstant(term);
        return;
    }
    const std::size_t slice = ColumnsPerStopCheck(term);
    TColumnEvaluator evaluator;
    const TCurveTerm curve(term, standIn);
    TCurveTracer tracer(*this, curve, variable);
    std::vector<int32_t> pixels;
    std::vector<double> xs, ys(slice);
    std::vector<uint8_t> evaluated(slice);
    pixels.reserve(slice);
    xs.reserve(slice);
    const auto drawSlice = [&] {
        CheckStop();
        curve.EvaluateColumns(evaluator, variable, xs, nullptr, std::span(ys).first(xs.size()),
                              std::span(evaluated).first(xs.size()));
        tracer.Columns(pixels, xs, std::span(evaluated).first(xs.size()), std::span(ys).first(xs.size()));
        pixels.clear();
        xs.clear();
    };
    for (int64_t column = int64_t{clipRect.left} + 1; column <= clipRect.right; ++column) {
        const auto px = static_cast<int32_t>(column);
        double x = 0.0;
        if (!ColumnWorldX(*this, px, x)) continue;
        pixels.push_back(px);
        xs.push_back(x);
        if (xs.size() == slice) drawSlice();
    }
    if (!xs.empty()) drawSlice();
}

void TVirtualRenderer::TraceConstant(const TTerm* term) {
    const int32_t r = RoundToPixel(engine->Evaluate(term) * scaleY + originY);
    moveTo(clipRect.left, r);
    lineTo(clipRect.right, r);
}
