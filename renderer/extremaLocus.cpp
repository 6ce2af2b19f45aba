#include "extremaLocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "familyMembers.h"
#include "jumpTest.h"
#include "pixelArithmetic.h"
#include "signChange.h"

namespace {

// Locus points farther than this from the plot area break the line, so that a point near a pole
// cannot send a line through the whole picture.
constexpr double kFarthestPixel = 1E6;

using TBranch = std::vector<TWorldPoint>;

// The branches of one kind of extremum, continued from member to member.
class TBranches {
  public:
    explicit TBranches(const TRendererSettings& view) : view_(view) {}

    void EndAll() {
        for (TBranch& branch : active_)
            finished_.push_back(std::move(branch));
        active_.clear();
    }

    void Continue(const std::vector<TWorldPoint>& points) {
        if (points.size() == active_.size()) {
            for (std::size_t i = 0; i < points.size(); ++i)
                active_[i].push_back(points[i]);
            return;
        }
        std::vector<TBranch> next;
        std::vector<bool> taken(active_.size(), false);
        for (const TWorldPoint& point : points) {
            std::size_t nearest = active_.size();
            double nearestDistance = std::numeric_limits<double>::infinity();
            for (std::size_t i = 0; i < active_.size(); ++i) {
                const double distance = PixelDistance(active_[i].back(), point);
                if (!taken[i] && distance < nearestDistance) {
                    nearest = i;
                    nearestDistance = distance;
                }
            }
            if (nearest == active_.size()) {
                next.push_back({point});
                continue;
            }
            taken[nearest] = true;
            active_[nearest].push_back(point);
            next.push_back(std::move(active_[nearest]));
        }
        for (std::size_t i = 0; i < active_.size(); ++i)
            if (!taken[i]) finished_.push_back(std::move(active_[i]));
        active_ = std::move(next);
    }

    const std::vector<TBranch>& All() {
        EndAll();
        return finished_;
    }

  private:
    double PixelDistance(TWorldPoint a, TWorldPoint b) const {
        return std::hypot((a.x - b.x) * view_.scaleX, (a.y - b.y) * view_.scaleY);
    }

    const TRendererSettings& view_;
    std::vector<TBranch> active_;
    std::vector<TBranch> finished_;
};

bool HasSweptParameter(const TTerm* formula) {
    return std::any_of(formula->parameters.begin(), formula->parameters.end(),
                       [](const tvariable* p) { return p->sweepStart != p->sweepEnd; });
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

// The derivative of a record's body: the record's own, or one made for the derivative record.
class TSlopeOf {
  public:
    TSlopeOf(TKorvex& engine, const TTerm* formula) : engine_(engine) {
        if (formula->derivative) {
            slope_ = formula->derivative->body;
            return;
        }
        try {
            made_ = engine.Derive(formula->body, formula->argVariable);
            slope_ = made_;
        } catch (const EKorvexError&) {
            // Too large to differentiate: no locus.
        }
    }
    TSlopeOf(const TSlopeOf&) = delete;
    TSlopeOf& operator=(const TSlopeOf&) = delete;
    ~TSlopeOf() {
        if (made_) engine_.FreeTerm(made_);
    }
    const TTerm* Term() const { return slope_; }

  private:
    TKorvex& engine_;
    TTerm* made_ = nullptr;
    const TTerm* slope_ = nullptr;
};

} // namespace

std::vector<TExtremum> CurveExtrema(TKorvex& engine, const TRendererSettings& view, const TTerm* body,
                                    const TTerm* slope, tvariable* x, const TStopSignal* stop) {
    const TRealFunction curve = [&](double at, double& value) {
        if (stop) stop->Check();
        engine.SetVariableValue(x, at);
        return engine.TryEvaluate(body, value);
    };
    const TRealFunction derivative = [&](double at, double& value) {
        if (stop) stop->Check();
        engine.SetVariableValue(x, at);
        return engine.TryEvaluate(slope, value);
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

void DrawExtremaLocus(TVirtualRenderer& renderer, const TTerm* formula) {
    tvariable* x = formula->argVariable;
    if (formula->kind != nkFormula || !x || !HasSweptParameter(formula)) return;
    TVariableArray kept = formula->parameters;
    kept.push_back(x);
    const TValueKeeper keeper(*renderer.engine, kept);
    const TSlopeOf slope(*renderer.engine, formula);
    if (!slope.Term()) return;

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
             CurveExtrema(*renderer.engine, renderer, formula->body, slope.Term(), x, renderer.stop))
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
