#include "pictureProperties.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "extremaLocus.h"
#include "hoverQuery.h"
#include "independentCurve.h"
#include "plottedTerms.h"

namespace {

// ---------------------------------------------------------------------------------------------------
// Choosing a case

uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Wrappings that give a formula parameters of its own, or more of them.
constexpr std::array<const char*, 7> kWrappings = {
    "%s", "a*(%s)", "(%s)+a", "(%s)+a*x", "(%s)*sin(a*x)+b", "(%s)/(1+(x-a)^2)", "(%s)+a*x^2+b*x+c",
};

int NodeCount(const TTerm* term) {
    switch (term->kind) {
    case nkNumber:
    case nkVariable: return 1;
    case nkOperator: return 1 + NodeCount(term->left) + NodeCount(term->right);
    case nkProduct: {
        int count = 1;
        for (const TFactorCell* cell = term->factors; cell; cell = cell->next)
            count += NodeCount(cell->term);
        return count;
    }
    case nkFunction: return 1 + NodeCount(term->argument);
    case nkFormula: break;
    }
    return 1;
}

TTerm* ParseFormula(TKorvex& engine, const std::string& text, uint8_t options) {
    try {
        return engine.MakeFormula("x", engine.Parse(text, options));
    } catch (const EKorvexError&) {
        return nullptr;
    }
}

int32_t ClampToPixel(double value) {
    return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

double PowerOfTen(double exponent) {
    return std::pow(10.0, exponent);
}

TSweepChoice RandomSweep(const std::string& name, TChoices& choices) {
    TSweepChoice sweep{name, 0, 0, 0};
    switch (choices.Below(5)) {
    case 0: sweep.start = -10; break;
    case 1: sweep.start = std::round(choices.Uniform(-50, 50)) / 10; break;
    case 2: sweep.start = (choices.OneIn(2) ? -1 : 1) * PowerOfTen(choices.Uniform(-300, 300)); break;
    default: sweep.start = choices.Uniform(-5, 5); break;
    }
    const uint64_t size = choices.Below(10);
    const double members = size < 6   ? double(2 + choices.Below(11))
                           : size < 9 ? double(13 + choices.Below(288))
                                      : double(300 + choices.Below(4702));
    switch (choices.Below(7)) {
    case 0: sweep.step = 0.1; break;
    case 1: sweep.step = 1.0 / 3; break;
    case 2: sweep.step = 0.01; break;
    case 3: sweep.step = 2.5; break;
    case 4: sweep.step = choices.Uniform(1E-4, 1); break;
    case 5: sweep.step = std::array{0.0, -0.5, 1E-300, 1E300, 0.005}[choices.Below(5)]; break;
    default: sweep.step = choices.Uniform(0.01, 0.2); break;
    }
    const double span = (sweep.step == 0 ? 1 : std::fabs(sweep.step)) * (members - 1);
    const double jitter = std::array{0.0, 1E-13, -1E-13, 0.4 / members, 0.0}[choices.Below(5)];
    sweep.end = sweep.start + span * (1 + jitter);
    if (choices.OneIn(25)) std::swap(sweep.start, sweep.end); // a range given backwards
    return sweep;
}

TSweepChoice FixedParameter(const std::string& name, TChoices& choices) {
    const double value = choices.OneIn(6) ? PowerOfTen(choices.Uniform(-20, 20)) : choices.Uniform(-5, 5);
    return {name, value, value, 0};
}

// The members of the family, counted as the sweep means them: each parameter from its start by its
// step while within its range, the first parameter fastest, at most 5001 members.
struct TMembers {
    std::vector<std::vector<double>> values; ///< per member, the record's parameters in their order
    std::vector<bool> newRun;                ///< a slower parameter than the first swept one moved
};

constexpr int kMostMembers = 5001;

TMembers MembersOf(const TTerm* record) {
    const TVariableArray& parameters = record->parameters;
    std::vector<double> value;
    std::vector<std::size_t> swept;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        value.push_back(parameters[i]->sweepStart);
        if (parameters[i]->sweepStart != parameters[i]->sweepEnd) swept.push_back(i);
    }
    TMembers members;
    if (swept.empty()) {
        members.values.push_back(value);
        members.newRun.push_back(true);
        return members;
    }
    const auto step = [&](std::size_t digit) {
        const double s = parameters[swept[digit]]->sweepStep;
        return s == 0 ? 1.0 : s;
    };
    bool carried = true;
    for (;;) {
        std::size_t digit = 0;
        for (;;) {
            const tvariable* p = parameters[swept[digit]];
            const double v = value[swept[digit]];
            if (p->sweepStart <= v && v <= p->sweepEnd) break;
            value[swept[digit]] = p->sweepStart;
            if (digit + 1 == swept.size()) return members;
            ++digit;
            value[swept[digit]] += step(digit);
            carried = true;
        }
        members.values.push_back(value);
        members.newRun.push_back(carried);
        if (members.values.size() == kMostMembers) return members;
        value[swept[0]] += step(0);
        carried = false;
    }
}

// ---------------------------------------------------------------------------------------------------
// Recording a drawing

struct TRecordedCall {
    enum TKind : uint8_t { Move, Line, Color } kind = Move;
    int32_t x = 0;
    int32_t y = 0; ///< the colour of a Color call
    bool operator==(const TRecordedCall&) const = default;
};

struct TDrawing {
    std::vector<TRecordedCall> calls;
    std::string error;
    int curves = 0;                    ///< calls of beforeCurve
    std::vector<uint64_t> valuesAfter; ///< the bits, so that values never set compare equal
};

void Bind(TVirtualRenderer& renderer, std::vector<TRecordedCall>& calls) {
    renderer.moveTo = [&calls](int32_t x, int32_t y) { calls.push_back({TRecordedCall::Move, x, y}); };
    renderer.lineTo = [&calls](int32_t x, int32_t y) { calls.push_back({TRecordedCall::Line, x, y}); };
    renderer.setColor = [&calls](int32_t color) { calls.push_back({TRecordedCall::Color, 0, color}); };
}

using TSegment = std::array<int32_t, 4>;

// The lines drawn: from the pen to each lineTo.
std::set<TSegment> Segments(const std::vector<TRecordedCall>& calls) {
    std::set<TSegment> segments;
    int32_t penX = 0;
    int32_t penY = 0;
    for (const TRecordedCall& call : calls) {
        if (call.kind == TRecordedCall::Color) continue;
        if (call.kind == TRecordedCall::Line) segments.insert({penX, penY, call.x, call.y});
        penX = call.x;
        penY = call.y;
    }
    return segments;
}

// ---------------------------------------------------------------------------------------------------
// Independent answers

long double ColumnWidth(const TRendererSettings& view) {
    return 1.0L / std::fabs(static_cast<long double>(view.scaleX));
}

long double ViewHeight(const TRendererSettings& view) {
    return std::fabs((static_cast<long double>(view.clipRect.bottom) - view.clipRect.top) / view.scaleY);
}

// The world x of the columns the renderer draws, as it computes them.
std::vector<long double> ColumnXs(const TRendererSettings& view) {
    std::vector<long double> xs;
    for (int64_t column = int64_t{view.clipRect.left} + 1; column <= view.clipRect.right; ++column) {
        const int64_t distance = column - view.originX;
        if (distance < std::numeric_limits<int32_t>::min() || distance > std::numeric_limits<int32_t>::max())
            continue;
        const double x = static_cast<double>(distance) / view.scaleX;
        if (std::isfinite(x)) xs.push_back(x);
    }
    return xs;
}

// A value far beyond what the curve takes half a column to either side, and beyond the whole height of
// the view: no extremum but the top of a pole.
bool LooksLikePole(const TIndependentCurve& curve, const TRendererSettings& view, long double x,
                   long double y) {
    const long double half = ColumnWidth(view) / 2;
    long double around = 0;
    for (const long double at : {x - half, x + half}) {
        const std::optional<TJet> jet = curve.At(at);
        if (!jet) return false;
        around = std::max(around, std::fabs(jet->value));
    }
    return std::fabs(y) > 1E6L * (around + ViewHeight(view));
}

// A zero of the value (or the slope) within `reach` of x: a change of sign across [x - reach,
// x + reach], or a value at x so small that double arithmetic cannot tell its sign.
struct TZeroCheck {
    bool found = false;
    std::optional<bool> fallsThrough; ///< from positive to negative, where the signs are clear
};

TZeroCheck ZeroNear(const TIndependentCurve& curve, long double x, long double reach, bool ofSlope) {
    TZeroCheck check;
    const auto part = [ofSlope](const TJet& jet) { return ofSlope ? jet.slope : jet.value; };
    const auto noise = [ofSlope](const TJet& jet) { return ofSlope ? jet.SlopeNoise() : jet.ValueNoise(); };
    const std::optional<TJet> before = curve.At(x - reach);
    const std::optional<TJet> after = curve.At(x + reach);
    const std::optional<TJet> at = curve.At(x);
    if (before && after && std::isfinite(part(*before)) && std::isfinite(part(*after))) {
        const long double a = part(*before);
        const long double b = part(*after);
        if ((a <= 0 && b >= 0) || (a >= 0 && b <= 0)) {
            check.found = true;
            // The direction of the zero nearest to x, from the nearest points on either side whose
            // signs differ and are clear of rounding: where the curve turns fast, the reach may hold
            // several zeros.
            for (long double step = reach * 0x1p-60L; step <= reach; step *= 2) {
                const std::optional<TJet> left = curve.At(x - step);
                const std::optional<TJet> right = curve.At(x + step);
                if (!left || !right || !std::isfinite(part(*left)) || !std::isfinite(part(*right))) break;
                if (!(std::fabs(part(*left)) > noise(*left) && std::fabs(part(*right)) > noise(*right)))
                    continue;
                if ((part(*left) < 0) == (part(*right) < 0)) continue;
                check.fallsThrough = part(*left) > 0;
                break;
            }
            return check;
        }
    }
    if (at && std::isfinite(part(*at))) check.found = std::fabs(part(*at)) <= noise(*at);
    return check;
}

struct TFoundExtremum {
    int member = 0;
    bool maximum = false;
    bool clear = false; ///< within the view's rows, on a part of the curve flat across its columns
};

// A point of a member's curve with its slope, where the slope has a sign.
struct TSlopePoint {
    long double x = 0;
    long double value = 0;
    long double slope = 0;
};

// Bisects the change of sign of the slope between lo and hi in long double; a kink between a falling
// and a rising part counts as the change. Nothing where the curve has no value on the way, or where
// the extremum cannot come within two rows of nearRow. Only the extremum's pixel counts, so the
// bisection ends once the bracket is a small part of a pixel wide and the value cannot change by more
// than a small part of a pixel across it, or at neighbouring long doubles: in a wide view of a fast
// curve a column holds thousands of extrema. Across the bracket the value changes by at most the
// larger slope at its ends (the slope falls towards the extremum) times its width.
std::optional<long double> RefineSlopeChange(const TIndependentCurve& curve, const TRendererSettings& view,
                                             TSlopePoint lo, TSlopePoint hi, std::optional<int32_t> nearRow) {
    constexpr long double kPixelPart = 1.0L / 64;
    const long double scaleX = std::fabs(static_cast<long double>(view.scaleX));
    const auto row = [&view](long double value) { return value * view.scaleY + view.originY; };
    // Down to neighbouring long doubles from any bracket: an extremum at 1E-130 in a bracket of 0.1
    // takes 430 halvings.
    constexpr int kMostHalvings = 20000;
    for (int halving = 0; halving < kMostHalvings; ++halving) {
        const long double width = hi.x - lo.x;
        const long double rise =
            std::max(std::fabs(lo.slope), std::fabs(hi.slope)) * width * std::fabs(view.scaleY);
        if (nearRow) {
            const long double top = std::min(row(lo.value), row(hi.value)) - rise;
            const long double bottom = std::max(row(lo.value), row(hi.value)) + rise;
            if (!(top <= *nearRow + 2 && *nearRow - 2 <= bottom)) return std::nullopt;
        }
        if (width * scaleX <= kPixelPart && rise <= kPixelPart) break;
        const long double middle = lo.x + width / 2;
        if (middle == lo.x || middle == hi.x) break;
        const std::optional<TJet> m = curve.At(middle);
        if (!m) return std::nullopt;
        if (!m->HasSlope() || std::fabs(m->slope) <= m->SlopeNoise()) return middle;
        ((m->slope < 0) == (lo.slope < 0) ? lo : hi) = {middle, m->value, m->slope};
    }
    return lo.x + (hi.x - lo.x) / 2;
}

using TExtremumPixels = std::multimap<std::pair<int64_t, int64_t>, TFoundExtremum>;

// The extremum of a member at root, with the slope before it, at its pixel, except at poles and far
// beyond the view.
void AddExtremum(const TIndependentCurve& curve, const TRendererSettings& view, int member, long double root,
                 long double slopeBefore, std::optional<int32_t> nearRow, TExtremumPixels& found) {
    const std::optional<TJet> top = curve.At(root);
    if (!top) return;
    const long double columnAt = root * view.scaleX + view.originX;
    const long double rowAt = top->value * view.scaleY + view.originY;
    if (nearRow && !(std::fabs(rowAt - *nearRow) <= 2)) return;
    if (LooksLikePole(curve, view, root, top->value)) return;
    if (!(std::fabs(columnAt) < 4E9L && std::fabs(rowAt) < 4E9L)) return;
    // Clear: a smooth extremum in the view's rows, with the rows of the curve a column to either side
    // within two pixels of it, so that no jump or pole lies next to it, and not so far out that the
    // listed derivative's powers leave the range of a double, nor where the listed derivative may have
    // no value (a denominator whose square leaves the doubles).
    // A kink (of |x| or the root of |x|) has no zero of the slope for a refinement to find.
    bool clear = top->HasSlope() && !top->slopeMayHaveNoValue && view.clipRect.top <= rowAt &&
                 rowAt <= view.clipRect.bottom;
    for (const long double at : {root - ColumnWidth(view), root + ColumnWidth(view)}) {
        const std::optional<TJet> side = curve.At(at);
        clear = clear && side && std::fabs(side->value * view.scaleY + view.originY - rowAt) <= 2 &&
                std::fabs(at) <= 1E30L && side->slopeMagnitude <= 1E150L;
    }
    found.emplace(std::pair{std::llround(columnAt), std::llround(rowAt)},
                  TFoundExtremum{member, slopeBefore > 0, clear});
}

// The extrema of one member where its independent slope changes sign between the points xs; with
// nearRow, only those within two rows of it.
void FindExtrema(const TIndependentCurve& curve, const TRendererSettings& view,
                 const std::vector<long double>& xs, int member, std::optional<int32_t> nearRow,
                 TExtremumPixels& found) {
    std::optional<TSlopePoint> last;
    for (const long double x : xs) {
        const std::optional<TJet> jet = curve.At(x);
        // A slope within its rounding has no sign to tell (ikt·x/(x·z) is flat, its slope rounds either way).
        if (!jet || !jet->HasSlope() || std::fabs(jet->slope) <= jet->SlopeNoise()) continue;
        const TSlopePoint here{x, jet->value, jet->slope};
        if (last && (last->slope < 0) != (here.slope < 0))
            if (const std::optional<long double> root = RefineSlopeChange(curve, view, *last, here, nearRow))
                AddExtremum(curve, view, member, *root, last->slope, nearRow, found);
        last = here;
    }
}

// ---------------------------------------------------------------------------------------------------
// The checks

class TCaseRun {
  public:
    explicit TCaseRun(const TPictureCase& pictureCase) : case_(pictureCase) {}

