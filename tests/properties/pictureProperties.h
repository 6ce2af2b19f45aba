#pragma once

// Properties of the picture pipeline over random families and views, shared by the deterministic
// table of the test command and the picture fuzzer. A case is a formula text with swept parameters
// and a view; running it draws the family with one, two and three sampling threads, with and without
// jumps left out, draws the locus of its extrema and asks what lies at some pixels, and checks each
// outcome against an answer worked out apart from the code that gives it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "virtualRenderer.h"

/// Choices taken from the given bytes first, then from a generator seeded by them, so that a fuzzer
/// can steer the first ones and every input still makes a whole case.
class TChoices {
  public:
    TChoices(std::span<const uint8_t> bytes, uint64_t seed) : bytes_(bytes), state_(seed) {}

    uint64_t Next();
    /// A number from 0 to n - 1; n must be positive.
    uint64_t Below(uint64_t n) { return Next() % n; }
    /// A number from lo to hi.
    double Uniform(double lo, double hi) { return lo + (hi - lo) * (double(Next() >> 11) * 0x1p-53); }
    bool OneIn(uint64_t n) { return Below(n) == 0; }

  private:
    std::span<const uint8_t> bytes_;
    uint64_t state_;
};

struct TSweepChoice {
    std::string name;
    double start = 0.0;
    double end = 0.0;
    double step = 0.0;
};

struct TPictureCase {
    std::string formula;
    uint8_t options = 0;
    std::vector<TSweepChoice> parameters; ///< every parameter of the formula, swept or not
    TRendererSettings view;
    bool showDerivative = false; ///< the derivative record is drawn and asked about as well
    uint64_t hoverSeed = 0;      ///< chooses the pixels asked about
    int hoverQueries = 0;
};

/// A formula text made into a case: a family of up to three swept parameters (the formula's own, or
/// ones a random wrapping adds), with odd steps, in a view of random extent, offset and scales. The
/// size of the picture is bounded by the term's size, so that a case runs in a fraction of a second.
/// Nothing when the text is no formula.
std::optional<TPictureCase> RandomPictureCase(const std::string& text, uint8_t options, TChoices& choices);

/// The case as text that reproduces it.
std::string Describe(const TPictureCase& pictureCase);

/// What the case broke; empty when every property holds.
std::vector<std::string> CheckPictureCase(const TPictureCase& pictureCase);
