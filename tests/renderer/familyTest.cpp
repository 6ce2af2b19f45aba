// A family drawn with its curves sampled on several threads gives the very calls, colours and
// variable values of the plain walk: one curve after another, each column set and evaluated on its
// own, as the model below does it.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "keptSamples.h"
#include "korvexError.h"
#include "mathObjects.h"
#include "pixelArithmetic.h"
#include "recorder.h"
#include "virtualRenderer.h"

namespace {

// The plain walk over the combinations and the columns, with the renderer's settings and callbacks.
class TModelWalk {
  public:
    explicit TModelWalk(TVirtualRenderer& renderer) : r_(renderer), engine_(*renderer.engine) {}

    // Sets every parameter to its start and sweeps only those whose start differs from their end;
    // with none, one curve is traced. Otherwise the walk counts like an odometer: sweep[0] steps
    // after each curve, and a parameter that leaves its range goes back to its start and carries
    // one step into the next, until the last one leaves. For a 0..1 step 1 and b 0..1 step 1 the
    // curves come at (a, b) = (0,0), (1,0), (0,1), (1,1).
    void DrawFormula(TTerm* formula, int32_t color) {
        r_.currentColor = color;
        r_.setColor(color);
        // A formula without its own argument is traced over the engine's variable x.
        if (!formula->argVariable) formula->argVariable = engine_.FindVariable("x");
        TVariableArray sweep;
        for (tvariable* p : formula->parameters) {
            engine_.SetVariableValue(p, p->sweepStart);
            if (p->sweepStart != p->sweepEnd) sweep.push_back(p);
        }
        if (sweep.empty()) {
            Trace(formula->body, formula->argVariable);
            return;
        }
        // The limit is tested after the trace and only then counted down, so the 5001st curve is
        // still drawn before the walk returns.
        int limit = 5000;
        std::size_t i = 0;
        for (;;) {
            tvariable* p = sweep[i];
            // The range test is on the value, not on a count of steps: a negative step takes the
            // value below the start after one curve, so that parameter carries at once.
            if (p->sweepStart <= Value(p) && Value(p) <= p->sweepEnd) {
                r_.currentColor = Blend(sweep);
                r_.setColor(r_.currentColor);
                Trace(formula->body, formula->argVariable);
                if (limit <= 0) return;
                --limit;
                // After each curve only sweep[0] steps, and the carry search starts again from it.
                engine_.SetVariableValue(sweep[0], Value(sweep[0]) + Step(sweep[0]));
                i = 0;
            } else {
                // The parameter that left its range is reset before the carry, so every parameter
                // below the one that steps is back at its start.
                engine_.SetVariableValue(p, p->sweepStart);
                if (i == sweep.size() - 1) return;
                ++i;
                engine_.SetVariableValue(sweep[i], Value(sweep[i]) + Step(sweep[i]));
            }
        }
    }

  private:
    static double Value(const tvariable* p) { return p->value->value; }
    // A step of 0 is taken as 1 so the walk still moves and ends.
    static double Step(const tvariable* p) { return p->sweepStep == 0 ? 1 : p->sweepStep; }

    // Each channel sums, over the swept parameters, colorTo weighted by t and colorFrom weighted
    // by 1 - t, where t runs from 1/n at the start to 0 at the end. With one parameter on 0..1,
    // from 0xFF0000 to 0x0000FF, the value 0 gives 0x0000FF and the value 1 gives 0xFF0000. A
    // negative end colour raises a range error, which ends the picture.
    int32_t Blend(const TVariableArray& sweep) const {
        long double sums[3] = {0, 0, 0};
        for (const tvariable* p : sweep) {
            if (p->colorFrom < 0 || p->colorTo < 0) RaiseRangeError();
            const long double end = p->sweepEnd;
            // long double keeps the sums close to what the renderer computes before they are cut
            // to whole channel values.
            const long double t = (end - Value(p)) / (end - p->sweepStart) / sweep.size();
            for (int c = 0; c < 3; ++c)
                sums[c] = sums[c] + ((p->colorTo >> (8 * c)) & 0xFF) * t +
                          ((p->colorFrom >> (8 * c)) & 0xFF) * (1 - t);
        }
        int32_t color = 0;
        // Channel 2 is taken first, so channel c lands back in byte c. A sum that is not at least
        // 0, including NaN, becomes 0, and a sum above 255 becomes 255.
        for (int c = 2; c >= 0; --c)
            color = color * 256 + (!(sums[c] >= 0) ? 0 : sums[c] > 255 ? 255 : static_cast<int32_t>(sums[c]));
        return color;
    }

