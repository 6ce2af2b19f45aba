/*
 * Keeps each family's sampled rows from one picture to the next and finds them again by key.
 * TFamilyKey gathers what the samples depend on. TKeptFamily holds one row per curve, with the
 * distance of its first column: Fill copies the overlap into a new picture and Keep stores a new
 * row. Every family counts its bytes in one atomic owned by TKeptSamples, against kBudget. After
 * BeginPicture, Family must be called in drawing order, because it only compares against the
 * family kept at the same position.
 */
#include "keptSamples.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "sweepOdometer.h"

TFamilyKey::TFamilyKey(TCurveTerm familyBody, const tvariable* familyArgument, double familyScaleX,
                       TVariableValues values, const TVariableArray& swept)
    : body(familyBody), argument(familyArgument), scaleX(familyScaleX), start(std::move(values)) {
    // The tracer leaves the argument at the last column's x; the samples never read it.
    if (argument) start.Set(argument, 0.0);
    // Each range is copied now, so a later change to a swept range makes the keys differ.
    for (const tvariable* parameter : swept)
        sweep.push_back({parameter, parameter->sweepStart, parameter->sweepEnd, parameter->sweepStep});
}

namespace {

// A column costs a double and an evaluated flag: 1400 columns take 12600 bytes.
std::size_t RowBytes(std::size_t columns) {
    return columns * (sizeof(double) + sizeof(uint8_t));
}

// -0 and 0 are told apart, as a division tells them apart.
bool SameBits(double a, double b) {
    // Unlike ==, a NaN equals a NaN with the same bits here.
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

} // namespace

bool TFamilyKey::operator==(const TFamilyKey& other) const {
    const auto sameRange = [](const TSweptRange& a, const TSweptRange& b) {
        return a.parameter == b.parameter && SameBits(a.start, b.start) && SameBits(a.end, b.end) &&
               SameBits(a.step, b.step);
    };
    return body.term == other.body.term && body.standIn == other.body.standIn && argument == other.argument &&
           SameBits(scaleX, other.scaleX) && start.SameBitsAs(other.start) &&
           std::equal(sweep.begin(), sweep.end(), other.sweep.begin(), other.sweep.end(), sameRange);
}

// The rows are sized once, so threads keeping different curves never resize the vector.
TKeptFamily::TKeptFamily(TFamilyKey key, std::atomic<std::size_t>& keptBytes)
    : key_(std::move(key)), keptBytes_(keptBytes), rows_(static_cast<std::size_t>(kCurveLimit) + 1) {}

TKeptFamily::~TKeptFamily() {
    // The bytes go back to the shared count, so other families can keep rows.
    for (const std::unique_ptr<TRow>& row : rows_)
        if (row) keptBytes_ -= RowBytes(row->y.size());
}

TKeptFamily::TOverlap TKeptFamily::Overlap(int curve, int64_t firstDistance, std::size_t columns) const {
    const auto at = static_cast<std::size_t>(curve);
    if (at >= rows_.size() || !rows_[at]) return {};
    const TRow& row = *rows_[at];
    // Asked from distance 10 for 100 columns, a row from 30 with 100 values gives first 30 and
    // last 110: columns 20 to 100, starting at row index 0.
    const int64_t first = std::max(firstDistance, row.firstDistance);
    const int64_t last = std::min(firstDistance + static_cast<int64_t>(columns),
                                  row.firstDistance + static_cast<int64_t>(row.y.size()));
    if (first >= last) return {};
    const auto to = static_cast<std::size_t>(first - firstDistance);
    return {{to, to + static_cast<std::size_t>(last - first)},
            static_cast<std::size_t>(first - row.firstDistance)};
}

std::size_t TKeptFamily::SharedColumns(int64_t firstDistance, std::size_t columns) const {
    // Only curve 0 is consulted.
    const TColumnRange shared = Overlap(0, firstDistance, columns).columns;
    return shared.last - shared.first;
}

TColumnRange TKeptFamily::Fill(int curve, int64_t firstDistance, std::span<double> y,
                               std::span<uint8_t> evaluated) const {
    const TOverlap overlap = Overlap(curve, firstDistance, y.size());
    const std::size_t count = overlap.columns.last - overlap.columns.first;
    // Nothing overlaps: y and evaluated are left as they were.
    if (count == 0) return {};
    const TRow& row = *rows_[static_cast<std::size_t>(curve)];
    const auto from = static_cast<std::ptrdiff_t>(overlap.rowFirst);
    const auto to = static_cast<std::ptrdiff_t>(overlap.columns.first);
    std::copy_n(row.y.begin() + from, count, y.begin() + to);
    std::copy_n(row.evaluated.begin() + from, count, evaluated.begin() + to);
    return overlap.columns;
}

void TKeptFamily::Keep(int curve, int64_t firstDistance, std::span<const double> y,
                       std::span<const uint8_t> evaluated) {
    const auto at = static_cast<std::size_t>(curve);
    if (at >= rows_.size()) return;
    std::unique_ptr<TRow>& row = rows_[at];
    const std::size_t bytes = RowBytes(y.size());
    const std::size_t before = row ? RowBytes(row->y.size()) : 0;
    // fetch_add claims the growth before the row is written, so threads keeping rows at the same
    // time cannot pass the budget together; on failure the growth is given back and the old row
    // stays.
    if (bytes > before && keptBytes_.fetch_add(bytes - before) + (bytes - before) > TKeptSamples::kBudget) {
        keptBytes_ -= bytes - before;
        return;
    }
    if (!row) row = std::make_unique<TRow>();
    // A shrinking row returns the difference; a row of the same size changes nothing in the count.
    if (bytes < before) keptBytes_ -= before - bytes;
    row->firstDistance = firstDistance;
    row->y.assign(y.begin(), y.end());
    row->evaluated.assign(evaluated.begin(), evaluated.end());
}

TKeptFamily& TKeptSamples::Family(TFamilyKey key) {
    // A family that moved to another place in the drawing order is not found and starts afresh.
    if (next_ < families_.size() && families_[next_]->key() == key) return *families_[next_++];
    auto family = std::make_unique<TKeptFamily>(std::move(key), keptBytes_);
    if (next_ < families_.size())
        families_[next_] = std::move(family);
    else
        families_.push_back(std::move(family));
    return *families_[next_++];
}
