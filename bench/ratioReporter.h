#pragma once

// Runs the registered benchmarks and prints, after Google Benchmark's own table, the ratios
// between benchmarks of one run: "name_a / name_b", so that figures from machines of different
// speed compare.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the median counts, otherwise the single run. Benchmarks that
        // run on several threads are timed by the clock on the wall (their names end in
        // "/real_time"), the others by the processor time of the benchmark's thread.
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.str();
            const bool wallTime = name.ends_with("/real_time");
            const double time = wallTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            if (run.run_type == Run::RT_Iteration && !medians_.count(name)) nanoseconds_[name] = time;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                nanoseconds_[name] = time;
                medians_[name] = true;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    /// Time of `name`, or a negative number when it did not run.
    double Time(const std::string& name) const {
        const auto found = nanoseconds_.find(name);
        return found == nanoseconds_.end() ? -1.0 : found->second;
    }

    /// Prints time(numerator)/time(denominator) for each pair and their geometric mean.
    void PrintRatios(const char* title, const std::vector<std::pair<std::string, std::string>>& pairs) const {
        std::printf("\n%s\n", title);
        double logSum = 0;
        int count = 0;
        for (const auto& [numerator, denominator] : pairs) {
            const double a = Time(numerator);
            const double b = Time(denominator);
            if (a <= 0 || b <= 0) continue;
            std::printf("  %-58s / %-40s = %6.2f\n", numerator.c_str(), denominator.c_str(), a / b);
            logSum += std::log(a / b);
            ++count;
        }
        if (count > 1) std::printf("  geometric mean = %.2f\n", std::exp(logSum / count));
    }

  private:
    std::map<std::string, double> nanoseconds_;
    std::map<std::string, bool> medians_;
};
