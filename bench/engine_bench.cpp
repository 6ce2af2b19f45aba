// The evaluator, column by column and a whole row at once, against a hand-written C++ function of the
// same formula (the limit) and against muparser's bytecode, over one plot row of 600 columns; and the
// cost of a failing column against a succeeding one.

#include <muParser.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "columnEvaluator.h"
#include "mathObjects.h"
#include "ratioReporter.h"

// Every allocation of the program is counted, so that the benchmark shows that evaluating
// allocates nothing.
std::atomic<long> allocations{0};

// Replaces the global allocation function so that each allocation bumps the counter. A zero-byte
// request asks malloc for one byte, because operator new must return a usable non-null pointer. A
// failed malloc throws bad_alloc, as the standard requires.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Frees what the counting operator new took from malloc; deletes are not counted.
void operator delete(void* p) noexcept {
    std::free(p);
}
// The sized form must also free with malloc's partner, since sized deletes of these blocks come
// here.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kColumns = 600;
// The same parameter values are given to the evaluator, muparser and the hand-written functions,
// so all three compute the same curve.
constexpr double kA = 1.7;
constexpr double kB = -0.6;

// Zero and NaN fail both comparisons and come back unchanged, so sign(0) is 0.
double Sign(double v) {
    return v < 0 ? -1.0 : (v > 0 ? 1.0 : v);
}

// By Horner's scheme: 20 multiplications and 20 additions, less work than the formula as written
// (20 powers), so that this reference is the strictest a hand-written program would set.
double Polynomial20(double x) {
    // Trace for x = 1: the sum grows 20, 39, 57, … and ends at 1 + 2 + … + 20 = 210.
    double sum = 0;
    for (int k = 20; k >= 1; --k)
        sum = (sum + k) * x;
    return sum;
}

// With "*" this gives "20*x^20+19*x^19+…+1*x^1", the same polynomial as Polynomial20, written term
// by term.
std::string Polynomial20Text(const char* times) {
    std::string text;
    for (int k = 20; k >= 1; --k)
        text += (text.empty() ? "" : "+") + std::to_string(k) + times + "x^" + std::to_string(k);
    return text;
}

/// Sums the finite values of f over a row; f is inlined into the loop, as in a hand-written program.
using NativeRow = std::function<double(const std::vector<double>&)>;
template <typename F> NativeRow RowOf(F f) {
    // f is captured by value. Skipping non-finite values matches the evaluator's benchmark, which
    // adds only columns that TryEvaluate reports as successful.
    return [f](const std::vector<double>& xs) {
        double sum = 0;
        for (double x : xs) {
            const double y = f(x);
            if (std::isfinite(y)) sum += y;
        }
        return sum;
    };
}

struct Formula {
    const char* name;
    std::string korvex;
    std::string muparser;
    NativeRow native;
    double from;
    double to;
    // Only ln(x) is false here: over -10 to 10, 300 of its 600 columns are negative and fail. It
    // still takes part in the per-column comparisons.
    bool inTargets = true; ///< one of the seven formulas the targets are set over
};

std::vector<Formula> Formulas() {
    return {
        {"x^2+1", "x^2+1", "x^2+1", RowOf([](double x) { return x * x + 1; }), -10, 10},
        {"3x^2+2x-5", "3x^2+2x-5", "3*x^2+2*x-5", RowOf([](double x) { return 3 * x * x + 2 * x - 5; }), -10,
         10},
        {"sin(ax)+cos(x)x^3", "sin(a x)+cos(x)x^3", "sin(a*x)+cos(x)*x^3",
         RowOf([](double x) { return std::sin(kA * x) + std::cos(x) * x * x * x; }), -10, 10},
        {"gauss", "exp(-x^2/2)/sqrt(2*3.14159265)", "exp(-x^2/2)/sqrt(2*3.14159265)",
         RowOf([](double x) { return std::exp(-x * x / 2) / std::sqrt(2 * 3.14159265); }), -10, 10},
        {"ax^3+bx^2+|x|-sign(x)", "a x^3+b x^2+|x|-sign(x)", "a*x^3+b*x^2+abs(x)-sign(x)",
         RowOf([](double x) { return kA * x * x * x + kB * x * x + std::fabs(x) - Sign(x); }), -10, 10},
        {"sqrt(|x|)+atan(x)", "sqrt(|x|)+atan(x)", "sqrt(abs(x))+atan(x)",
         RowOf([](double x) { return std::sqrt(std::fabs(x)) + std::atan(x); }), -10, 10},
        {"polynomial20", Polynomial20Text("*"), Polynomial20Text("*"), RowOf(Polynomial20), -1, 1},
        {"ln(x)", "ln(x)", "ln(x)", RowOf([](double x) { return std::log(x); }), -10, 10, false},
    };
}

std::vector<double> Row(const Formula& f) {
    std::vector<double> xs;
    // x_i = from + (to − from) · i / 599, so the first column is exactly from and the last exactly
    // to. Over -10 to 10 the step is 20/599, and no column hits 0.
    for (int i = 0; i < kColumns; ++i)
        xs.push_back(f.from + (f.to - f.from) * i / (kColumns - 1));
    return xs;
}

// The formula's term with its parameters set.
struct Parsed {
    TKorvex engine;
    TTerm* term;
    tvariable* x;

    // The members are initialised in declaration order, so engine exists before Parse and
    // FindVariable use it.
    explicit Parsed(const Formula& f) : term(engine.Parse(f.korvex, 0)), x(engine.FindVariable("x")) {
        engine.SetVariableValue(x, 0); // the first value makes the variable's number term
        // Formulas without a or b have no such variable; the pointer test skips them.
        if (tvariable* a = engine.FindVariable("a")) engine.SetVariableValue(a, kA);
        if (tvariable* b = engine.FindVariable("b")) engine.SetVariableValue(b, kB);
    }
    // The term is freed in the body, before the engine member is destroyed.
    ~Parsed() { engine.FreeTerm(term); }
};