    std::vector<std::string> Run() {
        formula_ = ParseFormula(engine_, case_.formula, case_.options);
        if (!formula_) return {};
        try {
            formula_->derivative = engine_.DeriveFormula(formula_);
        } catch (const EKorvexError&) {
            // Too large to differentiate: drawn without a listed derivative.
        }
        for (const TSweepChoice& choice : case_.parameters) {
            tvariable* parameter = engine_.FindVariable(choice.name);
            if (!parameter) continue;
            parameter->sweepStart = choice.start;
            parameter->sweepEnd = choice.end;
            parameter->sweepStep = choice.step;
            parameter->colorFrom = 0xFF0000;
            parameter->colorTo = 0x0000FF;
        }
        if (!formula_->argVariable) formula_->argVariable = engine_.FindVariable("x");
        members_ = MembersOf(formula_);

        CheckSampling();
        CheckJumpBreaking();
        CheckLocus();
        CheckHover();
        return violations_;
    }

  private:
    template <typename... Parts> void Violation(const Parts&... parts) {
        if (violations_.size() >= 12) return;
        std::ostringstream text;
        text.precision(17);
        (text << ... << parts);
        violations_.push_back(text.str());
    }

    TVirtualRenderer Renderer(std::vector<TRecordedCall>& calls) {
        TVirtualRenderer renderer;
        renderer.settings() = case_.view;
        renderer.engine = &engine_;
        Bind(renderer, calls);
        return renderer;
    }