    // With no argument the term is a constant, drawn as one row across the clip rectangle.
    // Otherwise each column from left + 1 to right is evaluated on its own, and that column's
    // errors are swallowed, so a failing column drops only its own sample.
    void Trace(const TTerm* term, tvariable* v) {
        if (!v) {
            const int32_t row = RoundToPixel(engine_.Evaluate(term) * r_.scaleY + r_.originY);
            r_.moveTo(r_.clipRect.left, row);
            r_.lineTo(r_.clipRect.right, row);
            return;
        }
        bool inside = false;
        std::optional<int32_t> previous;
        std::optional<double> a, b, c;
        // The column counter is 64-bit so that a right edge of INT32_MAX cannot overflow it.
        for (int64_t column = int64_t{r_.clipRect.left} + 1; column <= r_.clipRect.right; ++column) {
            const auto px = static_cast<int32_t>(column);
            try {
                // PixelSubtract gives the distance from the origin even when it does not fit in 32
                // bits; a column whose x is not finite is skipped.
                const double x = PixelSubtract(px, r_.originX) / r_.scaleX;
                if (!std::isfinite(x)) continue;
                engine_.SetVariableValue(v, x);
                // a, b and c hold the last three finite rows. They shift before evaluation, so a
                // skipped or failing column repeats the old c on the next shift.
                if (r_.showExtrema) {
                    a = b;
                    b = c;
                }
                const double row = engine_.Evaluate(term) * r_.scaleY + r_.originY;
                if (!std::isfinite(row)) continue;
                c = row;
                // A change in the direction of the rows marks the middle sample, one column back:
                // a vertical line from the origin row to that column's rounded row, in the
                // extremum colour, then back to the curve's colour.
                if (r_.showExtrema && previous && a && b && (*a < *b) != (*b < *c)) {
                    r_.setColor(r_.extremaColor);
                    r_.moveTo(px - 1, r_.originY);
                    r_.lineTo(px - 1, *previous);
                    r_.setColor(r_.currentColor);
                }
                const int32_t rounded = RoundToPixel(row);
                const int32_t top = r_.clipRect.top, bottom = r_.clipRect.bottom;
                // A row off the rectangle closes a visible run with a line to the edge it crossed.
                // Later samples outside draw nothing.
                if (rounded > bottom || rounded < top) {
                    if (inside) r_.lineTo(px, rounded > bottom ? bottom : top);
                    inside = false;
                } else {
                    if (inside) {
                        r_.lineTo(px, rounded);
                    } else if (!previous) {
                        r_.moveTo(px, rounded);
                    } else {
                        if (*previous > bottom) r_.moveTo(px - 1, bottom);
                        if (*previous < top) r_.moveTo(px - 1, top);
                        r_.lineTo(px, rounded);
                    }
                    inside = true;
                }
                // previous is set only by finite rows that were evaluated without error.
                previous = rounded;
            } catch (const EKorvexError&) {
            }
        }
    }

