#include "extremaLocus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "familyMembers.h"
#include "jumpTest.h"
#include "pixelArithmetic.h"
#include "signChange.h"

namespace {

// Locus points farther than this from the plot area break the line, so that a point near a pole
// cannot send a line through the whole picture.
constexpr double kFarthestPixel = 1E6;

using TBranch = std::vector<TWorldPoint>;

// An extremum's place in pixels (unrounded), with its number among the extrema of its member.
struct TPlaced {
    double column = 0.0;
    double row = 0.0;
    std::size_t index = 0;
};

// The point of `placed` (in column order) nearest to `to`, leaving out the one at position `skip`,
// and its distance; placed.size() when there is none. The search runs outwards from the column of `to`
// and stops where the columns alone are farther than the nearest so far.
std::size_t Nearest(const std::vector<TPlaced>& placed, const TPlaced& to, std::size_t skip,
                    double& distance) {
    const auto first = std::lower_bound(placed.begin(), placed.end(), to.column,
                                        [](const TPlaced& p, double column) { return p.column < column; });
    const auto start = static_cast<std::size_t>(first - placed.begin());
    std::size_t nearest = placed.size();
    distance = std::numeric_limits<double>::infinity();
    const auto consider = [&](std::size_t i) {
        if (i == skip) return;
        const double d = std::hypot(placed[i].column - to.column, placed[i].row - to.row);
        if (d < distance) {
            nearest = i;
            distance = d;
        }
    };
    for (std::size_t i = start; i < placed.size() && placed[i].column - to.column < distance; ++i)
        consider(i);
    for (std::size_t i = start; i-- > 0 && to.column - placed[i].column < distance;)
        consider(i);
    return nearest;
}

// How far the point at position i of `placed` lies from the nearest other one; infinite when it is alone.
double Spacing(const std::vector<TPlaced>& placed, std::size_t i) {
    double distance = 0.0;
    Nearest(placed, placed[i], i, distance);
    return distance;
}

// The branches of one kind of extremum, continued from member to member. An extremum continues the
// branch that ends at an extremum of the member before when the two are each other's nearest and lie
// less than half as far apart as each of them lies from the next extremum of its own member: a branch
// that moves less than that from one member to the next cannot be taken for its neighbour. Any other
// extremum starts a branch, and a branch that no extremum continues ends. A coarse step thus breaks a
// locus into pieces rather than join extrema across the picture.
class TBranches {
  public:
    explicit TBranches(const TRendererSettings& view) : view_(view) {}

    void EndAll() {
        for (TBranch& branch : active_)
            finished_.push_back(std::move(branch));
        active_.clear();
        ends_.clear();
    }

    /// The extrema of this kind of the next member, in column order.
    void Continue(const std::vector<TWorldPoint>& points) {
        const std::vector<TPlaced> placed = Placed(points);
        constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
        std::vector<std::size_t> continued(points.size(), kNone);
        for (std::size_t j = 0; j < placed.size(); ++j) {
            double distance = 0.0;
            const std::size_t end = Nearest(ends_, placed[j], kNone, distance);
            if (end == ends_.size()) continue;
            double back = 0.0;
            if (Nearest(placed, ends_[end], kNone, back) != j) continue;
            if (distance < Spacing(ends_, end) / 2 && distance < Spacing(placed, j) / 2)
                continued[placed[j].index] = ends_[end].index;
        }
        std::vector<TBranch> next;
        std::vector<bool> taken(active_.size(), false);
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (continued[i] == kNone) {
                next.push_back({points[i]});
                continue;
            }
            taken[continued[i]] = true;
            active_[continued[i]].push_back(points[i]);
            next.push_back(std::move(active_[continued[i]]));
        }
        for (std::size_t i = 0; i < active_.size(); ++i)
            if (!taken[i]) finished_.push_back(std::move(active_[i]));
        active_ = std::move(next);
        ends_ = placed;
    }

    const std::vector<TBranch>& All() {
        EndAll();
        return finished_;
    }

  private:
    // The points whose pixel place is finite, in column order; the others are joined to nothing.
    std::vector<TPlaced> Placed(const std::vector<TWorldPoint>& points) const {
        std::vector<TPlaced> placed;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const TPlaced p{points[i].x * view_.scaleX, points[i].y * view_.scaleY, i};
            if (std::isfinite(p.column) && std::isfinite(p.row)) placed.push_back(p);
        }
        std::stable_sort(placed.begin(), placed.end(),
                         [](const TPlaced& a, const TPlaced& b) { return a.column < b.column; });
        return placed;
    }

    const TRendererSettings& view_;
    std::vector<TBranch> active_; ///< each ends at an extremum of the last member, in its order
    std::vector<TPlaced> ends_;   ///< where they end, numbered as active_
    std::vector<TBranch> finished_;
};

bool HasSweptParameter(const TTerm* formula) {
    return std::any_of(formula->parameters.begin(), formula->parameters.end(),
                       [](const tvariable* p) { return IsSwept(*p); });
}

