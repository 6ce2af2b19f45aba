#include "hoverQuery.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "familyMembers.h"
#include "jumpTest.h"
#include "signChange.h"

namespace {

struct TPoint {
    double x = 0.0;
    double y = 0.0;
};

struct TLine {
    TPoint from;
    TPoint to;
};

// Squared, so that the many lines near the mouse cost no square root each.
double SquaredDistance(TPoint p, const TLine& line) {
    const double dx = line.to.x - line.from.x;
    const double dy = line.to.y - line.from.y;
    const double length = dx * dx + dy * dy;
    double t = length > 0.0 ? ((p.x - line.from.x) * dx + (p.y - line.from.y) * dy) / length : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = p.x - (line.from.x + t * dx);
    const double ey = p.y - (line.from.y + t * dy);
    return ex * ex + ey * ey;
}

// What TraceCurve draws on a strip of columns, taken apart into curve lines and extremum marks. A
// mark is the one line drawn in the extremum colour, which the strip's curve colour never is.
class TStripRecorder {
  public:
    std::vector<TLine> curveLines;
    std::vector<TLine> marks; ///< from the axis to the curve

    void Bind(TVirtualRenderer& strip) {
        const int32_t extremaColor = strip.extremaColor;
        strip.moveTo = [this](int32_t x, int32_t y) {
            if (state_ == TState::MarkColor) state_ = TState::MarkStarted;
            pen_ = {double(x), double(y)};
        };
        strip.lineTo = [this](int32_t x, int32_t y) {
            const TLine line{pen_, {double(x), double(y)}};
            if (state_ == TState::MarkStarted)
                marks.push_back(line);
            else
                curveLines.push_back(line);
            state_ = TState::Curve;
            pen_ = line.to;
        };
        strip.setColor = [this, extremaColor](int32_t color) {
            state_ = color == extremaColor ? TState::MarkColor : TState::Curve;
        };
    }

    void Clear() {
        curveLines.clear();
        marks.clear();
        state_ = TState::Curve;
    }

  private:
    enum class TState { Curve, MarkColor, MarkStarted };
    TState state_ = TState::Curve;
    TPoint pen_;
};

enum class TCandidateKind { Mark, Zero, Intersection, Inflection, Curve };

// Something near the mouse, remembered by its member so that only the winner is refined.
struct TCandidate {
    TCandidateKind kind = TCandidateKind::Curve;
    double distance = std::numeric_limits<double>::infinity();
    int drawingOrder = 0; ///< later curves lie on top
    std::size_t plotted = 0;
    int member = 0;
    int32_t column = 0;      ///< a mark's column, a curve's column nearest the mouse, a sign change's first
    int32_t otherColumn = 0; ///< a sign change's second column
    std::size_t otherPlotted = 0; ///< an intersection's other curve
    int otherMember = 0;
};

// A curve that passes near the mouse, with its values at the columns around it (NaN where it has
// none), which other curves near the mouse are compared with for crossings.
struct TNearCurve {
    double distance = 0.0;
    int drawingOrder = 0;
    std::size_t plotted = 0;
    int member = 0;
    int32_t firstColumn = 0;
    std::vector<double> values;
};

// A function of x for one term, with the member's parameters as they are set. Each evaluation looks
// at the view's stop signal first, so that a question about a heavy formula stops as a picture does.
TRealFunction FunctionOf(const TVirtualRenderer& view, TCurveTerm term, tvariable* x) {
    TKorvex& engine = *view.engine;
    return [&engine, &view, term, x](double at, double& value) {
        view.CheckStop();
        engine.SetVariableValue(x, at);
        return term.TryEvaluate(engine, value);
    };
}

// The point between a and b where f is highest (or lowest), for a curve with one extremum there; it
// stops where f has no value.
double GoldenSectionSearch(const TRealFunction& f, double a, double b, bool highest) {
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    const auto better = [&](double x, double y, double& value) {
        double fx = 0.0;
        double fy = 0.0;
        if (!f(x, fx) || !f(y, fy)) return false;
        value = highest ? (fx > fy ? 1.0 : -1.0) : (fx < fy ? 1.0 : -1.0);
        return true;
    };
    for (int step = 0; step < 100 && a != b; ++step) {
        const double x = b - ratio * (b - a);
        const double y = a + ratio * (b - a);
        double firstIsBetter = 0.0;
        if (!better(x, y, firstIsBetter)) break;
        if (firstIsBetter > 0)
            b = y;
        else
            a = x;
    }
    return a + (b - a) / 2;
}

class THoverSearch {
  public:
    THoverSearch(const TVirtualRenderer& view, const std::vector<TPlottedTerm>& plotted, int32_t mouseX,
                 int32_t mouseY)
        : view_(view), engine_(*view.engine), plotted_(plotted), mouseX_(mouseX), mouseY_(mouseY) {}

