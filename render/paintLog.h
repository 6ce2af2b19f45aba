#pragma once

// A line per paint of the plot window that shows a new complete picture: the time of the paint and
// the time its picture was begun, on the steady clock (CLOCK_MONOTONIC on Linux) in seconds, written
// to the file that KORVEX_PAINT_LOG names, so that a measurement from outside can count the frames
// and tell which input each picture shows. Without the variable nothing is written.

#include <chrono>

/// Appends now and the time the picture shown was begun, when the log is asked for.
void LogCompletedPaint(std::chrono::steady_clock::time_point pictureBegun);
