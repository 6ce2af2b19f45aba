/*
 * Answers the hover question on the job's own thread: Answer builds a virtual renderer from the
 * copied settings, finds what lies at the pixel and stores its text or error, then marks the job
 * done and wakes WaitFor.
 */
#include "hoverJob.h"

#include <utility>

#include "hoverText.h"
#include "plottedTerms.h"

THoverJob::THoverJob(TKorvex& engine, const TRendererSettings& view,
                     std::vector<const TFormulaDerivatives*> formulas, bool showDerivatives, int32_t x,
                     int32_t y)
    : engine_(engine), view_(view), formulas_(std::move(formulas)), showDerivatives_(showDerivatives), x_(x),
      y_(y), thread_([this] { Answer(); }) {}

THoverJob::~THoverJob() {
    // After the request, destroying the jthread member joins the thread, which ends once the stop
    // is noticed.
    stop_.Request();
}

bool THoverJob::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return finished_.wait_for(lock, timeout, [this] { return done_.load(); });
}

void THoverJob::Answer() {
    try {
        const TPlottedTerms plotted(formulas_, showDerivatives_);
        TVirtualRenderer view;
        view.settings() = view_;
        view.engine = &engine_;
        view.stop = &stop_;
        text_ = HoverText(engine_, plotted.Terms(), HoverAt(view, plotted.Terms(), x_, y_));
    } catch (const TDrawingStopped&) {
        // Nobody waits for this answer any more.
    } catch (...) {
        failure_ = std::current_exception();
    }
    {
        // Setting done_ under the mutex keeps WaitFor from missing the wake-up between its check
        // and its wait.
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    finished_.notify_all();
}