    THoverAnswer Run() {
        if (mouseX_ <= view_.clipRect.left || mouseX_ > view_.clipRect.right) return {};
        for (std::size_t index = 0; index < plotted_.size(); ++index)
            Collect(index);
        CollectIntersections();
        std::sort_heap(points_.begin(), points_.end(), Nearer);
        for (const TCandidate& point : points_)
            if (std::optional<THoverAnswer> answer = Resolve(point)) return *answer;
        if (curve_.distance <= kHoverReach)
            if (std::optional<THoverAnswer> answer = Resolve(curve_)) return *answer;
        return {};
    }

  private:
    double WorldX(int32_t column) const { return (int64_t{column} - view_.originX) / view_.scaleX; }
    double RowOf(double y) const { return y * view_.scaleY + view_.originY; }
    int32_t FirstColumn() const { return view_.clipRect.left + 1; }
    int32_t LastColumn() const { return view_.clipRect.right; }

    void Collect(std::size_t index) {
        const TTerm* formula = plotted_[index].formula;
        tvariable* x = formula->argVariable;
        if (!x) return;
        TVirtualRenderer strip;
        strip.settings() = view_.settings();
        strip.engine = &engine_;
        strip.stop = view_.stop;
        // Marks within reach are decided by the columns up to one beyond them and the two before.
        strip.clipRect.left = std::max(view_.clipRect.left, mouseX_ - int32_t{kReachColumns} - 3);
        strip.clipRect.right = std::min(view_.clipRect.right, mouseX_ + int32_t{kReachColumns} + 1);
        strip.currentColor = view_.extremaColor ^ 0xFFFFFF;
        recorder_.Bind(strip);
        const TRealFunction curve = FunctionOf(view_, {formula->body, plotted_[index].standIn}, x);
        const bool nearAxis = std::fabs(double(mouseY_) - view_.originY) <= kHoverReach;
        const TCurveTerm curvatureTerm = plotted_[index].curvature;
        const TRealFunction curvature = curvatureTerm ? FunctionOf(view_, curvatureTerm, x) : TRealFunction();

        ForEachFamilyMember(engine_, formula, [&](int member, bool) {
            view_.CheckStop();
            ++drawingOrder_;
            recorder_.Clear();
            strip.TraceCurve(formula->body, x, plotted_[index].standIn);
            TCandidate curveLine;
            TCandidate point; // a mark or a zero
            for (const TLine& line : recorder_.curveLines)
                Consider(curveLine, TCandidateKind::Curve, SquaredDistance(Mouse(), line),
                         NearestColumn(line));
            for (const TLine& mark : recorder_.marks)
                Consider(point, TCandidateKind::Mark, SquaredDistance(Mouse(), mark), int32_t(mark.from.x));
            // A zero within reach lies on a drawn line within reach, give or take the rounding of rows.
            const bool curveNear = curveLine.distance <= (kHoverReach + 1) * (kHoverReach + 1);
            if (nearAxis && curveNear) CollectZero(point, curve);
            TCandidate inflection{TCandidateKind::Inflection};
            // A point on the curve lies no nearer than its drawn line, give or take the rounding of rows.
            if (curveNear && curvature && MightKeep(std::sqrt(curveLine.distance) - 1 + kSamePlace))
                CollectInflection(inflection, curve, curvature);
            if (curveNear) KeepNearCurve(index, member, curveLine.distance, curve);
            for (TCandidate* found : {&point, &inflection, &curveLine}) {
                if (found->distance > kHoverReach * kHoverReach) continue;
                found->distance = std::sqrt(found->distance);
                found->drawingOrder = drawingOrder_;
                found->plotted = index;
                found->member = member;
            }
            if (point.distance <= kHoverReach) KeepPoint(point);
            if (inflection.distance <= kHoverReach) KeepPoint(inflection);
            if (curveLine.distance <= kHoverReach && !Nearer(curve_, curveLine)) curve_ = curveLine;
        });
    }

