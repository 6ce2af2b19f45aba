#include <cmath>
#include <optional>

#include "jumpTest.h"
#include "pixelArithmetic.h"
#include "virtualRenderer.h"

namespace {

// The last three samples of a curve (unrounded pixel rows, oldest first), each missing until a
// sample has been shifted into it.
struct TSampleHistory {
    double a = 0.0, b = 0.0, c = 0.0;
    bool hasA = false, hasB = false, hasC = false;

    void Shift() {
        a = b;
        hasA = hasB;
        b = c;
        hasB = hasC;
    }
    void Set(double sample) {
        c = sample;
        hasC = true;
    }
    // A change of direction, where a flat stretch followed by a rise or preceded by a fall counts.
    bool TurnsAtB() const { return hasA && hasB && hasC && (a < b) != (b < c); }
};

} // namespace

void TVirtualRenderer::TraceCurve(const TTerm* term, tvariable* variable) {
    if (variable == nullptr) {
        TraceConstant(term);
        return;
    }
    const int32_t top = clipRect.top;
    const int32_t bottom = clipRect.bottom;
    TSampleHistory history;
    bool inside = false; // the last drawn point lay within the clip rows
    bool hasPrevious = false;
    int32_t previous = 0; // pixel row of the last column that got through
    std::optional<TCurveJumps> jumps;
    if (skipJumps) jumps.emplace(*engine, term, variable, settings());
    int64_t previousColumn = 0; // the last column that got through, its x and y, and whether the
    double previousX = 0.0;     // curve jumped before it
    double previousY = 0.0;
    bool jumpedBefore = false;
    // A column fails on an evaluation error, on arithmetic that leaves the double or 32-bit range,
    // or on an error raised by a callback; it is skipped with the steps it had done, and the next
    // column goes on from the last column that got through.
    for (int64_t column = int64_t{clipRect.left} + 1; column <= clipRect.right; ++column) {
        const auto px = static_cast<int32_t>(column);
        try {
            int32_t distance = 0;
            if (__builtin_sub_overflow(px, originX, &distance)) continue;
            const double x = distance / scaleX;
            if (!std::isfinite(x)) continue;
            engine->SetVariableValue(variable, x);

            if (showExtrema) history.Shift();
            double y = 0.0;
            if (!engine->TryEvaluate(term, y)) continue;
            const double row = y * scaleY + originY;
            if (!std::isfinite(row)) continue;
            history.Set(row);
            const bool jumped =
                jumps && hasPrevious && jumps->Between(previousColumn, previousX, previousY, column, x, y);

            // Three samples exist from column left + 3 on at the earliest.
            if (showExtrema && hasPrevious && history.TurnsAtB() && !jumped && !jumpedBefore) {
                // A vertical line at the column of the turning sample, from the axis to the previous
                // point, where the pen stays for the curve to go on.
                setColor(extremaColor);
                moveTo(px - 1, originY);
                lineTo(px - 1, previous);
                setColor(currentColor);
            }

            int32_t r = 0;
            if (!TryRoundToPixel(row, r)) continue;
            if (jumped) {
                // The curve starts afresh on this side of the jump.
                inside = top <= r && r <= bottom;
                if (inside) moveTo(px, r);
            } else if (r > bottom || r < top) {
                if (inside) lineTo(px, r > bottom ? bottom : top);
                inside = false;
            } else {
                if (inside) {
                    lineTo(px, r);
                } else if (!hasPrevious) {
                    moveTo(px, r);
                } else {
                    // Come back in from the edge the curve left by.
                    if (previous > bottom)
                        moveTo(px - 1, bottom);
                    else if (previous < top)
                        moveTo(px - 1, top);
                    lineTo(px, r);
                }
                inside = true;
            }
            hasPrevious = true;
            previous = r;
            previousColumn = column;
            previousX = x;
            previousY = y;
            jumpedBefore = jumped;
        } catch (const EKorvexError&) {
            // A callback failed: this column is done.
        }
    }
}

void TVirtualRenderer::TraceConstant(const TTerm* term) {
    const int32_t r = RoundToPixel(engine->Evaluate(term) * scaleY + originY);
    moveTo(clipRect.left, r);
    lineTo(clipRect.right, r);
}