    TVirtualRenderer& r_;
    TKorvex& engine_;
};

// Parameters default to a red-to-blue blend unless a row gives colours.
struct TParameter {
    const char* name;
    double start, end, step;
    int32_t colorFrom = 0xFF0000;
    int32_t colorTo = 0x0000FF;
};

struct TFamilyCase {
    const char* name;
    const char* formula;
    std::vector<TParameter> parameters;
    // Rows default to 120 columns and to no change of the renderer's settings.
    int32_t columns = 120;
    std::function<void(TVirtualRenderer&)> adjust = [](TVirtualRenderer&) {};
};

std::ostream& operator<<(std::ostream& out, const TFamilyCase& row) {
    return out << row.name;
}

// What one drawing leaves: the calls, the error if one ended it, and the state after it.
struct TOutcome {
    std::vector<TCall> calls;
    std::string error;
    std::map<std::string, double> values;
    int32_t currentColor = 0;
    bool operator==(const TOutcome&) const = default;
};

// The family's formula in engine, its parameters swept as the row says.
TTerm* MakeFamily(TKorvex& engine, const TFamilyCase& row) {
    TTerm* formula = engine.MakeFormula("x", engine.Parse(row.formula, 0));
    for (const TParameter& p : row.parameters) {
        tvariable* v = engine.FindVariable(p.name);
        v->sweepStart = p.start;
        v->sweepEnd = p.end;
        v->sweepStep = p.step;
        v->colorFrom = p.colorFrom;
        v->colorTo = p.colorTo;
    }
    return formula;
}

TVirtualRenderer FamilyRenderer(TKorvex& engine, const TFamilyCase& row, unsigned threads) {
    TVirtualRenderer renderer;
    renderer.engine = &engine;
    // The origin sits in the middle column at row 100. At 10 pixels per unit, with a negative Y
    // scale, larger values go up.
    renderer.clipRect = {0, 0, row.columns, 200};
    renderer.originX = row.columns / 2;
    renderer.originY = 100;
    renderer.scaleX = 10;
    renderer.scaleY = -10;
    renderer.samplingThreads = threads;
    row.adjust(renderer);
    return renderer;
}

// Draws the family with the renderer, with the model when threads is 0, and records the outcome.
TOutcome DrawWith(TVirtualRenderer& renderer, TKorvex& engine, TTerm* formula, unsigned threads) {
    // The recorder is bound after the row's adjustment, so it sees every call either walk makes.
    TRecorder recorder;
    recorder.Bind(renderer);
    TOutcome outcome;
    try {
        if (threads == 0)
            TModelWalk(renderer).DrawFormula(formula, 0x123456);
        else
            renderer.DrawFormula(formula, 0x123456);
    } catch (const EKorvexError& error) {
        // Errors are kept as text, so an error that ends the picture must match between the model
        // and the renderer, like any call.
        outcome.error = error.what();
    } catch (const TDrawingStopped&) {
        outcome.error = "stopped";
    }
    outcome.calls = std::move(recorder.calls);
    // Every variable that has a value is recorded, so where the sweep leaves the parameters and
    // the argument is compared as well.
    for (const tvariable* v = engine.FirstVariable; v; v = v->next)
        if (v->value) outcome.values[v->name] = v->value->value;
    outcome.currentColor = renderer.currentColor;
    return outcome;
}

// Draws the family in an engine of its own: with the model when threads is 0.
TOutcome Draw(const TFamilyCase& row, unsigned threads) {
    TKorvex engine;
    TTerm* formula = MakeFamily(engine, row);
    TVirtualRenderer renderer = FamilyRenderer(engine, row, threads);
    return DrawWith(renderer, engine, formula, threads);
}

void ExpectSameOutcome(const TOutcome& actual, const TOutcome& expected, const std::string& where) {
    EXPECT_EQ(actual.error, expected.error) << where;
    EXPECT_EQ(actual.values, expected.values) << where;
    EXPECT_EQ(actual.currentColor, expected.currentColor) << where;
    // The sizes are asserted first so the loop below never indexes past either list; the first
    // differing call stops the comparison.
    ASSERT_EQ(actual.calls.size(), expected.calls.size()) << where;
    for (std::size_t i = 0; i < expected.calls.size(); ++i)
        ASSERT_EQ(actual.calls[i], expected.calls[i]) << "call " << i << ", " << where;
}

// One picture after the other of the family, each view changed from the last; the renderer keeps
// its samples from picture to picture when kept is set. The outcome of each picture.
std::vector<TOutcome> DrawViews(const TFamilyCase& row, unsigned threads, bool kept) {
    // One engine and one renderer serve all the pictures, so each change builds on the ones before
    // it, as do the kept samples. BeginPicture is called even when the samples are not handed to
    // the renderer.
    TKorvex engine;
    TTerm* formula = MakeFamily(engine, row);
    TVirtualRenderer renderer = FamilyRenderer(engine, row, threads);
    TKeptSamples keptSamples;
    if (kept) renderer.keptSamples = &keptSamples;
    tvariable* first = row.parameters.empty() ? nullptr : engine.FindVariable(row.parameters[0].name);
    const std::vector<std::function<void()>> changes = {
        [] {},
        [&] { renderer.originX += 7; },
        [&] {
            renderer.originX -= 20;
            renderer.originY += 3;
        },
        // Every column kept: the rows stay as they are for the next pan.
        [&] { renderer.originY -= 5; },
        // Stopped after a few curves; the next picture goes on from what it kept.
        [&] {
            // The counter is shared because std::function copies the lambda. The fourth curve
            // throws TDrawingStopped, which DrawWith records as "stopped".
            auto curves = std::make_shared<int>(0);
            renderer.beforeCurve = [curves] {
                if (++*curves == 4) throw TDrawingStopped();
            };
            renderer.originX += 3;
        },
        [&] {
            renderer.beforeCurve = {};
            renderer.originX -= 1;
        },
        [&] { renderer.originX += 3 * row.columns; },
        [&] { renderer.scaleX *= 2; },
        [&] {
            // The range changes between pictures: the first parameter's step is halved, or set to
            // 0.5 when it was 0. Rows without parameters skip this.
            if (first) first->sweepStep = first->sweepStep == 0.0 ? 0.5 : first->sweepStep / 2;
            renderer.originX += 5;
        },
        [&] { renderer.originX += 5; },
    };
    std::vector<TOutcome> outcomes;
    for (const auto& change : changes) {
        change();
        keptSamples.BeginPicture();
        outcomes.push_back(DrawWith(renderer, engine, formula, threads));
    }
    return outcomes;
}

class FamilyTest : public ::testing::TestWithParam<TFamilyCase> {};

TEST_P(FamilyTest, SampledOnSeveralThreadsDrawsAsThePlainWalk) {
    // Zero threads selects the model, which is the reference for the threaded drawings.
    const TOutcome expected = Draw(GetParam(), 0);
    ASSERT_FALSE(expected.calls.empty());
    for (unsigned threads : {1U, 2U, 3U})
        ExpectSameOutcome(Draw(GetParam(), threads), expected, std::to_string(threads) + " threads");
}

// Pans, a stop, a zoom and a changed range between the pictures: what a picture takes from the
// samples kept by the last ones changes none of its calls.
TEST_P(FamilyTest, KeptSamplesDrawAsFreshPictures) {
    for (unsigned threads : {1U, 2U}) {
        const std::vector<TOutcome> fresh = DrawViews(GetParam(), threads, false);
        const std::vector<TOutcome> kept = DrawViews(GetParam(), threads, true);
        for (std::size_t view = 0; view < fresh.size(); ++view)
            ExpectSameOutcome(kept[view], fresh[view],
                              "view " + std::to_string(view) + ", " + std::to_string(threads) + " threads");
    }
}

// A callback error ends only its column: every fifth line fails.
void FailEveryFifthLine(TVirtualRenderer& renderer) {
    // The count is shared among the copies of the callback. Each line goes to the lineTo that was
    // set before, and only then does every fifth call raise.
    auto lines = std::make_shared<int>(0);
    const auto record = renderer.lineTo;
    renderer.lineTo = [lines, record](int32_t x, int32_t y) {
        record(x, y);
        if (++*lines % 5 == 0) RaiseRangeError();
    };
}

INSTANTIATE_TEST_SUITE_P(
    Families, FamilyTest,
    ::testing::Values(
        TFamilyCase{"SineOverA", "sin(a x)/a", {{"a", -25, 25, 0.5}}},
        TFamilyCase{"FailingColumnsOfLn", "ln(a x)+b", {{"a", -2, 2, 0.5}, {"b", 0, 1, 1}}},
        TFamilyCase{"PolesAndClipping", "1/(x-a)", {{"a", -3, 3, 0.25}}},
        TFamilyCase{"ExtremumMarks", "a x^2+b x-sign(x)", {{"a", -1, 1, 0.5}, {"b", -2, 2, 1}}},
        TFamilyCase{"NoMarksWhenSwitchedOff",
                    "a x^2+b x",
                    {{"a", -1, 1, 0.5}, {"b", -2, 2, 1}},
                    120,
                    [](TVirtualRenderer& r) { r.showExtrema = false; }},
        TFamilyCase{"LimitOf5001Curves", "a x+b", {{"a", 0, 100, 1}, {"b", 0, 100, 1}}, 12},
        TFamilyCase{"ZeroAndNegativeSteps", "a x+b-c", {{"a", 0, 3, 0}, {"b", 1, 3, -1}, {"c", 0, 1, 0.5}}},
        TFamilyCase{"WideRangeOverflowsToNothing", "a x", {{"a", -1e308, 1e308, 1e308}}},
        TFamilyCase{"NegativeColourEndsThePicture", "a x", {{"a", 0, 1, 1, 0xFF, -1}}},
        TFamilyCase{
            "CallbackErrorsEndTheirColumns", "sin(a x)", {{"a", 0, 3, 0.25}}, 120, FailEveryFifthLine},
        TFamilyCase{"ColumnsFarFromTheOrigin",
                    "x+a",
                    {{"a", 0, 2, 1}},
                    120,
                    [](TVirtualRenderer& r) {
                        // The origin near INT32_MIN, with a huge scale, puts the columns'
                        // distances from the origin beyond 32 bits.
                        r.originX = INT32_MIN + 60;
                        r.scaleX = 1e9;
                    }},
        TFamilyCase{"SweptArgument", "x+a", {{"a", 0, 2, 1}, {"x", 0, 1, 1}}},
        TFamilyCase{"WiderThanASlice", "exp(a x)-x^a", {{"a", -3, 3, 0.5}}, 700},
        // Traced slice by slice: the curve goes on across the slices' seams.
        TFamilyCase{"OneCurveWiderThanASlice", "sin(x)-x/3", {}, 700},
        TFamilyCase{"SweptArgumentWiderThanASlice", "sin(x)+a", {{"a", 0, 1, 1}, {"x", 0, 1, 1}}, 700}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