    // Of two candidates, whether a is nearer, or as near and drawn later. A crossing or inflection point
    // at the place of an extremum or zero gives way to it.
    static bool Nearer(const TCandidate& a, const TCandidate& b) {
        if (Rank(a) != Rank(b)) return Rank(a) < Rank(b);
        return a.drawingOrder > b.drawingOrder;
    }

    static double Rank(const TCandidate& candidate) {
        const bool givesWay =
            candidate.kind == TCandidateKind::Intersection || candidate.kind == TCandidateKind::Inflection;
        return candidate.distance + (givesWay ? kSamePlace : 0.0);
    }

    // Whether a point of this rank would be kept among the nearest.
    bool MightKeep(double rank) const {
        return points_.size() < kPointsKept || rank <= Rank(points_.front());
    }

    // Keeps the nearest marks and zeros, as a heap with the farthest on top: a few are enough for
    // those that turn out to be poles, and a family's crowd near the axis costs no memory.
    void KeepPoint(const TCandidate& point) {
        if (points_.size() == kPointsKept) {
            if (!Nearer(point, points_.front())) return;
            std::pop_heap(points_.begin(), points_.end(), Nearer);
            points_.pop_back();
        }
        points_.push_back(point);
        std::push_heap(points_.begin(), points_.end(), Nearer);
    }

    TPoint Mouse() const { return {double(mouseX_), double(mouseY_)}; }

    // The values of a member's parameters, found by walking the family again: cheaper than keeping
    // the values of every member near the mouse.
    std::vector<double> MemberValues(const TTerm* formula, int wanted) const {
        std::vector<double> values;
        ForEachFamilyMember(engine_, formula, [&](int member, bool) {
            if (member != wanted) return;
            for (const tvariable* parameter : formula->parameters)
                values.push_back(parameter->value->value);
        });
        return values;
    }

    void SetValues(const TTerm* formula, const std::vector<double>& values) const {
        for (std::size_t i = 0; i < values.size(); ++i)
            engine_.SetVariableValue(formula->parameters[i], values[i]);
    }

    std::vector<std::pair<std::string, double>> ParametersOf(const TTerm* formula) const {
        std::vector<std::pair<std::string, double>> parameters;
        for (const tvariable* parameter : formula->parameters)
            if (parameter != formula->argVariable) parameters.emplace_back(parameter->name, parameter->value->value);
        return parameters;
    }

    int32_t NearestColumn(const TLine& line) const {
        const bool toFirst = std::fabs(line.from.x - mouseX_) < std::fabs(line.to.x - mouseX_);
        return int32_t(toFirst ? line.from.x : line.to.x);
    }

    static void Consider(TCandidate& best, TCandidateKind kind, double distance, int32_t column) {
        if (distance >= best.distance) return;
        best.kind = kind;
        best.distance = distance;
        best.column = column;
    }

    std::vector<TSample> Samples(const TRealFunction& f, int32_t from, int32_t to) const {
        std::vector<TSample> samples;
        for (int32_t column = std::max(from, FirstColumn()); column <= std::min(to, LastColumn()); ++column) {
            TSample sample{column, WorldX(column), 0.0};
            if (f(sample.x, sample.value) && std::isfinite(RowOf(sample.value))) samples.push_back(sample);
        }
        return samples;
    }

