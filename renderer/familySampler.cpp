#include "familySampler.h"

#include <algorithm>

#include "columnEvaluator.h"
#include "stopGranularity.h"

namespace {

// Curves per block: enough to make the hand-over rare, few enough to keep every thread busy on a
// family of a few dozen curves.
constexpr int kBlockCurves = 8;

} // namespace

TFamilySampler::TFamilySampler(TCurveTerm body, const tvariable* argument, std::span<const double> xs,
                               const TVariableArray& sweep, TVariableValues start, int curveLimit,
                               unsigned threads, const TStopSignal* stop, TKeeping keeping)
    : body_(body), argument_(argument), xs_(xs), sweep_(sweep), blocksAhead_(2 * std::max(threads, 1U)),
      stop_(stop), columnsPerCheck_(ColumnsPerStopCheck(body.term)), keeping_(keeping),
      cursor_(sweep, THeldValues(std::move(start))), curvesLeft_(curveLimit) {
    for (unsigned i = 1; i < threads; ++i)
        threads_.emplace_back([this] { Work(); });
}

TFamilySampler::~TFamilySampler() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    threads_.clear();
}

// With the mutex held.
bool TFamilySampler::CanClaim() const {
    return !walkDone_ && !stopping_ && blocks_.size() < blocksAhead_;
}

// With the mutex held: the next block of combinations from the cursor on, or null at the end of the walk.
TFamilySampler::TBlock* TFamilySampler::Claim() {
    auto block = std::make_unique<TBlock>();
    block->first = claimed_;
    block->start = cursor_.values().values();
    while (block->count < kBlockCurves) {
        if (curvesLeft_ == 0 || !cursor_.Seek()) {
            walkDone_ = true;
            break;
        }
        cursor_.Advance();
        --curvesLeft_;
        ++block->count;
    }
    if (block->count == 0) return nullptr;
    claimed_ += block->count;
    blocks_.push_back(std::move(block));
    return blocks_.back().get();
}

// Without the mutex: replays the block's part of the walk on its own copy of the values. The columns
// are evaluated a few at a time, so that a stop is seen between two runs of them.
void TFamilySampler::Sample(TBlock& block) {
    const std::size_t columns = xs_.size();
    const std::size_t size = columns * static_cast<std::size_t>(block.count);
    block.y = std::make_unique_for_overwrite<double[]>(size);
    block.evaluated = std::make_unique_for_overwrite<uint8_t[]>(size);
    TSweepOdometer<THeldValues> walk(sweep_, THeldValues(std::move(block.start)));
    TColumnEvaluator evaluator;
    for (int curve = 0; curve < block.count && !stopping_; ++curve) {
        walk.Seek();
        const std::size_t offset = columns * curve;
        const std::span<double> y(block.y.get() + offset, columns);
        const std::span<uint8_t> evaluated(block.evaluated.get() + offset, columns);
        const int index = block.first + curve;
        TKeptFamily* kept = keeping_.family;
        const TColumnRange filled =
            kept ? kept->Fill(index, keeping_.firstDistance, y, evaluated) : TColumnRange{};
        SampleColumns(evaluator, walk.values().values(), 0, filled.first, y, evaluated);
        SampleColumns(evaluator, walk.values().values(), filled.last, columns, y, evaluated);
        // A curve the kept row gave every column of is kept there already.
        if (kept && (filled.first != 0 || filled.last != columns))
            kept->Keep(index, keeping_.firstDistance, y, evaluated);
        walk.Advance();
    }
}

void TFamilySampler::SampleColumns(TColumnEvaluator& evaluator, const TVariableValues& values,
                                   std::size_t first, std::size_t last, std::span<double> y,
                                   std::span<uint8_t> evaluated) {
    for (; first < last; first += columnsPerCheck_) {
        if (stop_) stop_->Check();
        const std::size_t width = std::min(columnsPerCheck_, last - first);
        body_.EvaluateColumns(evaluator, argument_, xs_.subspan(first, width), &values,
                              y.subspan(first, width), evaluated.subspan(first, width));
    }
}

void TFamilySampler::Work() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!CanClaim()) {
            if (walkDone_) return;
            changed_.wait(lock);
            continue;
        }
        TBlock* block = Claim();
        if (!block) return;
        lock.unlock();
        try {
            Sample(*block);
        } catch (...) {
            lock.lock();
            failure_ = std::current_exception();
            stopping_ = true;
            changed_.notify_all();
            return;
        }
        lock.lock();
        block->ready = true;
        changed_.notify_all();
    }
}

TFamilySampler::TCurve TFamilySampler::Curve(int index) {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (failure_) std::rethrow_exception(failure_);
        // Blocks before the one asked for have been drawn; their room goes to the other threads.
        bool freed = false;
        while (!blocks_.empty() && blocks_.front()->ready &&
               index >= blocks_.front()->first + blocks_.front()->count) {
            blocks_.pop_front();
            freed = true;
        }
        if (freed) changed_.notify_all();

        if (blocks_.empty()) {
            if (walkDone_) break;
        } else {
            const TBlock& front = *blocks_.front();
            if (index < front.first) break;
            if (front.ready && index < front.first + front.count) {
                const std::size_t columns = xs_.size();
                const std::size_t offset = columns * static_cast<std::size_t>(index - front.first);
                return {std::span<const double>(front.y.get() + offset, columns),
                        std::span<const uint8_t>(front.evaluated.get() + offset, columns)};
            }
        }
        TBlock* block = CanClaim() ? Claim() : nullptr;
        if (block) {
            lock.unlock();
            Sample(*block);
            lock.lock();
            block->ready = true;
            changed_.notify_all();
        } else if (!blocks_.empty() && !blocks_.front()->ready) {
            changed_.wait(lock);
        }
    }
    RaiseEngineError("internal error: the sampled family has no curve " + std::to_string(index));
}
