#pragma once

// The walk through the parameter combinations of a family, like an odometer whose fastest digit is the
// first parameter of the sweep: each parameter walks from its start by its step while it stays within
// its range. The same walk runs over the registry's records, as the picture is drawn, and over values
// held apart, as the curves are sampled on other threads; both meet the same combinations in the
// same order because they do the same arithmetic.

#include <cstddef>
#include <utility>

#include "mathObjects.h"
#include "variableValues.h"

/// One picture draws at most this many curves of a family plus one, which bounds the time of a sweep.
inline constexpr int kCurveLimit = 5000;

/// The parameters' values in the registry's records.
class TRecordValues {
  public:
    explicit TRecordValues(TKorvex& engine) : engine_(engine) {}
    double Get(const tvariable* parameter) const { return parameter->value->value; }
    void Set(tvariable* parameter, double value) { engine_.SetVariableValue(parameter, value); }

  private:
    TKorvex& engine_;
};

/// The parameters' values held apart from the registry; every swept parameter has one.
class THeldValues {
  public:
    explicit THeldValues(TVariableValues values) : values_(std::move(values)) {}
    double Get(const tvariable* parameter) const { return *values_.Find(parameter); }
    void Set(const tvariable* parameter, double value) { values_.Set(parameter, value); }
    const TVariableValues& values() const { return values_; }

  private:
    TVariableValues values_;
};

template <typename Values> class TSweepOdometer {
  public:
    TSweepOdometer(const TVariableArray& sweep, Values values) : sweep_(sweep), values_(std::move(values)) {}

    /// Goes on from the current values to the next combination to draw; false when the walk is done,
    /// with every parameter back at its start. Only the parameter being tested is compared with its
    /// range, since those before it have just been reset.
    bool Seek() {
        for (;;) {
            tvariable* parameter = sweep_[digit_];
            const double value = values_.Get(parameter);
            if (parameter->sweepStart <= value && value <= parameter->sweepEnd) return true;
            values_.Set(parameter, parameter->sweepStart);
            if (digit_ == sweep_.size() - 1) return false;
            ++digit_;
            tvariable* next = sweep_[digit_];
            values_.Set(next, values_.Get(next) + Step(next));
        }
    }

    /// Leaves the combination found by Seek for the one after it.
    void Advance() {
        tvariable* fastest = sweep_[0];
        values_.Set(fastest, values_.Get(fastest) + Step(fastest));
        digit_ = 0;
    }

    /// Whether the last Seek moved a slower parameter than the first one.
    bool Carried() const { return digit_ > 0; }

    const Values& values() const { return values_; }

  private:
    static double Step(const tvariable* parameter) {
        return parameter->sweepStep == 0.0 ? 1.0 : parameter->sweepStep;
    }

    const TVariableArray& sweep_;
    Values values_;
    std::size_t digit_ = 0;
};
