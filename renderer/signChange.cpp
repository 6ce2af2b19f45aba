/*
 * Finds zeros of a function of one variable by bisection over the doubles' order-preserving
 * integer keys, so a search ends at two neighbouring doubles. SignChanges picks the pairs of
 * samples that bracket a change of sign, and RefineSignChange narrows one such bracket, given the
 * function's values already known at its ends.
 */
#include "signChange.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Doubles mapped to integers in the same order, so that halving the distance between two keys
// reaches neighbouring doubles in at most 64 steps, whatever their magnitudes.
int64_t OrderedKey(double value) {
    const auto bits = std::bit_cast<int64_t>(value);
    // Positive doubles already sort as their bits; a negative one, whose bits read as a negative
    // integer, is mirrored so that a more negative double gets a smaller key. For example, -0.0
    // has bits INT64_MIN and gets key 0, the same as +0.0.
    return bits >= 0 ? bits : std::numeric_limits<int64_t>::min() - bits;
}

double FromOrderedKey(int64_t key) {
    return std::bit_cast<double>(key >= 0 ? key : std::numeric_limits<int64_t>::min() - key);
}

int64_t MiddleKey(int64_t a, int64_t b) {
    // Averages without overflow: it halves each key and adds back the 1 lost when both are odd, so
    // keys 3 and 5 give 1 + 2 + 1 = 4.
    return (a >> 1) + (b >> 1) + (a & b & 1);
}

} // namespace

std::optional<double> RefineSignChange(const TRealFunction& f, double lo, double flo, double hi, double fhi) {
    if (flo == 0.0) return lo;
    if (fhi == 0.0) return hi;
    if (!ChangesSign(flo, fhi)) return std::nullopt;
    int64_t loKey = OrderedKey(lo);
    int64_t hiKey = OrderedKey(hi);
    for (;;) {
        const int64_t middleKey = MiddleKey(loKey, hiKey);
        // The middle falls on an end only once the keys are neighbours or equal.
        if (middleKey == loKey || middleKey == hiKey) break;
        const double middle = FromOrderedKey(middleKey);
        double value = 0.0;
        if (!f(middle, value)) return std::nullopt;
        if (value == 0.0) return middle;
        // The middle replaces the end whose sign it shares, so the two ends keep opposite signs.
        if ((value < 0.0) == (flo < 0.0)) {
            loKey = middleKey;
            flo = value;
        } else {
            hiKey = middleKey;
            fhi = value;
        }
    }
    return std::fabs(flo) <= std::fabs(fhi) ? FromOrderedKey(loKey) : FromOrderedKey(hiKey);
}

std::vector<std::pair<TSample, TSample>> SignChanges(const std::vector<TSample>& samples) {
    std::vector<std::pair<TSample, TSample>> changes;
    const TSample* lastSigned = nullptr;
    for (const TSample& sample : samples) {
        // A zero is skipped, so each change is judged against the last nonzero sample, which
        // lastSigned points to inside samples.
        if (sample.value == 0.0) continue;
        if (lastSigned && (lastSigned->value < 0.0) != (sample.value < 0.0))
            changes.emplace_back(*lastSigned, sample);
        lastSigned = &sample;
    }
    return changes;
}
