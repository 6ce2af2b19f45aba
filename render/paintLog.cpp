/*
 * Appends one line per completed paint to the file the KORVEX_PAINT_LOG variable names: the
 * steady-clock time of the paint, a space, then the time its picture was begun, both in seconds
 * with six decimals. The file is opened once, in append mode, on the first call; without the
 * variable every call returns at once.
 */
#include "paintLog.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace {

std::FILE* OpenLog() {
    const char* path = std::getenv("KORVEX_PAINT_LOG");
    return path && *path ? std::fopen(path, "a") : nullptr;
}

/// Seconds with a '.', whatever the locale the program runs in.
char* WriteSeconds(char* at, char* end, std::chrono::steady_clock::time_point time) {
    const double seconds = std::chrono::duration<double>(time.time_since_epoch()).count();
    return std::to_chars(at, end, seconds, std::chars_format::fixed, 6).ptr;
}

} // namespace

void LogCompletedPaint(std::chrono::steady_clock::time_point pictureBegun) {
    // The static is opened on the first call only, so a failed open stays null and later calls
    // write nothing either.
    static std::FILE* const log = OpenLog();
    if (!log) return;
    char line[128];
    char* const end = line + sizeof line;
    // A paint at 1234.5 s of a picture begun at 1234.48 s writes "1234.500000 1234.480000".
    char* at = WriteSeconds(line, end, std::chrono::steady_clock::now());
    *at++ = ' ';
    at = WriteSeconds(at, end, pictureBegun);
    *at++ = '\n';
    std::fwrite(line, 1, static_cast<std::size_t>(at - line), log);
    // Flushing each line lets an outside measurement read it while the program still runs.
    std::fflush(log);
}