    TDrawing Draw(unsigned threads, bool skipJumps) {
        TDrawing drawing;
        TVirtualRenderer renderer = Renderer(drawing.calls);
        renderer.samplingThreads = threads;
        renderer.skipJumps = skipJumps;
        renderer.beforeCurve = [&drawing] { ++drawing.curves; };
        try {
            renderer.DrawFormula(formula_, 0x123456);
        } catch (const EKorvexError& error) {
            drawing.error = error.what();
        }
        for (const tvariable* v = engine_.FirstVariable; v; v = v->next)
            drawing.valuesAfter.push_back(v->value ? std::bit_cast<uint64_t>(v->value->value) : 1);
        return drawing;
    }

    int64_t ColumnCount() const { return int64_t{case_.view.clipRect.right} - case_.view.clipRect.left; }

    // Sampling on one, two and three threads draws the same calls and leaves the same values; each
    // draws one curve per member and a bounded number of calls for each.
    void CheckSampling() {
        drawn_ = Draw(1, case_.view.skipJumps);
        if (drawn_.error.empty() && drawn_.curves != int(members_.values.size()))
            Violation("the picture drew ", drawn_.curves, " curves for ", members_.values.size(), " members");
        // Each column draws at most a mark (two colours, a move and a line) and a move and a line;
        // each curve sets its colour; the locus draws at most one point per column of each curve.
        const int64_t bound =
            int64_t(members_.values.size()) * (7 * std::max<int64_t>(ColumnCount(), 0) + 3) + 8;
        if (int64_t(drawn_.calls.size()) > bound)
            Violation("the picture made ", drawn_.calls.size(), " drawing calls, more than ", bound);
        for (unsigned threads : {2U, 3U}) {
            const TDrawing other = Draw(threads, case_.view.skipJumps);
            if (other.error != drawn_.error)
                Violation("with ", threads, " threads the picture ended with \"", other.error,
                          "\", with one \"", drawn_.error, "\"");
            if (other.valuesAfter != drawn_.valuesAfter)
                Violation("with ", threads, " threads the variables kept other values");
            if (other.calls != drawn_.calls) {
                const auto [mine, theirs] = std::mismatch(drawn_.calls.begin(), drawn_.calls.end(),
                                                          other.calls.begin(), other.calls.end());
                Violation("with ", threads, " threads the drawing calls differ from call ",
                          mine - drawn_.calls.begin(), " on (", drawn_.calls.size(), " and ",
                          other.calls.size(), " calls)");
            }
        }
    }

