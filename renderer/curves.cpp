#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "columnEvaluator.h"
#include "curveTracer.h"
#include "pixelArithmetic.h"
#include "virtualRenderer.h"

bool ColumnWorldX(const TVirtualRenderer& renderer, int32_t px, double& x) {
    int32_t distance = 0;
    if (__builtin_sub_overflow(px, renderer.originX, &distance)) return false;
    x = distance / renderer.scaleX;
    return std::isfinite(x);
}

TCurveTracer::TCurveTracer(TVirtualRenderer& renderer, const TTerm* term, tvariable* variable)
    : renderer_(renderer), variable_(variable) {
    if (renderer.skipJumps) jumps_.emplace(*renderer.engine, term, variable, renderer.settings());
}

// A column fails on an evaluation error, on arithmetic that leaves the double or 32-bit range, or on
// an error raised by a callback; it is skipped with the steps it had done, and the next column goes
// on from the last column that got through.
void TCurveTracer::Column(int32_t px, double x, bool evaluated, double y) {
    TVirtualRenderer& r = renderer_;
    try {
        r.engine->SetVariableValue(variable_, x);
        if (r.showExtrema) history_.Shift();
        if (!evaluated) return;
        const double row = y * r.scaleY + r.originY;
        if (!std::isfinite(row)) return;
        history_.Set(row);
        const bool jumped =
            jumps_ && hasPrevious_ && jumps_->Between(previousColumn_, previousX_, previousY_, px, x, y);

        // Three samples exist from column left + 3 on at the earliest.
        if (r.showExtrema && hasPrevious_ && history_.TurnsAtB() && !jumped && !jumpedBefore_) {
            // A vertical line at the column of the turning sample, from the axis to the previous
            // point, where the pen stays for the curve to go on.
            r.setColor(r.extremaColor);
            r.moveTo(px - 1, r.originY);
            r.lineTo(px - 1, previous_);
            r.setColor(r.currentColor);
        }

        const int32_t top = r.clipRect.top;
        const int32_t bottom = r.clipRect.bottom;
        int32_t row32 = 0;
        if (!TryRoundToPixel(row, row32)) return;
        if (jumped) {
            // The curve starts afresh on this side of the jump.
            inside_ = top <= row32 && row32 <= bottom;
            if (inside_) r.moveTo(px, row32);
        } else if (row32 > bottom || row32 < top) {
            if (inside_) r.lineTo(px, row32 > bottom ? bottom : top);
            inside_ = false;
        } else {
            if (inside_) {
                r.lineTo(px, row32);
            } else if (!hasPrevious_) {
                r.moveTo(px, row32);
            } else {
                // Come back in from the edge the curve left by.
                if (previous_ > bottom)
                    r.moveTo(px - 1, bottom);
                else if (previous_ < top)
                    r.moveTo(px - 1, top);
                r.lineTo(px, row32);
            }
            inside_ = true;
        }
        hasPrevious_ = true;
        previous_ = row32;
        previousColumn_ = px;
        previousX_ = x;
        previousY_ = y;
        jumpedBefore_ = jumped;
    } catch (const EKorvexError&) {
        // A callback failed: this column is done.
    }
}

// The columns are evaluated a slice at a time in one walk of the term, then drawn one by one.
void TVirtualRenderer::TraceCurve(const TTerm* term, tvariable* variable) {
    if (variable == nullptr) {
        TraceConstant(term);
        return;
    }
    constexpr std::size_t kSlice = TColumnEvaluator::kSliceWidth;
    TColumnEvaluator evaluator;
    TCurveTracer tracer(*this, term, variable);
    std::vector<int32_t> pixels;
    std::vector<double> xs, ys(kSlice);
    std::vector<uint8_t> evaluated(kSlice);
    pixels.reserve(kSlice);
    xs.reserve(kSlice);
    const auto drawSlice = [&] {
        evaluator.Evaluate(term, variable, xs, nullptr, std::span(ys).first(xs.size()),
                           std::span(evaluated).first(xs.size()));
        for (std::size_t i = 0; i < xs.size(); ++i)
            tracer.Column(pixels[i], xs[i], evaluated[i] != 0, ys[i]);
        pixels.clear();
        xs.clear();
    };
    for (int64_t column = int64_t{clipRect.left} + 1; column <= clipRect.right; ++column) {
        const auto px = static_cast<int32_t>(column);
        double x = 0.0;
        if (!ColumnWorldX(*this, px, x)) continue;
        pixels.push_back(px);
        xs.push_back(x);
        if (xs.size() == kSlice) drawSlice();
    }
    if (!xs.empty()) drawSlice();
}

void TVirtualRenderer::TraceConstant(const TTerm* term) {
    const int32_t r = RoundToPixel(engine->Evaluate(term) * scaleY + originY);
    moveTo(clipRect.left, r);
    lineTo(clipRect.right, r);
}
