#pragma once

// Evaluation of one term for a row of pixel columns at once: each node is visited once per slice of
// columns and does its arithmetic in a plain loop over them, so the cost of walking the tree is
// shared by the whole slice. Every column gets exactly the value and the success that TryEvaluate
// gives for it alone: the same checked operations in the same order, each column keeping its own
// first failure.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "arithmetic.h"
#include "mathObjects.h"
#include "variableValues.h"

/// Holds the buffers of the walk; one evaluator per thread.
class TColumnEvaluator {
  public:
    /// Columns evaluated in one walk of the tree; longer rows are walked slice by slice, so that the
    /// buffers of a deep tree stay in the cache.
    static constexpr std::size_t kSliceWidth = 256;

    /// For every column i: results[i] and succeeded[i] (1 or 0) are what TryEvaluate gives with
    /// `argument` at xs[i] and every other variable at its value in `values`, or in the registry's
    /// records when `values` is null. `argument` may be null. The four spans have the same length.
    /// Reads the term and the values, writes nothing but the two output spans and its own buffers.
    void Evaluate(const TTerm* term, const tvariable* argument, std::span<const double> xs,
                  const TVariableValues* values, std::span<double> results, std::span<uint8_t> succeeded);

  private:
    /// The values of a node in the slice: the array `columns`, or `value` in every column when
    /// `columns` is null.
    struct TOperand {
        const double* columns;
        double value;
    };

    TOperand Values(const TTerm* t, double* out, int32_t level);
    TOperand Variable(const TTerm* t, double* out);
    TOperand Operator(const TTerm* t, double* out, int32_t level);
    TOperand Product(const TTerm* t, double* out, int32_t level);
    TOperand Function(const TTerm* t, double* out, int32_t level);
    /// 2 or 3 when t is the argument squared or cubed, else 0.
    int ArgumentPower(const TTerm* t) const;
    /// A number or another variable's value, when reading it cannot fail.
    bool FaultlessLeaf(const TTerm* t, double& value) const;
    /// A value for every column, its failure recorded in each column at its turn.
    TOperand Uniform(double value, TFault fault);
    /// The operand as an array: its own, or out filled with its value.
    const double* Columns(TOperand operand, double* out) const;
    double* Buffer(int32_t level);

    // The slice being walked.
    const tvariable* argument_ = nullptr;
    const double* xs_ = nullptr;
    const TVariableValues* values_ = nullptr;
    std::size_t width_ = 0;
    TFault faults_[kSliceWidth] = {};

    /// One slice per level of the tree, for the operands that wait beside a running result; made on
    /// first use and kept for the next evaluations.
    std::vector<std::unique_ptr<double[]>> buffers_;
};
