#include "stopGranularity.h"

#include <algorithm>

#include "columnEvaluator.h"

namespace {

// Node evaluations between two looks at the stop signal: well under a millisecond of work.
constexpr std::size_t kEvaluationsPerCheck = std::size_t{1} << 16;

// The nodes of a term; its height is bounded, so the recursion is too.
std::size_t Nodes(const TTerm* term) {
    if (!term) return 0;
    switch (term->kind) {
    case nkNumber: return 1;
    case nkVariable: return 1 + Nodes(term->exponent);
    case nkOperator: return 1 + Nodes(term->left) + Nodes(term->right);
    case nkProduct: {
        std::size_t nodes = 1 + Nodes(term->coefficient);
        for (const TFactorCell* factor = term->factors; factor; factor = factor->next)
            nodes += Nodes(factor->term);
        return nodes;
    }
    case nkFunction: return 1 + Nodes(term->argument);
    case nkFormula: return 1 + Nodes(term->body);
    }
    return 1;
}

} // namespace

std::size_t ColumnsPerStopCheck(const TTerm* term) {
    const std::size_t nodes = std::max<std::size_t>(Nodes(term), 1);
    return std::clamp<std::size_t>(kEvaluationsPerCheck / nodes, 1, TColumnEvaluator::kSliceWidth);
}