    void CollectZero(TCandidate& best, const TRealFunction& curve) const {
        const int32_t reach = kReachColumns + 1;
        // As SignChanges, without building lists for each member.
        bool hasSigned = false;
        TSample lastSigned;
        for (int32_t column = std::max(mouseX_ - reach, FirstColumn());
             column <= std::min(mouseX_ + reach, LastColumn()); ++column) {
            TSample sample{column, WorldX(column), 0.0};
            if (!curve(sample.x, sample.value) || !std::isfinite(RowOf(sample.value)) || sample.value == 0.0)
                continue;
            if (hasSigned && (lastSigned.value < 0.0) != (sample.value < 0.0)) {
                // Where the zero lies between the columns, for its distance only.
                const double share = lastSigned.value / (lastSigned.value - sample.value);
                const double dx = lastSigned.column + share * (sample.column - lastSigned.column) - mouseX_;
                const double dy = double(view_.originY) - mouseY_;
                if (dx * dx + dy * dy < best.distance) {
                    best.kind = TCandidateKind::Zero;
                    best.distance = dx * dx + dy * dy;
                    best.column = lastSigned.column;
                    best.otherColumn = sample.column;
                }
            }
            hasSigned = true;
            lastSigned = sample;
        }
    }

    std::optional<THoverAnswer> Resolve(const TCandidate& candidate) {
        const TTerm* formula = plotted_[candidate.plotted].formula;
        const TCurveTerm slopeTerm = plotted_[candidate.plotted].slope;
        tvariable* x = formula->argVariable;
        const std::vector<double> values = MemberValues(formula, candidate.member);
        SetValues(formula, values);
        const TRealFunction curve =
            FunctionOf(view_, {formula->body, plotted_[candidate.plotted].standIn}, x);
        const TRealFunction slope = slopeTerm ? FunctionOf(view_, slopeTerm, x) : TRealFunction();

        THoverAnswer answer;
        answer.plotted = candidate.plotted;
        answer.member = candidate.member;
        answer.distance = candidate.distance;
        answer.parameters = ParametersOf(formula);

        bool found = false;
        switch (candidate.kind) {
        case TCandidateKind::Mark: found = ResolveExtremum(candidate.column, curve, slope, answer); break;
        case TCandidateKind::Zero:
            found = ResolveZero(candidate.column, candidate.otherColumn, curve, answer);
            break;
        case TCandidateKind::Intersection:
            found = ResolveIntersection(candidate, curve, values, answer);
            break;
        case TCandidateKind::Inflection: found = ResolveInflection(candidate, curve, answer); break;
        case TCandidateKind::Curve: found = ResolveCurve(candidate.column, curve, answer); break;
        }
        if (!found) return std::nullopt;
        if (answer.kind == THoverKind::Zero) answer.inflection = InflectionAtZero(candidate, curve, answer.x);
        double value = 0.0;
        if (slope && slope(answer.x, value)) answer.slope = value;
        return answer;
    }

