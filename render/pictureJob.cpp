#include "pictureJob.h"

#include <algorithm>
#include <utility>

#include "imageCanvas.h"

void BindRenderer(TVirtualRenderer& renderer, TCanvas& canvas) {
    TCanvas* target = &canvas;
    renderer.moveTo = [target](int32_t x, int32_t y) { target->MoveTo(x, y); };
    renderer.lineTo = [target](int32_t x, int32_t y) { target->LineTo(x, y); };
    renderer.textOut = [target](int32_t x, int32_t y, const std::string& text) {
        target->TextOut(x, y, text);
    };
    renderer.textWidth = [target](const std::string& text) { return target->TextWidth(text); };
    renderer.textHeight = [target](const std::string& text) { return target->TextHeight(text); };
    renderer.setColor = [target](int32_t color) { target->SetPenColor(color); };
}

void DrawPlot(TVirtualRenderer& renderer, TCanvas& canvas, const std::vector<TPlottedEntry>& entries) {
    // The print preview moves the canvas's origin to the page's place; drawing must keep it there.
    const QPoint viewportOrigin = canvas.ViewportOrigin();
    renderer.DrawAxes();
    for (const TPlottedEntry& entry : entries) {
        if (viewportOrigin != QPoint(0, 0)) canvas.SetViewportOrigin(viewportOrigin);
        if (entry.formula->parameters.empty()) canvas.SetPenColor(entry.color);
        renderer.DrawFormula(entry.term, entry.color);
    }
}

TPictureJob::TPictureJob(TPictureRequest request)
    : request_(std::move(request)), thread_([this] { Draw(); }) {}

TPictureJob::~TPictureJob() {
    stopping_ = true;
}

bool TPictureJob::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return finished_.wait_for(lock, timeout, [this] { return done_.load(); });
}

double TPictureJob::Progress() const {
    const int curves = curves_;
    return curves > 0 ? std::min(1.0, static_cast<double>(curvesBegun_) / curves) : 0.0;
}

void TPictureJob::Draw() {
    // The job's canvas is set up as the window's: a solid brush of the background colour, on which
    // the labels stand.
    TBitmap bitmap;
    bitmap.SetSize(request_.width, request_.height);
    TCanvas& canvas = bitmap.Canvas();
    canvas.SetFont(request_.font);
    canvas.SetBrushColor(request_.background);
    canvas.FillRect({0, 0, request_.width, request_.height});
    TVirtualRenderer renderer;
    renderer.settings() = request_.settings;
    renderer.engine = request_.engine;
    renderer.samplingThreads = request_.samplingThreads;
    BindRenderer(renderer, canvas);
    renderer.beforeCurve = [this] {
        if (stopping_) throw TDrawingStopped();
        ++curvesBegun_;
    };
    try {
        int curves = 0;
        for (const TPlottedEntry& entry : request_.entries)
            curves += TVirtualRenderer::CurveCount(entry.term);
        curves_ = curves;
        DrawPlot(renderer, canvas, request_.entries);
    } catch (const TDrawingStopped&) {
        // Nobody waits for this picture any more.
    } catch (...) {
        failure_ = std::current_exception();
    }
    picture_ = bitmap.Image().copy();
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    finished_.notify_all();
}
