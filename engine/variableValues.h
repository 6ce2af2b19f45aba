#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "mathObjects.h"

/// Values of the registry's variables held by a caller instead of the shared records, indexed by
/// tvariable::index, so that several threads can evaluate different parameter combinations at once.
class TVariableValues {
  public:
    void Set(const tvariable* variable, double value) {
        const auto at = static_cast<std::size_t>(variable->index);
        if (at >= values_.size()) {
            values_.resize(at + 1, 0.0);
            isSet_.resize(at + 1, 0);
        }
        values_[at] = value;
        isSet_[at] = 1;
    }

    /// The variable's value here, or null when it has none.
    const double* Find(const tvariable* variable) const {
        const auto at = static_cast<std::size_t>(variable->index);
        return at < values_.size() && isSet_[at] ? &values_[at] : nullptr;
    }

    /// Whether both hold the same variables with values of the same bits: values that any
    /// evaluation tells apart, -0 from 0, are different, and a NaN is its own.
    bool SameBitsAs(const TVariableValues& other) const {
        return isSet_ == other.isSet_ && values_.size() == other.values_.size() &&
               std::memcmp(values_.data(), other.values_.data(), values_.size() * sizeof(double)) == 0;
    }

  private:
    std::vector<double> values_;
    std::vector<uint8_t> isSet_;
};
