/*
 * Maps slider positions to parameter values and back. The constructor orders the range, replaces a
 * zero step and caps the count. Value and Position then convert in either direction, and
 * AnimatedPosition works out in closed form where a play run stands.
 */
#include "sliderSteps.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

TSliderSteps::TSliderSteps(const tvariable& parameter)
    : start_(std::min(parameter.sweepStart, parameter.sweepEnd)),
      end_(std::max(parameter.sweepStart, parameter.sweepEnd)),
      step_(parameter.sweepStep == 0.0 ? 1.0 : std::fabs(parameter.sweepStep)) {
    // The width of a range from -1E308 to 1E308 is beyond a double; half of it is not.
    const double halfWidth = end_ / 2 - start_ / 2;
    // A range needing kMostSliderPositions or more steps, or giving NaN, gets the step width /
    // kMostSliderPositions instead.
    if (!(halfWidth / step_ < kMostSliderPositions / 2.0)) step_ = halfWidth / (kMostSliderPositions / 2.0);
    // The tiny factor keeps a count that rounds to just below a whole number. A NaN step fails the
    // test and leaves last_ at 0.
    if (step_ > 0.0) last_ = static_cast<int>(std::floor(halfWidth / step_ * 2 * (1 + 1E-12)));
    last_ = std::clamp(last_, 0, kMostSliderPositions);
}

// Halved, so that a range from -1E308 to 1E308 does not overflow.
double TSliderSteps::Value(int position) const {
    const double value = (start_ / 2 + position * step_ / 2) * 2;
    if (!(value < end_)) return end_;
    const std::string text = FormatNumber(value);
    double written = value;
    // Reparsing the written text turns 0.30000000000000004 into 0.3. If parsing fails, the raw
    // value stays.
    std::from_chars(text.data(), text.data() + text.size(), written);
    return std::clamp(written, start_, end_);
}

int TSliderSteps::Position(double value) const {
    if (!(value > start_)) return 0;
    // An overflowing difference, as 1E308 minus -1E308, becomes infinity and lands on last_.
    const double steps = std::nearbyint((value - start_) / step_);
    return steps >= last_ ? last_ : static_cast<int>(steps);
}

double TSliderSteps::Clamped(double value) const {
    return std::clamp(value, start_, end_);
}

int AnimatedPosition(int first, int last, long long steps, bool loop) {
    if (last <= 0) return 0;
    if (loop) return static_cast<int>((first + steps) % (last + 1LL));
    const long long turn = 2LL * last;
    // Back and forth repeats every 2·last steps, and places past last are on the way back. With
    // last 3, first 2 and 3 steps, place is 5, so the result is 6 - 5 = 1.
    const long long place = (first + steps) % turn;
    return static_cast<int>(place <= last ? place : turn - place);
}
