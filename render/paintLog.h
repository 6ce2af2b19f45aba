#pragma once

// A line per paint of the plot window that shows a new complete picture: the time of the steady
// clock (CLOCK_MONOTONIC on Linux) in seconds, written to the file that KORVEX_PAINT_LOG names, so
// that a measurement from outside can count the frames and compare them with the input it sent.
// Without the variable nothing is written.

/// Appends the time of now, when the log is asked for.
void LogCompletedPaint();
