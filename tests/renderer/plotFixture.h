#pragma once

// A 600 x 400 plot with its origin in the centre and the default scales, drawing into a recorder,
// with formulas made as the formula window makes them: a record with its derivative.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <iomanip>
#include <string>
#include <utility>
#include <vector>

#include "hoverQuery.h"
#include "plottedTerms.h"
#include "recorder.h"
#include "virtualRenderer.h"

class PlotFixture : public ::testing::Test {
  protected:
    TKorvex engine;
    TVirtualRenderer renderer;
    TRecorder recorder;
    std::deque<TPlottedTerms> plotted_; ///< released before the engine

    void SetUp() override {
        renderer.engine = &engine;
        renderer.clipRect = {0, 0, 600, 400};
        renderer.originX = 300;
        renderer.originY = 200;
        recorder.Bind(renderer);
    }

    /// A formula record of x with its derivative; the engine owns both.
    TTerm* Formula(const std::string& text) {
        TTerm* formula = engine.MakeFormula("x", engine.Parse(text, 0));
        formula->derivative = engine.DeriveFormula(formula);
        return formula;
    }

    tvariable* Sweep(const std::string& name, double start, double end, double step) {
        tvariable* parameter = engine.FindVariable(name);
        parameter->sweepStart = start;
        parameter->sweepEnd = end;
        parameter->sweepStep = step;
        return parameter;
    }

    /// The plotted terms of formula, and of its derivative record where derivatives are shown, with
    /// their slopes as the window asks about them; the fixture owns what they are made of.
    const std::vector<TPlottedTerm>& Plotted(const TTerm* formula, bool showDerivatives = false) {
        return Plotted(std::vector<const TTerm*>{formula}, showDerivatives);
    }

    /// The same for several formulas, drawn in their order.
    const std::vector<TPlottedTerm>& Plotted(const std::vector<const TTerm*>& formulas,
                                             bool showDerivatives = false) {
        return plotted_.emplace_back(engine, formulas, showDerivatives).Terms();
    }

    /// The extremum marks of the recorded calls: column and the row the mark reaches.
    std::vector<std::pair<int32_t, int32_t>> Marks() const {
        std::vector<std::pair<int32_t, int32_t>> marks;
        const std::vector<TCall>& calls = recorder.calls;
        for (std::size_t i = 0; i + 2 < calls.size(); ++i)
            if (calls[i] == Color(renderer.extremaColor) && calls[i + 1].kind == TCallKind::MoveTo &&
                calls[i + 2].kind == TCallKind::LineTo)
                marks.emplace_back(calls[i + 2].x, calls[i + 2].y);
        return marks;
    }
};

/// Whether got lies within 1E-12 of want, relative to want (absolute where want is 0).
inline ::testing::AssertionResult NearClosedForm(double got, double want) {
    const double tolerance = want == 0.0 ? 1E-15 : 1E-12 * std::fabs(want);
    if (std::fabs(got - want) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::setprecision(17) << got << " is not " << want;
}
