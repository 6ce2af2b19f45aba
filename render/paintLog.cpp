#include "paintLog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

std::FILE* OpenLog() {
    const char* path = std::getenv("KORVEX_PAINT_LOG");
    return path && *path ? std::fopen(path, "a") : nullptr;
}

} // namespace

void LogCompletedPaint() {
    static std::FILE* const log = OpenLog();
    if (!log) return;
    const std::chrono::duration<double> now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(log, "%.6f\n", now.count());
    std::fflush(log);
}