    // Leaving out jumps only leaves out lines and marks: every line drawn with it is drawn without it.
    void CheckJumpBreaking() {
        const TDrawing other = Draw(1, !case_.view.skipJumps);
        if (!drawn_.error.empty() || !other.error.empty()) return;
        const std::set<TSegment> skipping = Segments(case_.view.skipJumps ? drawn_.calls : other.calls);
        const std::set<TSegment> joining = Segments(case_.view.skipJumps ? other.calls : drawn_.calls);
        for (const TSegment& s : skipping)
            if (!joining.contains(s)) {
                Violation("with jumps left out a line (", s[0], ", ", s[1], ") - (", s[2], ", ", s[3],
                          ") is drawn that is not drawn with them joined");
                return;
            }
    }

    // Every vertex of the locus is an extremum of a member, each line of it joins extrema of
    // neighbouring members, and a family whose neighbouring members have clear extrema of a kind in
    // view has a locus.
    void CheckLocus() {
        tvariable* x = formula_->argVariable;
        if (!x || !std::any_of(formula_->parameters.begin(), formula_->parameters.end(),
                               [](const tvariable* p) { return p->sweepStart != p->sweepEnd; }))
            return;
        std::vector<TRecordedCall> calls;
        TVirtualRenderer renderer = Renderer(calls);
        try {
            DrawExtremaLocus(renderer, formula_);
        } catch (const EKorvexError& error) {
            Violation("the locus raised \"", error.what(), "\"");
            return;
        }

        TExtremumPixels extrema;
        TIndependentCurve curve(formula_->body, x);
        const std::vector<long double> columns = ColumnXs(case_.view);
        for (std::size_t member = 0; member < members_.values.size(); ++member) {
            SetMember(curve, formula_, members_.values[member]);
            FindExtrema(curve, case_.view, columns, int(member), std::nullopt, extrema);
        }
        // The extrema of each member near a pixel, within a pixel for the rounding of both answers.
        std::map<std::pair<int32_t, int32_t>, std::vector<TFoundExtremum>> looked;
        std::set<std::pair<int32_t, int32_t>> searched;
        // Each search walks every member; a few of them bound the work of a case.
        constexpr int kMostSearches = 4;
        int searches = 0;
        const auto collect = [](std::vector<TFoundExtremum>& at, const TExtremumPixels& pixels, int32_t px,
                                int32_t py) {
            for (int64_t dx = -1; dx <= 1; ++dx)
                for (int64_t dy = -1; dy <= 1; ++dy) {
                    const auto [from, to] = pixels.equal_range({px + dx, py + dy});
                    for (auto it = from; it != to; ++it)
                        at.push_back(it->second);
                }
        };
        // Looks for the extrema near a pixel on the fine grid, once per pixel while searches are left.
        const auto search = [&](int32_t px, int32_t py) {
            if (searches >= kMostSearches || !searched.insert({px, py}).second) return;
            ++searches;
            std::vector<TFoundExtremum>& at = looked[{px, py}];
            at.clear();
            collect(at, ExtremaWithinPixel(curve, px, py), px, py);
        };
        const auto near = [&](int32_t px, int32_t py) {
            const auto [entry, added] = looked.try_emplace({px, py});
            if (added) collect(entry->second, extrema, px, py);
            if (entry->second.empty()) search(px, py);
            return looked[{px, py}];
        };
        const auto joinsNeighbours = [&](const std::vector<TFoundExtremum>& from,
                                         const std::vector<TFoundExtremum>& to) {
            return std::any_of(from.begin(), from.end(), [&](const TFoundExtremum& a) {
                return std::any_of(to.begin(), to.end(), [&](const TFoundExtremum& b) {
                    const int later = std::max(a.member, b.member);
                    return a.maximum == b.maximum && std::abs(a.member - b.member) == 1 &&
                           !members_.newRun[later];
                });
            });
        };

        int lines = 0;
        int32_t penX = 0;
        int32_t penY = 0;
        std::vector<TFoundExtremum> atPen; // empty where the slope cannot be told
        for (const TRecordedCall& call : calls) {
            if (call.kind == TRecordedCall::Color) continue;
            if (call.kind == TRecordedCall::Line) ++lines;
            std::vector<TFoundExtremum> here;
            if (!SlopeUnclear(curve, call.x)) {
                const bool canSearch = searches < kMostSearches;
                here = near(call.x, call.y);
                if (here.empty()) {
                    if (canSearch)
                        Violation("the locus has a vertex at pixel (", call.x, ", ", call.y,
                                  ") where no member has an extremum");
                    return;
                }
            }
            if (call.kind == TRecordedCall::Line && !atPen.empty() && !here.empty() &&
                !joinsNeighbours(atPen, here)) {
                // Where a member has several extrema in a column, the columns' own search sees only some
                // of them: the join is judged on what the fine grid finds at both ends.
                search(penX, penY);
                search(call.x, call.y);
                atPen = looked[{penX, penY}];
                here = looked[{call.x, call.y}];
                if (searched.contains({penX, penY}) && searched.contains({call.x, call.y}) &&
                    !joinsNeighbours(atPen, here)) {
                    Violation("the locus joins (", penX, ", ", penY, ") to (", call.x, ", ", call.y,
                              "), which are no extrema of one kind of neighbouring members");
                    return;
                }
            }
            atPen = std::move(here);
            penX = call.x;
            penY = call.y;
        }
        if (lines > 0) return;
        // The pixels of every extremum of each member and kind, and which of them are clear.
        std::map<std::pair<int, bool>, std::vector<std::pair<int64_t, int64_t>>> all;
        std::map<std::pair<int, bool>, std::vector<std::pair<int64_t, int64_t>>> clear;
        for (const auto& [pixel, extremum] : extrema) {
            all[{extremum.member, extremum.maximum}].push_back(pixel);
            if (extremum.clear) clear[{extremum.member, extremum.maximum}].push_back(pixel);
        }
        const auto distance = [](std::pair<int64_t, int64_t> a, std::pair<int64_t, int64_t> b) {
            return std::hypot(double(a.first - b.first), double(a.second - b.second));
        };
        // How far the nearest other extremum of the member's kind lies from the pixel.
        const auto spacing = [&](const std::vector<std::pair<int64_t, int64_t>>& of,
                                 std::pair<int64_t, int64_t> p) {
            double nearest = std::numeric_limits<double>::infinity();
            for (const auto& other : of)
                if (other != p) nearest = std::min(nearest, distance(other, p));
            return nearest;
        };
        // Clear extrema of neighbouring members that lie far nearer to each other than to any other
        // extremum of their kind cannot be told apart from no locus: a locus joins them. Where the
        // sweep's step moves an extremum about as far as the next one lies, joining is a guess.
        for (const auto& [key, pixels] : clear) {
            const auto [member, maximum] = key;
            const auto next = clear.find({member + 1, maximum});
            if (next == clear.end() || members_.newRun[member + 1]) continue;
            for (const auto& here : pixels)
                for (const auto& there : next->second)
                    if (4 * distance(here, there) + 2 <
                        std::min(spacing(all[key], here), spacing(all[next->first], there))) {
                        Violation("no locus although members ", member, " and ", member + 1,
                                  " both have a clear ", maximum ? "maximum" : "minimum",
                                  " in view, near each other at (", here.first, ", ", here.second, ") and (",
                                  there.first, ", ", there.second, ")");
                        return;
                    }
        }
    }

