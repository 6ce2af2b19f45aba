// The evaluator against a hand-written C++ function of the same formula (the limit) and
// against muparser's bytecode, over one plot row of 600 columns; and the cost of a failing
// column against a succeeding one.

#include <muParser.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "mathObjects.h"
#include "ratioReporter.h"

// Every allocation of the program is counted, so that the benchmark shows that evaluating
// allocates nothing.
std::atomic<long> allocations{0};

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kColumns = 600;
constexpr double kA = 1.7;
constexpr double kB = -0.6;

double Sign(double v) {
    return v < 0 ? -1.0 : (v > 0 ? 1.0 : v);
}

double Polynomial20(double x) {
    double sum = 0;
    for (int k = 20; k >= 1; --k)
        sum = (sum + k) * x;
    return sum;
}

std::string Polynomial20Text(const char* times) {
    std::string text;
    for (int k = 20; k >= 1; --k)
        text += (text.empty() ? "" : "+") + std::to_string(k) + times + "x^" + std::to_string(k);
    return text;
}

struct Formula {
    const char* name;
    std::string korvex;
    std::string muparser;
    std::function<double(double)> native;
    double from;
    double to;
};

std::vector<Formula> Formulas() {
    return {
        {"x^2+1", "x^2+1", "x^2+1", [](double x) { return x * x + 1; }, -10, 10},
        {"3x^2+2x-5", "3x^2+2x-5", "3*x^2+2*x-5", [](double x) { return 3 * x * x + 2 * x - 5; }, -10, 10},
        {"sin(ax)+cos(x)x^3", "sin(a x)+cos(x)x^3", "sin(a*x)+cos(x)*x^3",
         [](double x) { return std::sin(kA * x) + std::cos(x) * x * x * x; }, -10, 10},
        {"gauss", "exp(-x^2/2)/sqrt(2*3.14159265)", "exp(-x^2/2)/sqrt(2*3.14159265)",
         [](double x) { return std::exp(-x * x / 2) / std::sqrt(2 * 3.14159265); }, -10, 10},
        {"ax^3+bx^2+|x|-sign(x)", "a x^3+b x^2+|x|-sign(x)", "a*x^3+b*x^2+abs(x)-sign(x)",
         [](double x) { return kA * x * x * x + kB * x * x + std::fabs(x) - Sign(x); }, -10, 10},
        {"polynomial20", Polynomial20Text("*"), Polynomial20Text("*"), Polynomial20, -1, 1},
        {"ln(x)", "ln(x)", "ln(x)", [](double x) { return std::log(x); }, -10, 10},
    };
}

double Column(const Formula& f, int i) {
    return f.from + (f.to - f.from) * i / (kColumns - 1);
}

void Korvex(benchmark::State& state, const Formula& f) {
    TKorvex engine;
    TTerm* term = engine.Parse(f.korvex, 0);
    tvariable* x = engine.FindVariable("x");
    engine.SetVariableValue(x, 0); // the first value makes the variable's number term
    if (tvariable* a = engine.FindVariable("a")) engine.SetVariableValue(a, kA);
    if (tvariable* b = engine.FindVariable("b")) engine.SetVariableValue(b, kB);
    long allocationsWhileEvaluating = 0;
    for (auto _ : state) {
        const long before = allocations;
        double sum = 0;
        for (int i = 0; i < kColumns; ++i) {
            engine.SetVariableValue(x, Column(f, i));
            double y;
            if (engine.TryEvaluate(term, y)) sum += y;
        }
        allocationsWhileEvaluating += allocations - before;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["allocations"] = static_cast<double>(allocationsWhileEvaluating);
    engine.FreeTerm(term);
}

void Native(benchmark::State& state, const Formula& f) {
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kColumns; ++i) {
            const double y = f.native(Column(f, i));
            if (std::isfinite(y)) sum += y;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void MuParser(benchmark::State& state, const Formula& f) {
    double x = 0, a = kA, b = kB;
    mu::Parser parser;
    parser.DefineVar("x", &x);
    parser.DefineVar("a", &a);
    parser.DefineVar("b", &b);
    parser.SetExpr(f.muparser);
    parser.Eval();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kColumns; ++i) {
            x = Column(f, i);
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
            failures += engine.TryEvaluate(term, y) ? 0 : 1;
        }
        benchmark::DoNotOptimize(failures);
    }
    engine.FreeTerm(term);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<Formula> formulas = Formulas();
    std::vector<std::pair<std::string, std::string>> toNative, toMuParser;
    for (const Formula& f : formulas) {
        const std::string name = f.name;
        benchmark::RegisterBenchmark(("korvex/" + name).c_str(), Korvex, f);
        benchmark::RegisterBenchmark(("native/" + name).c_str(), Native, f);
        benchmark::RegisterBenchmark(("muparser/" + name).c_str(), MuParser, f);
        toNative.emplace_back("korvex/" + name, "native/" + name);
        toMuParser.emplace_back("korvex/" + name, "muparser/" + name);
    }
    benchmark::RegisterBenchmark("ln/succeeding_columns", LnColumns, 0.01, 10.0);
    benchmark::RegisterBenchmark("ln/failing_columns", LnColumns, -10.0, -0.01);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("Evaluator against hand-written C++ (the limit):", toNative);
    reporter.PrintRatios("Evaluator against muparser bytecode (target: geometric mean <= 1):", toMuParser);
    reporter.PrintRatios("A failing column against a succeeding one (target: <= 1.5):",
                         {{"ln/failing_columns", "ln/succeeding_columns"}});
    return 0;
}
