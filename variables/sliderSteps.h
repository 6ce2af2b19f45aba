#pragma once

// The positions of a parameter's slider: from the start of its range by its step up to its end.
// A range of more steps than a slider can tell apart is walked in larger steps.

#include "mathObjects.h"

/// More positions than this could not be told apart by the hand, and the slider's numbers are ints.
inline constexpr int kMostSliderPositions = 1'000'000;

class TSliderSteps {
  public:
    /// The positions of the parameter's range; a step of 0 is taken as 1, as the picture does.
    explicit TSliderSteps(const tvariable& parameter);

    /// The last position; the first is 0.
    int Last() const { return last_; }
    /// The value at a position, written as the window writes numbers, so that no rounding noise of
    /// the step's multiples shows: start + position · step, at most the end.
    double Value(int position) const;
    /// The position nearest to a value, within the range.
    int Position(double value) const;
    /// The value held within the range.
    double Clamped(double value) const;

  private:
    double start_;
    double end_;
    double step_;
    int last_ = 0;
};

/// Where an animation stands after steps steps from position first: back and forth between 0 and
/// last, or, with loop, from last on to 0 again.
int AnimatedPosition(int first, int last, long long steps, bool loop);
