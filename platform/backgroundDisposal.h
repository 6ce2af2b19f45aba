#pragma once

// Tidying up that nobody waits for. Ending a page that was cancelled still compresses its last layer
// and writes the file's tail before the file can go, which takes longer than a user who pressed
// "Abbrechen" should wait; it runs on a thread of its own instead.

#include <functional>

/// Runs work beside the caller. The work must not throw.
void DisposeInBackground(std::function<void()> work);

/// Waits until all work handed over is done. The application waits before it ends: ending a page
/// needs its fonts.
void WaitForDisposals();