    // The zero of the derivative nearest to the mark, between the columns around it; without one, the
    // mark's own column.
    bool ResolveExtremum(int32_t column, const TRealFunction& curve, const TRealFunction& slope,
                         THoverAnswer& answer) const {
        if (slope) {
            const auto changes = SignChanges(Samples(slope, column - 3, column + 3));
            const auto nearest = std::min_element(changes.begin(), changes.end(), [column](auto& a, auto& b) {
                return std::abs(a.first.column + a.second.column - 2 * column) <
                       std::abs(b.first.column + b.second.column - 2 * column);
            });
            if (nearest != changes.end()) {
                const auto& [before, after] = *nearest;
                const std::optional<double> x =
                    RefineSignChange(slope, before.x, before.value, after.x, after.value);
                const TSample& left = before.x < after.x ? before : after;
                if (x && curve(*x, answer.y)) {
                    answer.x = *x;
                    const bool rises =
                        SlopeRisesThrough(slope, *x, before.x, after.x).value_or(left.value < 0.0);
                    answer.kind = rises ? THoverKind::Minimum : THoverKind::Maximum;
                    return !PoleBeside(curve, answer.x, answer.y);
                }
            }
        }
        // No usable derivative: the highest or lowest point of the curve between the neighbouring
        // columns, as near as comparing its values can tell.
        double here = 0.0;
        if (!curve(WorldX(column), here)) return false;
        double neighbour = 0.0;
        bool highest = true;
        for (int32_t other : {column - 1, column + 1})
            if (curve(WorldX(other), neighbour) && neighbour > here) highest = false;
        answer.kind = highest ? THoverKind::Maximum : THoverKind::Minimum;
        answer.x = GoldenSectionSearch(curve, WorldX(column - 1), WorldX(column + 1), highest);
        if (slope)
            if (const std::optional<double> zero = SlopeZeroNear(slope, answer.x, highest, column))
                answer.x = *zero;
        return curve(answer.x, answer.y) && !PoleBeside(curve, answer.x, answer.y);
    }

    // The bisection keeps the sign of the bracket's left end on its left, so an extremum it closes in
    // on is of the kind that sign says; but where it meets an exact zero of the slope half way, the
    // bracket may hold several zeros, and only the slope's signs beside that zero say its kind: the
    // nearest that differ from 0, left and right of it within the bracket's width. Nothing where no
    // exact zero was met or the sides do not tell.
    static std::optional<bool> SlopeRisesThrough(const TRealFunction& slope, double x, double from,
                                                 double to) {
        double at = 0.0;
        if (!slope(x, at) || at != 0.0) return std::nullopt;
        const double width = std::fabs(to - from);
        for (double reach = std::max(std::fabs(x), width) * 0x1p-52; reach <= width; reach *= 4) {
            double left = 0.0;
            double right = 0.0;
            if (!slope(x - reach, left) || !slope(x + reach, right)) return std::nullopt;
            if (left == 0.0 || right == 0.0) continue;
            if ((left < 0.0) == (right < 0.0)) return std::nullopt;
            return left < 0.0;
        }
        return std::nullopt;
    }

    // Comparing values finds an extremum only to about the square root of the doubles' precision.
    // Where the derivative has no value at a column beside the extremum (x^x at 0), its samples show
    // no sign change, but it may still have one around the point found: the zero of the derivative
    // there, turning as the extremum's kind says, within the columns around the mark.
    std::optional<double> SlopeZeroNear(const TRealFunction& slope, double x, bool highest,
                                        int32_t column) const {
        const double from = WorldX(column - 1);
        const double to = WorldX(column + 1);
        const double width = std::fabs(to - from);
        for (double reach = width * 0x1p-40; reach <= width; reach *= 4) {
            const double left = std::max(std::min(from, to), x - reach);
            const double right = std::min(std::max(from, to), x + reach);
            double slopeLeft = 0.0;
            double slopeRight = 0.0;
            if (!slope(left, slopeLeft) || !slope(right, slopeRight)) continue;
            if (!ChangesSign(slopeLeft, slopeRight)) continue;
            if (slopeLeft != 0.0 && (slopeLeft > 0.0) != highest) return std::nullopt;
            return RefineSignChange(slope, left, slopeLeft, right, slopeRight);
        }
        return std::nullopt;
    }

    // Whether the curve jumps between x and the nearest column with a value on either side of it: the
    // mark stands at a pole, where the columns turn as at an extremum (tan x, 1/x), and nothing there
    // is an extremum. Rows are not held to the plot, since the pole's side lies far outside it.
    bool PoleBeside(const TRealFunction& curve, double x, double y) const {
        constexpr double kNoLimit = std::numeric_limits<double>::infinity();
        const TRowMapping rows{view_.scaleY, double(view_.originY), -kNoLimit, kNoLimit};
        const double column = x * view_.scaleX + view_.originX;
        for (const double direction : {-1.0, 1.0}) {
            double side = direction < 0 ? std::ceil(column) - 1 : std::floor(column) + 1;
            for (int tries = 0; tries < kReachColumns; ++tries, side += direction) {
                const double sideX = (side - view_.originX) / view_.scaleX;
                double sideY = 0.0;
                if (!curve(sideX, sideY)) continue;
                if (JumpsBetween(curve, rows, x, y, sideX, sideY)) return true;
                break;
            }
        }
        return false;
    }

