#pragma once

/// Creates the five windows in the order in which each finds the ones it uses, and shows the
/// formula, plot and parameter windows. The application title must be set before.
void CreateWindows();

/// Releases the windows in the reverse order; the formula window with the engine goes last.
void DestroyWindows();
