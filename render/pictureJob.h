#pragma once

// A plot picture drawn on a thread of its own, so that the window stays responsive while a large
// family is drawn. The job draws into its own image through its own renderer, from a copy of the
// view and a snapshot of the plotted formulas and the variables, at the pixel density it is asked
// for; it owns everything it reads and writes, so the window may change formulas and parameters
// while it draws. The renderer looks at the job's stop signal all through its work, so stopping a
// job returns soon, whatever the picture is doing.

#include <QFont>
#include <QImage>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "canvas.h"
#include "curveTerm.h"
#include "virtualRenderer.h"

/// One curve-drawing call of a picture: a formula record or its derivative, in the entry's colour.
struct TPlottedEntry {
    TTerm* term;
    const TTerm* formula; ///< the record whose parameters sweep term
    int32_t color;
    const TFormulaDerivatives* derivatives; ///< made with formula, which the picture derives nothing of
};

/// Binds the renderer's drawing callbacks to canvas.
void BindRenderer(TVirtualRenderer& renderer, TCanvas& canvas);

/// Axes, grid and the entries in order, on the canvas the renderer is bound to.
void DrawPlot(TVirtualRenderer& renderer, TCanvas& canvas, const std::vector<TPlottedEntry>& entries);

/// The font at density device pixels per logical pixel.
QFont EnlargedFont(QFont font, int density);

class TPictureSnapshot;

/// Everything a picture is drawn from.
struct TPictureRequest {
    TRendererSettings settings;
    /// The formulas and the variables, taken when the picture is asked for; the job's alone.
    std::shared_ptr<TPictureSnapshot> snapshot;
    unsigned samplingThreads = 1;
    int width = 0;
    int height = 0;
    QFont font;
    int32_t background = 0;
    /// Device pixels per logical pixel: the picture has density times as many pixels each way, and
    /// its view, grid, ticks and font are enlarged to match, so that curves are sampled per device
    /// column and text is crisp. width, height, settings and font are logical.
    int density = 1;
};

class TPictureJob {
  public:
    /// Starts drawing at once; whenDone, if given, is called on the job's thread once the picture is
    /// done.
    explicit TPictureJob(TPictureRequest request, std::function<void()> whenDone = {});
    /// Stops the drawing and waits for it.
    ~TPictureJob();
    TPictureJob(const TPictureJob&) = delete;
    TPictureJob& operator=(const TPictureJob&) = delete;

    /// Waits at most timeout for the picture; true when it is done.
    bool WaitFor(std::chrono::milliseconds timeout);
    /// Waits for the picture, however long it takes.
    void Wait();
    bool Done() const { return done_; }
    /// The fraction of the curves begun, from 0 to 1.
    double Progress() const;
    std::chrono::steady_clock::duration Age() const { return std::chrono::steady_clock::now() - started_; }
    /// What the picture is drawn from.
    const TPictureRequest& Request() const { return request_; }

    /// Once done: the picture in device pixels, as far as it got, and the error that ended it, if any.
    const QImage& Picture() const { return picture_; }
    std::exception_ptr Failure() const { return failure_; }

  private:
    void Draw();
    /// The picture as far as it got; an error that ends it is kept in failure_.
    QImage DrawPicture();

    TPictureRequest request_;
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    QImage picture_;
    std::exception_ptr failure_;
    TStopSignal stop_;
    std::atomic<int> curvesBegun_ = 0;
    std::atomic<int> curves_ = 0;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::atomic<bool> done_ = false;
    const std::function<void()> whenDone_;
    std::jthread thread_; ///< last, so that it starts after everything it uses
};
