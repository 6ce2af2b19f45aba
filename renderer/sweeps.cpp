#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "columnEvaluator.h"
#include "curveTracer.h"
#include "extremaLocus.h"
#include "familySampler.h"
#include "familySummary.h"
#include "keptSamples.h"
#include "korvexError.h"
#include "sweepOdometer.h"
#include "virtualRenderer.h"

namespace {

// Wider rows are traced curve by curve, so that the samples of a family never need much memory.
constexpr int64_t kMostSampledColumns = 1 << 16;

} // namespace

void TVirtualRenderer::DrawFormula(TTerm* term, int32_t color, const TTerm* standIn,
                                   const TCurveTerm* slope) {
    if (setColor) {
        currentColor = color;
        setColor(color);
    }
    if (term->kind != nkFormula) {
        if (beforeCurve) beforeCurve();
        TraceCurve(term, engine->FindVariable("x"), standIn);
        return;
    }
    if (term->argVariable == nullptr) term->argVariable = engine->FindVariable("x");

    TVariableArray sweep;
    for (tvariable* parameter : term->parameters) {
        engine->SetVariableValue(parameter, FirstSweptValue(*parameter));
        // A parameter whose range is a single value, or that stands on a slider, keeps its value
        // and is not swept.
        if (IsSwept(*parameter)) sweep.push_back(parameter);
    }
    if (sweep.empty()) {
        if (beforeCurve) beforeCurve();
        TraceCurve(term->body, term->argVariable, standIn);
        return;
    }
    SweepParameters(term, sweep, standIn);
    if (showExtremaLocus) DrawExtremaLocus(*this, term, standIn, slope);
}

// The walk runs over the registry's records, exactly as the curves are drawn. When the curves can be
// sampled apart from the records (they depend on the columns and the parameters only) other threads
// sample them ahead of the walk, and each curve is drawn from its samples.
void TVirtualRenderer::SweepParameters(const TTerm* formula, const TVariableArray& sweep,
                                       const TTerm* standIn) {
    tvariable* argument = formula->argVariable;
    std::vector<int32_t> pixels;
    std::vector<double> xs;
    std::optional<TFamilySampler> sampler;
    const bool sweepsArgument = std::find(sweep.begin(), sweep.end(), argument) != sweep.end();
    if (argument && !sweepsArgument && int64_t{clipRect.right} - clipRect.left <= kMostSampledColumns) {
        for (int64_t column = int64_t{clipRect.left} + 1; column <= clipRect.right; ++column) {
            double x = 0.0;
            if (!ColumnWorldX(*this, static_cast<int32_t>(column), x)) continue;
            pixels.push_back(static_cast<int32_t>(column));
            xs.push_back(x);
        }
        TVariableValues start;
        for (const tvariable* v = engine->FirstVariable; v; v = v->next)
            if (v->value) start.Set(v, v->value->value);
        // The columns' distances from the origin follow one another only where every column got through.
        const TCurveTerm body(formula->body, standIn);
        TFamilySampler::TKeeping keeping;
        if (keptSamples && static_cast<int64_t>(xs.size()) == int64_t{clipRect.right} - clipRect.left) {
            keeping.family = &keptSamples->Family(TFamilyKey(body, argument, scaleX, start, sweep));
            keeping.firstDistance = int64_t{clipRect.left} + 1 - originX;
        }
        // Where the kept curves share most columns with the view few evaluations are left, and
        // handing them to other threads would cost more than it saves.
        const bool mostKept =
            keeping.family &&
            2 * keeping.family->SharedColumns(keeping.firstDistance, xs.size()) >= xs.size();
        const unsigned threads = mostKept ? 1U : std::max(samplingThreads, 1U);
        sampler.emplace(body, argument, xs, sweep, std::move(start), kCurveLimit + 1, threads, stop, keeping);
    }

    TSweepOdometer<TRecordValues> walk(sweep, TRecordValues(*engine));
    int curvesLeft = kCurveLimit;
    for (int curve = 0; walk.Seek(); ++curve) {
        CheckStop();
        if (beforeCurve) beforeCurve();
        if (setColor) {
            currentColor = BlendedColor(sweep);
            setColor(currentColor);
        }
        if (sampler) {
            const TFamilySampler::TCurve samples = sampler->Curve(curve);
            TCurveTracer tracer(*this, TCurveTerm(formula->body, standIn), argument);
            for (std::size_t first = 0; first < xs.size(); first += TColumnEvaluator::kSliceWidth) {
                CheckStop();
                const std::size_t width = std::min(TColumnEvaluator::kSliceWidth, xs.size() - first);
                tracer.Columns(std::span(pixels).subspan(first, width), std::span(xs).subspan(first, width),
                               samples.evaluated.subspan(first, width), samples.y.subspan(first, width));
            }
        } else {
            TraceCurve(formula->body, argument, standIn);
        }
        if (curvesLeft <= 0) return;
        --curvesLeft;
        walk.Advance();
    }
}

// The same walk as SweepParameters over values held apart, from every parameter at its start.
int TVirtualRenderer::CurveCount(const TTerm* term) {
    if (term->kind != nkFormula) return 1;
    TVariableArray sweep;
    TVariableValues start;
    for (tvariable* parameter : term->parameters) {
        start.Set(parameter, FirstSweptValue(*parameter));
        if (IsSwept(*parameter)) sweep.push_back(parameter);
    }
    if (sweep.empty()) return 1;
    TSweepOdometer<THeldValues> walk(sweep, THeldValues(std::move(start)));
    int curves = 0;
    for (; walk.Seek() && curves <= kCurveLimit; ++curves)
        walk.Advance();
    return curves;
}

int32_t TVirtualRenderer::BlendedColor(const TVariableArray& sweep) const {
    std::vector<double> values;
    values.reserve(sweep.size());
    for (const tvariable* parameter : sweep)
        values.push_back(parameter->value->value);
    return BlendedSweepColor(sweep, values);
}