    // Where a member has several extrema between two columns, the code's refinement and this one
    // may find different ones: the extrema of every member within a pixel of the column and near the
    // row, looked for on a grid far finer than the columns.
    TExtremumPixels ExtremaWithinPixel(TIndependentCurve& curve, int32_t column, int32_t row) {
        TExtremumPixels found;
        // A column may span many periods of a member in a wide view: the steps are as fine as the
        // work of a search allows, and at least 96. The work of a step is one evaluation, and a dozen
        // more where the slope changes sign (the refinement, and the value at the extremum).
        constexpr std::size_t kEvaluations = 1'500'000;
        constexpr std::size_t kWorkPerStep = 12;
        const int steps = static_cast<int>(std::clamp<std::size_t>(
            kEvaluations / (kWorkPerStep * std::max<std::size_t>(members_.values.size(), 1)), 96, 3072));
        std::vector<long double> xs;
        const long double from = static_cast<long double>(int64_t{column} - case_.view.originX) - 1.5L;
        for (int step = 0; step <= steps; ++step)
            xs.push_back((from + 3.0L * step / steps) / case_.view.scaleX);
        for (std::size_t member = 0; member < members_.values.size(); ++member) {
            SetMember(curve, formula_, members_.values[member]);
            FindExtrema(curve, case_.view, xs, int(member), row, found);
        }
        return found;
    }

    // Whether some member's slope at the pixel column, or a column beside it, is lost in the rounding
    // of double arithmetic (as sin of a huge argument is), so that no answer can be checked there.
    // Each column walks every member once: a locus has many vertices in few columns.
    bool SlopeUnclear(TIndependentCurve& curve, int32_t column) {
        const auto [known, isNew] = slopeUnclear_.try_emplace(column, false);
        if (isNew) known->second = SlopeUnclearAtColumn(curve, column);
        return known->second;
    }

    bool SlopeUnclearAtColumn(TIndependentCurve& curve, int32_t column) {
        for (const std::vector<double>& values : members_.values) {
            SetMember(curve, formula_, values);
            for (const int64_t at : {int64_t{column} - 1, int64_t{column}, int64_t{column} + 1}) {
                const std::optional<TJet> jet =
                    curve.At(static_cast<long double>(at - case_.view.originX) / case_.view.scaleX);
                if (jet && (!jet->HasSlope() || std::fabs(jet->slope) <= jet->SlopeNoise())) return true;
            }
        }
        return false;
    }

    void SetMember(TIndependentCurve& curve, const TTerm* record, const std::vector<double>& values) const {
        for (std::size_t i = 0; i < values.size(); ++i)
            curve.SetParameter(record->parameters[i], values[i]);
    }

    // Hover answers at chosen pixels name the member's parameters, the curve's value and slope, and
    // extrema and zeros that an independent refinement confirms.
    void CheckHover() {
        tvariable* x = formula_->argVariable;
        if (!x) return;
        // The records as the plot window asks about them.
        if (formula_->derivative && !formula_->derivative->argVariable) formula_->derivative->argVariable = x;
        const TPlottedTerms terms(engine_, {formula_}, case_.showDerivative);
        const std::vector<TPlottedTerm>& plotted = terms.Terms();
        std::vector<TMembers> members;
        for (const TPlottedTerm& term : plotted)
            members.push_back(MembersOf(term.formula));

        std::vector<TRecordedCall> unused;
        const TVirtualRenderer view = Renderer(unused);
        uint64_t state = case_.hoverSeed;
        std::vector<TRecordedCall> lines;
        for (const TRecordedCall& call : drawn_.calls)
            if (call.kind == TRecordedCall::Line) lines.push_back(call);
        const TPixelRect& clip = case_.view.clipRect;
        for (int query = 0; query < case_.hoverQueries; ++query) {
            const uint64_t how = SplitMix(state) % 4;
            const auto offset = [&state] { return int32_t(SplitMix(state) % 7) - 3; };
            const auto within = [&state](int32_t from, int32_t to) {
                const uint64_t size = uint64_t(int64_t{to} - from) + 1;
                return int32_t(int64_t{from} + int64_t(SplitMix(state) % size));
            };
            int32_t px = within(clip.left, std::max(clip.left, clip.right));
            int32_t py = within(clip.top, std::max(clip.top, clip.bottom));
            if (how < 2 && !lines.empty()) {
                const TRecordedCall& line = lines[SplitMix(state) % lines.size()];
                px = ClampToPixel(double(line.x) + offset());
                py = ClampToPixel(double(line.y) + offset());
            } else if (how == 2) {
                py = ClampToPixel(double(case_.view.originY) + offset());
            }
            // The mouse is always within the plot area.
            px = std::clamp(px, clip.left + 1, std::max(clip.left + 1, clip.right));
            py = std::clamp(py, clip.top, std::max(clip.top, clip.bottom));
            THoverAnswer answer;
            try {
                answer = HoverAt(view, plotted, px, py);
            } catch (const EKorvexError&) {
                continue;
            }
            CheckAnswer(plotted, members, answer, px, py);
        }
    }

