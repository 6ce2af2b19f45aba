#pragma once

// A tooltip's question about the picture, answered on a thread of its own, so that resting the
// mouse on a large family never holds up the window. Like a picture, the job reads the formulas'
// terms and writes the variables' values in the engine's records, so whoever changes them stops the
// job first; stopping it returns as soon as the evaluation under way is done.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "curveTerm.h"
#include "virtualRenderer.h"

class THoverJob {
  public:
    /// Starts answering at once what lies at the client pixel (x, y) of the picture that view draws
    /// from the listed formula records, with their derivative records where they are shown; formulas
    /// are the derivatives made with the records.
    THoverJob(TKorvex& engine, const TRendererSettings& view,
              std::vector<const TFormulaDerivatives*> formulas, bool showDerivatives, int32_t x, int32_t y);
    /// Stops the answer and waits for it.
    ~THoverJob();
    THoverJob(const THoverJob&) = delete;
    THoverJob& operator=(const THoverJob&) = delete;

    /// Waits at most timeout for the answer; true when it is done.
    bool WaitFor(std::chrono::milliseconds timeout);
    bool Done() const { return done_; }
    /// Once done: the tooltip's text, empty where nothing lies within reach, and the error that
    /// ended the answer, if any.
    const std::string& Text() const { return text_; }
    std::exception_ptr Failure() const { return failure_; }

  private:
    void Answer();

    TKorvex& engine_;
    TRendererSettings view_;
    std::vector<const TFormulaDerivatives*> formulas_;
    bool showDerivatives_;
    int32_t x_;
    int32_t y_;
    std::string text_;
    std::exception_ptr failure_;
    TStopSignal stop_;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::atomic<bool> done_ = false;
    std::jthread thread_; ///< last, so that it starts after everything it uses
};