void Korvex(benchmark::State& state, const Formula& f) {
    Parsed parsed(f);
    const std::vector<double> xs = Row(f);
    long allocationsWhileEvaluating = 0;
    for (auto _ : state) {
        // Only allocations during the evaluation loop are counted, not those of Parsed or Row. The
        // counter reports their total over all iterations.
        const long before = allocations;
        double sum = 0;
        for (double x : xs) {
            parsed.engine.SetVariableValue(parsed.x, x);
            double y;
            // y is read only when TryEvaluate succeeds; a failing column adds nothing.
            if (parsed.engine.TryEvaluate(parsed.term, y)) sum += y;
        }
        allocationsWhileEvaluating += allocations - before;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["allocations"] = static_cast<double>(allocationsWhileEvaluating);
}

// The whole row in one walk of the tree.
void KorvexRow(benchmark::State& state, const Formula& f) {
    Parsed parsed(f);
    const std::vector<double> xs = Row(f);
    std::vector<double> ys(xs.size());
    // evaluated[i] is nonzero where ys[i] holds a value; the sum below skips the others.
    std::vector<uint8_t> evaluated(xs.size());
    // One evaluator serves every iteration.
    TColumnEvaluator evaluator;
    for (auto _ : state) {
        evaluator.Evaluate(parsed.term, parsed.x, xs, nullptr, ys, evaluated);
        double sum = 0;
        for (std::size_t i = 0; i < xs.size(); ++i)
            if (evaluated[i]) sum += ys[i];
        benchmark::DoNotOptimize(sum);
    }
}

void Native(benchmark::State& state, const Formula& f) {
    const std::vector<double> xs = Row(f);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.native(xs));
}

void MuParser(benchmark::State& state, const Formula& f) {
    double x = 0, a = kA, b = kB;
    mu::Parser parser;
    parser.DefineVar("x", &x);
    parser.DefineVar("a", &a);
    parser.DefineVar("b", &b);
    parser.SetExpr(f.muparser);
    // The first Eval parses the expression, so later calls in the loop run the prepared form and
    // parsing stays out of the timing.
    parser.Eval();
    const std::vector<double> xs = Row(f);
    for (auto _ : state) {
        double sum = 0;
        for (double column : xs) {
            // x was bound by address with DefineVar, so assigning it sets what Eval reads.
            x = column;
            const double y = parser.Eval();
            if (std::isfinite(y)) sum += y;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// ln(x) over columns that all succeed against columns that all fail.
void LnColumns(benchmark::State& state, double from, double to) {
    TKorvex engine;
    TTerm* term = engine.Parse("ln(x)", 0);
    tvariable* x = engine.FindVariable("x");
    for (auto _ : state) {
        int failures = 0;
        for (int i = 0; i < kColumns; ++i) {
            engine.SetVariableValue(x, from + (to - from) * i / (kColumns - 1));
            double y;
            // Counts failures so that the loop's work is consumed by DoNotOptimize.
            failures += engine.TryEvaluate(term, y) ? 0 : 1;
        }
        benchmark::DoNotOptimize(failures);
    }
    engine.FreeTerm(term);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<Formula> formulas = Formulas();
    // Each list pairs a measured benchmark's name with its reference's name, for PrintRatios.
    std::vector<std::pair<std::string, std::string>> toNative, toMuParser, rowToNative, rowToMuParser;
    for (const Formula& f : formulas) {
        const std::string name = f.name;
        benchmark::RegisterBenchmark(("korvex/" + name).c_str(), Korvex, f);
        benchmark::RegisterBenchmark(("korvex_row/" + name).c_str(), KorvexRow, f);
        benchmark::RegisterBenchmark(("native/" + name).c_str(), Native, f);
        benchmark::RegisterBenchmark(("muparser/" + name).c_str(), MuParser, f);
        toNative.emplace_back("korvex/" + name, "native/" + name);
        toMuParser.emplace_back("korvex/" + name, "muparser/" + name);
        // Formulas outside the targets go only into the per-column comparisons.
        if (!f.inTargets) continue;
        rowToNative.emplace_back("korvex_row/" + name, "native/" + name);
        rowToMuParser.emplace_back("korvex_row/" + name, "muparser/" + name);
    }
    // Every x in 0.01 to 10 is positive, so ln succeeds; every x in -10 to -0.01 fails.
    benchmark::RegisterBenchmark("ln/succeeding_columns", LnColumns, 0.01, 10.0);
    benchmark::RegisterBenchmark("ln/failing_columns", LnColumns, -10.0, -0.01);

    // Initialize comes after registering and reads the benchmark library's own flags from the
    // command line.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // The results go through the custom reporter, from which PrintRatios takes the pairs
    // afterwards.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("Evaluator against hand-written C++ (the limit):", toNative);
    reporter.PrintRatios("Evaluator against muparser bytecode (target: geometric mean <= 1):", toMuParser);
    reporter.PrintRatios("A row in one walk against hand-written C++ (target: geometric mean <= 2):",
                         rowToNative);
    reporter.PrintRatios("A row in one walk against muparser bytecode (target: geometric mean <= 0.5):",
                         rowToMuParser);
    reporter.PrintRatios("A failing column against a succeeding one (target: <= 1.5):",
                         {{"ln/failing_columns", "ln/succeeding_columns"}});
    return 0;
}
