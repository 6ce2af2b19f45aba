#pragma once

// The samples of a picture's families, kept for the next picture of the same formulas. A pan moves
// the view by whole pixels, and a column at the same distance from the origin has the same world x,
// so its samples are the same bits: the next picture evaluates only the columns the pan uncovered.
// A family is known again by everything its samples depend on; any other family starts afresh.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "curveTerm.h"
#include "mathObjects.h"
#include "variableValues.h"

/// What the samples of a family depend on besides the columns' distances from the origin.
struct TFamilyKey {
    struct TSweptRange {
        const tvariable* parameter = nullptr;
        double start = 0.0;
        double end = 0.0;
        double step = 0.0;
    };

    TCurveTerm body;
    const tvariable* argument = nullptr;
    double scaleX = 0.0;
    TVariableValues start; ///< every variable at the start of the walk, the argument's value left out
    std::vector<TSweptRange> sweep;

    TFamilyKey(TCurveTerm familyBody, const tvariable* familyArgument, double familyScaleX,
               TVariableValues values, const TVariableArray& swept);
    bool operator==(const TFamilyKey& other) const;
};

/// The columns of a curve, by index, that a kept family filled in.
struct TColumnRange {
    std::size_t first = 0;
    std::size_t last = 0; ///< one past the last
};

/// The kept samples of one family, a row per curve. Each curve is filled and kept only by the thread
/// that samples it.
class TKeptFamily {
  public:
    TKeptFamily(TFamilyKey key, std::atomic<std::size_t>& keptBytes);
    ~TKeptFamily();
    TKeptFamily(const TKeptFamily&) = delete;
    TKeptFamily& operator=(const TKeptFamily&) = delete;

    const TFamilyKey& key() const { return key_; }
    /// How many of the columns whose distances start at firstDistance the family's first curve
    /// holds: what the family shares with a view.
    std::size_t SharedColumns(int64_t firstDistance, std::size_t columns) const;

    /// Copies into y and evaluated, the samples of curve `curve` at the columns whose distances from
    /// the origin start at firstDistance, those columns the kept row holds; the range they lie in.
    TColumnRange Fill(int curve, int64_t firstDistance, std::span<double> y,
                      std::span<uint8_t> evaluated) const;
    /// Keeps the samples of curve `curve`, its columns' distances starting at firstDistance, for the
    /// next picture; not when the rows kept would take more than the budget.
    void Keep(int curve, int64_t firstDistance, std::span<const double> y,
              std::span<const uint8_t> evaluated);

  private:
    // The columns, counted from firstDistance, that the curve's row holds too, and where the first
    // of them stands in the row.
    struct TOverlap {
        TColumnRange columns;
        std::size_t rowFirst = 0;
    };
    TOverlap Overlap(int curve, int64_t firstDistance, std::size_t columns) const;

    struct TRow {
        int64_t firstDistance = 0;
        std::vector<double> y;
        std::vector<uint8_t> evaluated;
    };

    TFamilyKey key_;
    std::atomic<std::size_t>& keptBytes_;
    /// As many as one picture draws of a family, made in the constructor: the threads only ever
    /// touch the rows of their own curves.
    std::vector<std::unique_ptr<TRow>> rows_;
};

/// The kept families of the pictures drawn from one copy of the formulas, in the order a picture
/// draws them. Used by one picture at a time.
class TKeptSamples {
  public:
    /// At most this many bytes of samples are kept: a family of 5001 curves over 1400 columns.
    static constexpr std::size_t kBudget = std::size_t{64} << 20;

    /// The next picture's families are met from the first again.
    void BeginPicture() { next_ = 0; }
    /// The kept family for the picture's next family: the last picture's at the same place when it
    /// has the same key, else a new one.
    TKeptFamily& Family(TFamilyKey key);

  private:
    std::atomic<std::size_t> keptBytes_ = 0;
    std::vector<std::unique_ptr<TKeptFamily>> families_;
    std::size_t next_ = 0;
};