    // A sign change of the curve that comes closer to 0 on the way is a zero; one where the curve
    // grows on the way is a pole.
    bool ResolveZero(int32_t firstColumn, int32_t secondColumn, const TRealFunction& curve,
                     THoverAnswer& answer) const {
        double first = 0.0;
        double second = 0.0;
        const double firstX = WorldX(firstColumn);
        const double secondX = WorldX(secondColumn);
        if (!curve(firstX, first) || !curve(secondX, second)) return false;
        const std::optional<double> x = RefineSignChange(curve, firstX, first, secondX, second);
        if (!x || !curve(*x, answer.y)) return false;
        if (std::fabs(answer.y) > std::min(std::fabs(first), std::fabs(second))) return false;
        answer.kind = THoverKind::Zero;
        answer.x = *x;
        return true;
    }

    // Where the curvature changes sign between the candidate's columns, and comes closer to 0 on the way:
    // one that grows on the way changes sign at a pole (1/x), where the curve has no inflection.
    bool ResolveInflection(const TCandidate& candidate, const TRealFunction& curve, THoverAnswer& answer) const {
        const TTerm* formula = plotted_[candidate.plotted].formula;
        const TRealFunction curvature =
            FunctionOf(view_, plotted_[candidate.plotted].curvature, formula->argVariable);
        const std::optional<double> x = RefineOnColumns(curvature, candidate.column, candidate.otherColumn);
        if (!x || !curve(*x, answer.y) || PoleBeside(curve, *x, answer.y)) return false;
        answer.kind = THoverKind::Inflection;
        answer.x = *x;
        return true;
    }

    // The inflection point of the zero's curve between the zero's columns, where it lies within
    // kSamePlace pixels of the zero.
    std::optional<std::pair<double, double>> InflectionAtZero(const TCandidate& zero, const TRealFunction& curve,
                                                              double zeroX) const {
        const TPlottedTerm& term = plotted_[zero.plotted];
        if (!term.curvature) return std::nullopt;
        const TRealFunction curvature = FunctionOf(view_, term.curvature, term.formula->argVariable);
        const std::optional<double> x = RefineOnColumns(curvature, zero.column, zero.otherColumn);
        double y = 0.0;
        if (!x || std::fabs(*x - zeroX) * std::fabs(view_.scaleX) > kSamePlace || !curve(*x, y)) return std::nullopt;
        return std::pair{*x, y};
    }

    // Where the difference of the two curves changes sign between the candidate's columns, refined on
    // f - g with each curve's parameters set for its own evaluation; the point lies on the first curve.
    // A difference that grows on the way changes sign at a pole of one of them.
    bool ResolveIntersection(const TCandidate& candidate, const TRealFunction& curve,
                             const std::vector<double>& values, THoverAnswer& answer) const {
        const TTerm* formula = plotted_[candidate.plotted].formula;
        const TTerm* other = plotted_[candidate.otherPlotted].formula;
        const std::vector<double> otherValues = MemberValues(other, candidate.otherMember);
        SetValues(other, otherValues);
        answer.otherPlotted = candidate.otherPlotted;
        answer.otherMember = candidate.otherMember;
        answer.otherParameters = ParametersOf(other);
        const TRealFunction otherCurve =
            FunctionOf(view_, {other->body, plotted_[candidate.otherPlotted].standIn}, other->argVariable);
        const TRealFunction difference = [&](double at, double& value) {
            double first = 0.0;
            double second = 0.0;
            SetValues(formula, values);
            if (!curve(at, first)) return false;
            SetValues(other, otherValues);
            if (!otherCurve(at, second)) return false;
            value = first - second;
            return true;
        };
        const std::optional<double> x = RefineOnColumns(difference, candidate.column, candidate.otherColumn);
        SetValues(formula, values);
        if (!x || !curve(*x, answer.y) || PoleBeside(curve, *x, answer.y)) return false;
        answer.kind = THoverKind::Intersection;
        answer.x = *x;
        return true;
    }

