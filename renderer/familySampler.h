#pragma once

// Samples the curves of a family on several threads while the caller draws them in order. The curves
// are handed out in blocks of consecutive combinations; each block starts from a copy of the
// parameter values, so no thread writes the registry's records, and the term is only read. The
// calling thread samples too whenever the next curve it needs is not ready; the other threads stay a
// bounded number of blocks ahead of the drawing, which bounds the memory. A stop requested on the
// picture ends the sampling after the run of columns each thread is at. Curves kept from the last
// picture give the columns they hold; only the others are evaluated.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "columnEvaluator.h"
#include "curveTerm.h"
#include "keptSamples.h"
#include "mathObjects.h"
#include "sweepOdometer.h"
#include "variableValues.h"
#include "virtualRenderer.h"

class TFamilySampler {
  public:
    /// The samples of one curve, one per column of the family's columns.
    struct TCurve {
        std::span<const double> y;
        std::span<const uint8_t> evaluated;
    };

    /// Where the samples of a family are kept for the next picture: the kept family, and the distance
    /// of the first of the columns from the origin, the others following one by one.
    struct TKeeping {
        TKeptFamily* family = nullptr;
        int64_t firstDistance = 0;
    };

    /// Samples `body` with `argument` at the columns xs for the combinations of `sweep`, from `start`
    /// (every variable of the body has a value there), at most `curveLimit` curves, on `threads`
    /// threads counting the caller's. With a kept family, the columns it holds are taken from it and
    /// every curve sampled is kept in it. The spans, the term, the kept family and stop (when set) must
    /// outlive the sampler.
    TFamilySampler(TCurveTerm body, const tvariable* argument, std::span<const double> xs,
                   const TVariableArray& sweep, TVariableValues start, int curveLimit, unsigned threads,
                   const TStopSignal* stop, TKeeping keeping);
    /// Stops the other threads and waits for them.
    ~TFamilySampler();
    TFamilySampler(const TFamilySampler&) = delete;
    TFamilySampler& operator=(const TFamilySampler&) = delete;

    /// The samples of curve `index`, counted from 0 in the order of the walk; waits until they are
    /// ready. Curves are asked for in order; the samples stay valid until a later block is asked for.
    /// Throws TDrawingStopped once a stop is requested.
    TCurve Curve(int index);

  private:
    struct TBlock {
        int first = 0;
        int count = 0;
        TVariableValues start;
        // Left uninitialised: the evaluator writes every column, and clearing them first cost as
        // much as a tenth of the sampling.
        std::unique_ptr<double[]> y;
        std::unique_ptr<uint8_t[]> evaluated;
        bool ready = false;
    };

    bool CanClaim() const;
    TBlock* Claim();
    void Sample(TBlock& block);
    /// Evaluates the columns [first, last) of one curve, a run at a time between looks at stop_.
    void SampleColumns(TColumnEvaluator& evaluator, const TVariableValues& values, std::size_t first,
                       std::size_t last, std::span<double> y, std::span<uint8_t> evaluated);
    void Work();

    const TCurveTerm body_;
    const tvariable* argument_;
    std::span<const double> xs_;
    const TVariableArray& sweep_;
    const std::size_t blocksAhead_;
    const TStopSignal* stop_;
    const std::size_t columnsPerCheck_; ///< columns evaluated between two looks at stop_
    const TKeeping keeping_;

    std::mutex mutex_;
    std::condition_variable changed_;
    TSweepOdometer<THeldValues> cursor_; ///< the first combination nobody has claimed yet
    int curvesLeft_;                     ///< curves that may still be claimed
    bool walkDone_ = false;
    int claimed_ = 0;                            ///< curves claimed so far
    std::deque<std::unique_ptr<TBlock>> blocks_; ///< from the block being drawn on
    std::exception_ptr failure_;
    std::atomic<bool> stopping_ = false;
    std::vector<std::jthread> threads_;
};