    void CheckAnswer(const std::vector<TPlottedTerm>& plotted, const std::vector<TMembers>& members,
                     const THoverAnswer& answer, int32_t px, int32_t py) {
        if (answer.kind == THoverKind::Nothing) return;
        const auto at = [&] {
            std::ostringstream text;
            text.precision(17);
            text << "the answer at pixel (" << px << ", " << py << "), " << KindName(answer.kind) << " ("
                 << answer.x << " | " << answer.y << ") of member " << answer.member;
            return text.str();
        };
        if (answer.plotted >= plotted.size()) {
            Violation(at(), " names plotted term ", answer.plotted, " of ", plotted.size());
            return;
        }
        const TTerm* record = plotted[answer.plotted].formula;
        const TMembers& family = members[answer.plotted];
        if (answer.member < 0 || std::size_t(answer.member) >= family.values.size()) {
            Violation(at(), ": the family has ", family.values.size(), " members");
            return;
        }
        const std::vector<double>& values = family.values[std::size_t(answer.member)];
        std::vector<std::pair<std::string, double>> expected;
        for (std::size_t i = 0; i < values.size(); ++i)
            if (record->parameters[i] != record->argVariable)
                expected.emplace_back(record->parameters[i]->name, values[i]);
        if (answer.parameters != expected) Violation(at(), " names other parameter values than the member's");

        TIndependentCurve curve(record->body, record->argVariable);
        SetMember(curve, record, values);
        const long double x = answer.x;
        const std::optional<TJet> jet = curve.At(x);
        if (!jet) return; // no value here independently: nothing to compare
        // Below this, intermediate results of a double evaluation lose their digits to underflow.
        constexpr long double kUnderflow = 1E-280L;
        if (!(std::fabs(answer.y - jet->value) <=
              1E-12L * std::fabs(jet->value) + jet->ValueNoise() + kUnderflow))
            Violation(at(), ": f(x) is ", static_cast<double>(jet->value));
        if (answer.slope && jet->HasSlope() &&
            !(std::fabs(*answer.slope - jet->slope) <=
              1E-9L * std::fabs(jet->slope) + 16 * jet->SlopeNoise() + kUnderflow))
            Violation(at(), " gives f'(x) = ", *answer.slope, ", which is ", static_cast<double>(jet->slope));
        // Far out, the listed derivative's powers leave the range of a double before the slope does;
        // a slope of exactly 0 is left out too, as where 0 is raised to a power of x.
        const bool slopeInRange =
            std::fabs(x) <= 1E30L && jet->slopeMagnitude <= 1E150L && std::fabs(jet->slope) >= 1E-150L;
        if (!answer.slope && plotted[answer.plotted].slope && jet->HasSlope() && !jet->slopeMayHaveNoValue &&
            slopeInRange)
            Violation(at(), " gives no f'(x), which is ", static_cast<double>(jet->slope));

        // Confirmed to 1E-12 of x, or of the width of a column where x is smaller: the refinement works
        // in double on neighbouring doubles, far below both, and 1E-12 leaves room for a derivative
        // that double arithmetic evaluates a few thousand ulps off.
        const long double reach = 1E-12L * std::max(std::fabs(x), ColumnWidth(case_.view));
        if (answer.kind == THoverKind::Maximum || answer.kind == THoverKind::Minimum) {
            if (LooksLikePole(curve, case_.view, x, jet->value)) {
                Violation(at(), " is a pole, not an extremum");
                return;
            }
            const TZeroCheck check = ZeroNear(curve, x, reach, true);
            if (!check.found && TurnsInRoundingOnly(curve, x)) return;
            if (!check.found)
                Violation(at(), ": the slope is ", static_cast<double>(jet->slope), ", with no zero within ",
                          static_cast<double>(reach));
            else if (check.fallsThrough && *check.fallsThrough != (answer.kind == THoverKind::Maximum))
                Violation(at(), " is of the other kind");
        } else if (answer.kind == THoverKind::Zero) {
            const TZeroCheck check = ZeroNear(curve, x, reach, false);
            if (!check.found)
                Violation(at(), ": f(x) is ", static_cast<double>(jet->value), ", with no zero within ",
                          static_cast<double>(reach));
            // Towards a pole a curve grows at every distance, towards a zero it shrinks: the values
            // just beside x are compared with those a little farther out and half a column away.
            // Half a column alone is not enough where the curve falls off far out (as x^-2 does)
            // below its values beside the zero.
            const long double half = ColumnWidth(case_.view) / 2;
            const std::optional<TJet> nearBefore = curve.At(x - reach);
            const std::optional<TJet> nearAfter = curve.At(x + reach);
            const std::optional<TJet> outBefore = curve.At(x - 16 * reach);
            const std::optional<TJet> outAfter = curve.At(x + 16 * reach);
            const std::optional<TJet> farBefore = curve.At(x - half);
            const std::optional<TJet> farAfter = curve.At(x + half);
            if (nearBefore && nearAfter && outBefore && outAfter && farBefore && farAfter &&
                std::max(std::fabs(nearBefore->value), std::fabs(nearAfter->value)) >
                    std::max({std::fabs(outBefore->value), std::fabs(outAfter->value),
                              std::fabs(farBefore->value), std::fabs(farAfter->value)}) +
                        jet->ValueNoise())
                Violation(at(), " is a pole, not a zero");
        } else if (answer.kind == THoverKind::Intersection) {
            CheckIntersection(plotted, members, answer, curve, reach, at());
        } else if (answer.kind == THoverKind::Inflection) {
            CheckInflection(curve, x, at());
        }
    }