    // The sign change of f between two columns, narrowed down to neighbouring doubles; nothing where f
    // has no value on the way or grows there, as at a pole.
    std::optional<double> RefineOnColumns(const TRealFunction& f, int32_t firstColumn, int32_t secondColumn) const {
        double first = 0.0;
        double second = 0.0;
        const double firstX = WorldX(firstColumn);
        const double secondX = WorldX(secondColumn);
        if (!f(firstX, first) || !f(secondX, second)) return std::nullopt;
        const std::optional<double> x = RefineSignChange(f, firstX, first, secondX, second);
        double there = 0.0;
        if (!x || !f(*x, there)) return std::nullopt;
        if (std::fabs(there) > std::min(std::fabs(first), std::fabs(second))) return std::nullopt;
        return x;
    }

    // The nearest sign change of the curvature in the columns around the mouse, placed on the curve
    // between the columns for its distance only.
    void CollectInflection(TCandidate& best, const TRealFunction& curve, const TRealFunction& curvature) const {
        const int32_t reach = kReachColumns + 1;
        bool hasSigned = false;
        TSample lastSigned;
        for (int32_t column = std::max(mouseX_ - reach, FirstColumn());
             column <= std::min(mouseX_ + reach, LastColumn()); ++column) {
            TSample sample{column, WorldX(column), 0.0};
            if (!curvature(sample.x, sample.value) || !std::isfinite(sample.value) || sample.value == 0.0) continue;
            if (hasSigned && (lastSigned.value < 0.0) != (sample.value < 0.0)) {
                const double share = lastSigned.value / (lastSigned.value - sample.value);
                const double between = lastSigned.column + share * (sample.column - lastSigned.column);
                double y = 0.0;
                if (curve(lastSigned.x + share * (sample.x - lastSigned.x), y) && std::isfinite(RowOf(y))) {
                    const double dx = between - mouseX_;
                    const double dy = RowOf(y) - mouseY_;
                    if (dx * dx + dy * dy < best.distance) {
                        best.distance = dx * dx + dy * dy;
                        best.column = lastSigned.column;
                        best.otherColumn = sample.column;
                    }
                }
            }
            hasSigned = true;
            lastSigned = sample;
        }
    }

    // Keeps the curves nearest the mouse, as a heap with the farthest on top: a family's crowd near the
    // mouse is compared pair by pair only among these.
    void KeepNearCurve(std::size_t index, int member, double squaredDistance, const TRealFunction& curve) {
        const auto nearer = [](const TNearCurve& a, const TNearCurve& b) { return a.distance < b.distance; };
        if (nearCurves_.size() == kCurvesCompared && squaredDistance >= nearCurves_.front().distance) return;
        TNearCurve near{squaredDistance, drawingOrder_, index, member, mouseX_ - kReachColumns - 1, {}};
        for (int32_t column = near.firstColumn; column <= mouseX_ + kReachColumns + 1; ++column) {
            double value = std::numeric_limits<double>::quiet_NaN();
            if (column < FirstColumn() || column > LastColumn() || !curve(WorldX(column), value) ||
                !std::isfinite(RowOf(value)))
                value = std::numeric_limits<double>::quiet_NaN();
            near.values.push_back(value);
        }
        if (nearCurves_.size() == kCurvesCompared) {
            std::pop_heap(nearCurves_.begin(), nearCurves_.end(), nearer);
            nearCurves_.pop_back();
        }
        nearCurves_.push_back(std::move(near));
        std::push_heap(nearCurves_.begin(), nearCurves_.end(), nearer);
    }