// The pixel of a world point, where it lies near enough to the plot area to be joined.
bool PixelOf(const TRendererSettings& view, TWorldPoint point, TPixelPoint& pixel) {
    const double column = point.x * view.scaleX + view.originX;
    const double row = point.y * view.scaleY + view.originY;
    const TPixelRect& clip = view.clipRect;
    if (!(column >= clip.left - kFarthestPixel && column <= clip.right + kFarthestPixel)) return false;
    if (!(row >= clip.top - kFarthestPixel && row <= clip.bottom + kFarthestPixel)) return false;
    return TryRoundToPixel(column, pixel.x) && TryRoundToPixel(row, pixel.y);
}

void DrawBranch(TVirtualRenderer& renderer, const TBranch& branch) {
    bool joined = false;
    for (const TWorldPoint& point : branch) {
        TPixelPoint pixel;
        if (!PixelOf(renderer, point, pixel)) {
            joined = false;
            continue;
        }
        if (joined)
            renderer.lineTo(pixel.x, pixel.y);
        else
            renderer.moveTo(pixel.x, pixel.y);
        joined = true;
    }
}

} // namespace

std::vector<TExtremum> CurveExtrema(TKorvex& engine, const TRendererSettings& view, TCurveTerm body,
                                    TCurveTerm slope, tvariable* x, const TStopSignal* stop) {
    const TRealFunction curve = [&](double at, double& value) {
        if (stop) stop->Check();
        engine.SetVariableValue(x, at);
        return body.TryEvaluate(engine, value);
    };
    const TRealFunction derivative = [&](double at, double& value) {
        if (stop) stop->Check();
        engine.SetVariableValue(x, at);
        return slope.TryEvaluate(engine, value);
    };
    std::vector<TSample> samples;
    for (int64_t column = int64_t{view.clipRect.left} + 1; column <= view.clipRect.right; ++column) {
        TSample sample{static_cast<int32_t>(column), (column - view.originX) / view.scaleX, 0.0};
        if (derivative(sample.x, sample.value) && std::isfinite(sample.value)) samples.push_back(sample);
    }
    const TRowMapping rows{view.scaleY, double(view.originY), double(view.clipRect.top),
                           double(view.clipRect.bottom)};
    std::vector<TExtremum> extrema;
    for (const auto& [before, after] : SignChanges(samples)) {
        const std::optional<double> at =
            RefineSignChange(derivative, before.x, before.value, after.x, after.value);
        double y = 0.0;
        double yBefore = 0.0;
        double yAfter = 0.0;
        if (!at || !curve(before.x, yBefore) || !curve(after.x, yAfter) || !curve(*at, y)) continue;
        if (JumpsBetween(curve, rows, before.x, yBefore, *at, y) ||
            JumpsBetween(curve, rows, *at, y, after.x, yAfter))
            continue;
        const bool risesBefore = (before.x < after.x ? before : after).value > 0.0;
        extrema.push_back({*at, y, risesBefore});
    }
    return extrema;
}

void DrawExtremaLocus(TVirtualRenderer& renderer, const TTerm* formula, const TTerm* standIn,
                      const TCurveTerm* slope) {
    tvariable* x = formula->argVariable;
    if (formula->kind != nkFormula || !x || !HasSweptParameter(formula)) return;
    TVariableArray kept = formula->parameters;
    kept.push_back(x);
    const TValueKeeper keeper(*renderer.engine, kept);
    const TCurveTerm curve(formula->body, standIn);
    std::optional<TDerivativeOf> made;
    if (!slope)
        slope = &made.emplace(*renderer.engine, curve, x,
                              formula->derivative ? formula->derivative->body : nullptr)
                     .Term();
    if (!*slope) return;

    TBranches maxima(renderer);
    TBranches minima(renderer);
    ForEachFamilyMember(*renderer.engine, formula, [&](int, bool newRun) {
        if (newRun) {
            maxima.EndAll();
            minima.EndAll();
        }
        std::vector<TWorldPoint> maximumPoints;
        std::vector<TWorldPoint> minimumPoints;
        for (const TExtremum& extremum :
             CurveExtrema(*renderer.engine, renderer, curve, *slope, x, renderer.stop))
            (extremum.maximum ? maximumPoints : minimumPoints).push_back({extremum.x, extremum.y});
        maxima.Continue(maximumPoints);
        minima.Continue(minimumPoints);
    });

    std::vector<TBranch> lines;
    for (TBranches* branches : {&maxima, &minima})
        for (const TBranch& branch : branches->All())
            if (branch.size() > 1) lines.push_back(branch);
    if (lines.empty()) return;
    if (renderer.setColor) renderer.setColor(renderer.extremaColor);
    for (const TBranch& line : lines)
        DrawBranch(renderer, line);
    if (renderer.setColor) renderer.setColor(renderer.currentColor);
}