    // The other curve is a member of a drawn family, and the difference of the two changes sign within
    // reach of x, coming closer to 0 on the way there (at a pole it grows).
    void CheckIntersection(const std::vector<TPlottedTerm>& plotted, const std::vector<TMembers>& members,
                           const THoverAnswer& answer, const TIndependentCurve& curve, long double reach,
                           const std::string& at) {
        if (answer.otherPlotted >= plotted.size() || answer.otherMember < 0 ||
            std::size_t(answer.otherMember) >= members[answer.otherPlotted].values.size()) {
            Violation(at, " crosses plotted term ", answer.otherPlotted, ", member ", answer.otherMember,
                      ", which is not drawn");
            return;
        }
        if (answer.otherPlotted == answer.plotted && answer.otherMember == answer.member)
            Violation(at, " crosses its own curve");
        const TTerm* otherRecord = plotted[answer.otherPlotted].formula;
        TIndependentCurve other(otherRecord->body, otherRecord->argVariable);
        SetMember(other, otherRecord, members[answer.otherPlotted].values[std::size_t(answer.otherMember)]);
        struct TDifference {
            long double value = 0;
            long double noise = 0;
        };
        const auto difference = [&](long double x) -> std::optional<TDifference> {
            const std::optional<TJet> first = curve.At(x);
            const std::optional<TJet> second = other.At(x);
            if (!first || !second) return std::nullopt;
            return TDifference{first->value - second->value, first->ValueNoise() + second->ValueNoise()};
        };
        const long double x = answer.x;
        const std::optional<TDifference> here = difference(x);
        if (!here) return; // the other curve has no value here independently: nothing to compare
        const std::optional<TDifference> before = difference(x - reach);
        const std::optional<TDifference> after = difference(x + reach);
        const bool changes =
            before && after &&
            ((before->value <= 0 && after->value >= 0) || (before->value >= 0 && after->value <= 0));
        if (!changes && std::fabs(here->value) > here->noise)
            Violation(at, ": f(x) - g(x) is ", static_cast<double>(here->value), ", with no crossing within ",
                      static_cast<double>(reach));
        // A pole's difference grows towards it, a crossing's falls: compared a little farther out, but
        // within half a column, since a wide view's column may hold a whole bump of both curves.
        const long double farther = std::min(16 * reach, ColumnWidth(case_.view) / 2);
        const std::optional<TDifference> farBefore = difference(x - farther);
        const std::optional<TDifference> farAfter = difference(x + farther);
        if (before && after && farBefore && farAfter &&
            std::max(std::fabs(before->value), std::fabs(after->value)) >
                std::max(std::fabs(farBefore->value), std::fabs(farAfter->value)) + here->noise)
            Violation(at, " is a pole, not a crossing");
    }

    // At an inflection point the slope is highest or lowest: it does not grow (or fall) on through x by
    // more than its rounding, over a step far wider than the refinement's uncertainty.
    void CheckInflection(const TIndependentCurve& curve, long double x, const std::string& at) {
        const long double step = 1E-6L * std::max(std::fabs(x), ColumnWidth(case_.view));
        const std::optional<TJet> before = curve.At(x - step);
        const std::optional<TJet> here = curve.At(x);
        const std::optional<TJet> after = curve.At(x + step);
        if (!before || !here || !after || !before->HasSlope() || !here->HasSlope() || !after->HasSlope())
            return;
        const long double noise = 16 * (before->SlopeNoise() + here->SlopeNoise() + after->SlopeNoise());
        const long double left = here->slope - before->slope;
        const long double right = after->slope - here->slope;
        if ((left > noise && right > noise) || (left < -noise && right < -noise))
            Violation(at, ": the slope runs on through it, ", static_cast<double>(before->slope), ", ",
                      static_cast<double>(here->slope), ", ", static_cast<double>(after->slope));
    }

    // A curve flat to the last bits of its rows (a member whose parameter is a rounding remainder of
    // 0, a tail far out) turns only in rounding, and a mark is drawn there; what a question names at
    // such a mark is not checked. Its slope keeps its sign over the columns around the mark, and its
    // rows change by less than a millionth of a pixel, or between two of the columns by less than a
    // few steps of the doubles near the view's origin row (a view moved far from the origin holds its
    // rows to a tenth of a millionth of a pixel at 1E8).
    bool TurnsInRoundingOnly(const TIndependentCurve& curve, long double x) const {
        const long double width = ColumnWidth(case_.view);
        const long double scaleY = std::fabs(static_cast<long double>(case_.view.scaleY));
        const double originRow = std::fabs(double(case_.view.originY));
        const long double rowStep = std::nextafter(originRow, HUGE_VAL) - originRow;
        std::optional<long double> low;
        std::optional<long double> high;
        std::optional<long double> previous;
        long double leastChange = std::numeric_limits<long double>::infinity();
        int sign = 0;
        for (int k = -3; k <= 3; ++k) {
            const std::optional<TJet> jet = curve.At(x + k * width);
            if (!jet || !jet->HasSlope() || jet->slope == 0) return false;
            const int here = jet->slope < 0 ? -1 : 1;
            if (sign != 0 && here != sign) return false;
            sign = here;
            low = std::min(low.value_or(jet->value), jet->value);
            high = std::max(high.value_or(jet->value), jet->value);
            if (previous) leastChange = std::min(leastChange, std::fabs(jet->value - *previous) * scaleY);
            previous = jet->value;
        }
        return (*high - *low) * scaleY < 1E-6L || leastChange < 4 * rowStep;
    }

    static const char* KindName(THoverKind kind) {
        switch (kind) {
        case THoverKind::Maximum: return "Maximum";
        case THoverKind::Minimum: return "Minimum";
        case THoverKind::Zero: return "Nullstelle";
        case THoverKind::Intersection: return "Schnittpunkt";
        case THoverKind::Inflection: return "Wendepunkt";
        case THoverKind::Curve: return "curve";
        case THoverKind::Nothing: break;
        }
        return "nothing";
    }

    const TPictureCase& case_;
    TKorvex engine_;
    TTerm* formula_ = nullptr;
    TMembers members_;
    std::map<int32_t, bool> slopeUnclear_; ///< by pixel column, for the locus's curve
    TDrawing drawn_;
    std::vector<std::string> violations_;
};

} // namespace

uint64_t TChoices::Next() {
    if (!bytes_.empty()) {
        state_ ^= uint64_t(bytes_.front()) * 0x100000001B3ULL;
        bytes_ = bytes_.subspan(1);
    }
    return SplitMix(state_);
}