    // The crossings of each two curves near the mouse: where their difference changes sign between
    // columns, placed between them on the first curve for its distance only.
    void CollectIntersections() {
        std::sort(nearCurves_.begin(), nearCurves_.end(),
                  [](const TNearCurve& a, const TNearCurve& b) { return a.drawingOrder < b.drawingOrder; });
        for (std::size_t i = 0; i < nearCurves_.size(); ++i)
            for (std::size_t j = i + 1; j < nearCurves_.size(); ++j) {
                view_.CheckStop();
                TCandidate crossing = CrossingOf(nearCurves_[i], nearCurves_[j]);
                if (crossing.distance > kHoverReach * kHoverReach) continue;
                crossing.distance = std::sqrt(crossing.distance);
                KeepPoint(crossing);
            }
    }

    TCandidate CrossingOf(const TNearCurve& first, const TNearCurve& second) const {
        TCandidate best{TCandidateKind::Intersection};
        best.drawingOrder = second.drawingOrder;
        best.plotted = first.plotted;
        best.member = first.member;
        best.otherPlotted = second.plotted;
        best.otherMember = second.member;
        bool hasSigned = false;
        std::size_t last = 0;
        double lastDifference = 0.0;
        for (std::size_t k = 0; k < first.values.size(); ++k) {
            const double difference = first.values[k] - second.values[k];
            if (std::isnan(difference) || difference == 0.0) continue;
            if (hasSigned && (lastDifference < 0.0) != (difference < 0.0)) {
                const double share = lastDifference / (lastDifference - difference);
                const double dx = double(last) + share * double(k - last) + first.firstColumn - mouseX_;
                const double y = first.values[last] + share * (first.values[k] - first.values[last]);
                const double dy = RowOf(y) - mouseY_;
                if (dx * dx + dy * dy < best.distance) {
                    best.distance = dx * dx + dy * dy;
                    best.column = first.firstColumn + int32_t(last);
                    best.otherColumn = first.firstColumn + int32_t(k);
                }
            }
            hasSigned = true;
            last = k;
            lastDifference = difference;
        }
        return best;
    }

    // The curve at the mouse's column, or at the drawn column nearest to it where it has no value there.
    bool ResolveCurve(int32_t nearestColumn, const TRealFunction& curve, THoverAnswer& answer) const {
        answer.kind = THoverKind::Curve;
        answer.x = WorldX(mouseX_);
        if (curve(answer.x, answer.y)) return true;
        answer.x = WorldX(nearestColumn);
        return curve(answer.x, answer.y);
    }

    static constexpr int kReachColumns = 4;

    const TVirtualRenderer& view_;
    TKorvex& engine_;
    const std::vector<TPlottedTerm>& plotted_;
    const int32_t mouseX_;
    const int32_t mouseY_;
    static constexpr std::size_t kPointsKept = 16;
    static constexpr std::size_t kCurvesCompared = 16;

    TStripRecorder recorder_;
    std::vector<TCandidate> points_; ///< the nearest marks and zeros
    TCandidate curve_;               ///< the nearest curve
    std::vector<TNearCurve> nearCurves_; ///< the curves nearest the mouse, for their crossings
    int drawingOrder_ = 0;
};

TVariableArray VariablesOf(const std::vector<TPlottedTerm>& plotted) {
    TVariableArray variables;
    for (const TPlottedTerm& term : plotted) {
        variables.insert(variables.end(), term.formula->parameters.begin(), term.formula->parameters.end());
        variables.push_back(term.formula->argVariable);
    }
    return variables;
}

} // namespace

THoverAnswer HoverAt(const TVirtualRenderer& view, const std::vector<TPlottedTerm>& plotted, int32_t mouseX,
                     int32_t mouseY) {
    const TValueKeeper keeper(*view.engine, VariablesOf(plotted));
    return THoverSearch(view, plotted, mouseX, mouseY).Run();
}