std::optional<TPictureCase> RandomPictureCase(const std::string& text, uint8_t options, TChoices& choices) {
    TPictureCase pictureCase;
    pictureCase.options = options;
    TKorvex scratch;
    const char* wrapping = choices.OneIn(2) ? kWrappings[0] : kWrappings[choices.Below(kWrappings.size())];
    std::vector<char> wrapped(text.size() + 64);
    std::snprintf(wrapped.data(), wrapped.size(), wrapping, text.c_str());
    pictureCase.formula = wrapped.data();
    TTerm* formula = ParseFormula(scratch, pictureCase.formula, options);
    if (!formula) {
        pictureCase.formula = text;
        formula = ParseFormula(scratch, text, options);
    }
    if (!formula) return std::nullopt;

    std::vector<std::string> names;
    for (const tvariable* p : formula->parameters)
        if (p->name != "x") names.push_back(p->name);
    const std::size_t sweeps = std::min<std::size_t>(names.size(), 1 + choices.Below(3));
    for (std::size_t i = 0; i < names.size(); ++i)
        pictureCase.parameters.push_back(i < sweeps ? RandomSweep(names[i], choices)
                                                    : FixedParameter(names[i], choices));
    // The work of a pass over the picture grows with the members, their columns and the term's size,
    // and each member costs as much as some columns of its own; a case keeps the work to about this
    // many node evaluations, by sweeping fewer parameters or fewer values where it must.
    constexpr double kWork = 1E5;
    constexpr double kMemberColumns = 32;
    const double nodes = NodeCount(formula->body);
    double members = 1;
    for (;;) {
        for (const TSweepChoice& choice : pictureCase.parameters) {
            tvariable* p = scratch.FindVariable(choice.name);
            p->sweepStart = choice.start;
            p->sweepEnd = choice.end;
            p->sweepStep = choice.step;
        }
        members = double(MembersOf(formula).values.size());
        const double allowed = std::max(std::floor(kWork / ((kMemberColumns + 1) * nodes)), 1.0);
        if (members <= allowed) break;
        const auto isSwept = [](const TSweepChoice& p) { return p.start != p.end; };
        const auto swept =
            std::find_if(pictureCase.parameters.rbegin(), pictureCase.parameters.rend(), isSwept);
        const double shorterEnd = swept->start + std::fabs(swept->step) * std::max(allowed - 1, 1.0);
        // A step lost in the rounding of the start (1E17 + 0.1) sweeps the cap's members whatever
        // the end: such a parameter is held at its start, as is any but the last swept one.
        if (std::count_if(pictureCase.parameters.begin(), pictureCase.parameters.end(), isSwept) > 1 ||
            swept->end == shorterEnd)
            swept->end = swept->start;
        else
            swept->end = shorterEnd;
    }

    TRendererSettings& view = pictureCase.view;
    const uint64_t widthKind = choices.Below(12);
    double width = widthKind == 0   ? double(1 + choices.Below(8))
                   : widthKind == 1 ? double(65600 + choices.Below(4000))
                                    : double(40 + choices.Below(760));
    width = std::max(1.0, std::min(width, std::floor(kWork / (members * nodes)) - kMemberColumns));
    const uint64_t heightKind = choices.Below(10);
    const double height = heightKind == 0   ? double(1 + choices.Below(4))
                          : heightKind == 1 ? double(100000 + choices.Below(10000000))
                                            : double(40 + choices.Below(560));
    const auto corner = [&choices](double size) {
        return choices.OneIn(5)   ? std::floor(choices.Uniform(-1E9, 1E9))
               : choices.OneIn(2) ? 0.0
                                  : -std::floor(size / 2);
    };
    const double left = corner(width);
    const double top = corner(height);
    view.clipRect = {int32_t(left), int32_t(top), int32_t(left + width), int32_t(top + height)};
    const auto origin = [&choices](double from, double size) {
        if (choices.OneIn(6)) return ClampToPixel(from + std::floor(choices.Uniform(-2E9, 2E9)));
        return ClampToPixel(from + std::floor(choices.Uniform(0, size)));
    };
    view.originX = origin(left, width);
    view.originY = origin(top, height);
    switch (choices.Below(8)) {
    case 0: view.scaleX = PowerOfTen(choices.Uniform(50, 100)); break;
    case 1: view.scaleX = PowerOfTen(-choices.Uniform(50, 100)); break;
    case 2: view.scaleX = PowerOfTen(choices.Uniform(-8, 8)); break;
    default: view.scaleX = 50 * PowerOfTen(choices.Uniform(-1.5, 1.5)); break;
    }
    view.scaleY = choices.OneIn(8) ? PowerOfTen(choices.Uniform(-100, 100))
                                   : view.scaleX * PowerOfTen(choices.Uniform(-1, 1));
    if (!choices.OneIn(10)) view.scaleY = -view.scaleY;
    view.showExtrema = !choices.OneIn(5);
    view.skipJumps = choices.OneIn(2);
    view.showExtremaLocus = choices.OneIn(2);
    pictureCase.showDerivative = choices.OneIn(3);
    pictureCase.hoverSeed = choices.Next();
    // A question walks every member over a few columns, twice.
    pictureCase.hoverQueries =
        int(std::clamp(std::floor(kWork / (members * nodes * 2 * kMemberColumns)), 1.0, 8.0));
    return pictureCase;
}

std::string Describe(const TPictureCase& c) {
    std::ostringstream text;
    text.precision(17);
    text << "\"" << c.formula << "\"" << (c.options ? " (long names)" : "");
    for (const TSweepChoice& p : c.parameters)
        text << ", " << p.name << " = " << p.start << " .. " << p.end << " step " << p.step;
    const TRendererSettings& v = c.view;
    text << "; clip (" << v.clipRect.left << ", " << v.clipRect.top << ", " << v.clipRect.right << ", "
         << v.clipRect.bottom << "), origin (" << v.originX << ", " << v.originY << "), scales (" << v.scaleX
         << ", " << v.scaleY << ")" << (v.showExtrema ? ", marks" : "")
         << (v.skipJumps ? ", jumps left out" : "") << (v.showExtremaLocus ? ", locus" : "")
         << (c.showDerivative ? ", derivative" : "") << "; " << c.hoverQueries << " questions from seed "
         << c.hoverSeed;
    return text.str();
}

std::vector<std::string> CheckPictureCase(const TPictureCase& pictureCase) {
    return TCaseRun(pictureCase).Run();
}
