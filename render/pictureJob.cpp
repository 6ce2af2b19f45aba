#include "pictureJob.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "curveTerm.h"
#include "imageCanvas.h"
#include "korvexError.h"
#include "pictureSnapshot.h"

namespace {

/// Pixels at density; a result beyond the 32-bit range raises "Fehler bei Bereichsprüfung".
int32_t EnlargedPixels(int32_t pixels, int density) {
    int32_t enlarged = 0;
    if (__builtin_mul_overflow(pixels, density, &enlarged)) RaiseRangeError();
    return enlarged;
}

/// A grid spacing at density. One beyond the 32-bit range is as good as the largest: no picture
/// holds two of its lines.
int32_t EnlargedSpacing(int32_t spacing, int density) {
    int32_t enlarged = 0;
    return __builtin_mul_overflow(spacing, density, &enlarged) ? std::numeric_limits<int32_t>::max()
                                                               : enlarged;
}

TRendererSettings Enlarged(TRendererSettings settings, int density) {
    TPixelRect& clip = settings.clipRect;
    clip = {EnlargedPixels(clip.left, density), EnlargedPixels(clip.top, density),
            EnlargedPixels(clip.right, density), EnlargedPixels(clip.bottom, density)};
    settings.originX = EnlargedPixels(settings.originX, density);
    settings.originY = EnlargedPixels(settings.originY, density);
    settings.scaleX *= density;
    settings.scaleY *= density;
    settings.gridX = EnlargedSpacing(settings.gridX, density);
    settings.gridY = EnlargedSpacing(settings.gridY, density);
    settings.tickLength = EnlargedPixels(settings.tickLength, density);
    return settings;
}

} // namespace

QFont EnlargedFont(QFont font, int density) {
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() * density);
    else
        font.setPointSizeF(font.pointSizeF() * density);
    return font;
}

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
        // A derivative record, where it has no value, is drawn from the power rule's derivative.
        const TFormulaDerivatives& made = *entry.derivatives;
        if (entry.term == entry.formula->derivative)
            renderer.DrawFormula(entry.term, entry.color, made.First().standIn, &made.Second());
        else
            renderer.DrawFormula(entry.term, entry.color, nullptr, &made.First());
    }
}

TPictureJob::TPictureJob(TPictureRequest request, std::function<void()> whenDone)
    : request_(std::move(request)), whenDone_(std::move(whenDone)), thread_([this] { Draw(); }) {}

TPictureJob::~TPictureJob() {
    stop_.Request();
}

bool TPictureJob::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return finished_.wait_for(lock, timeout, [this] { return done_.load(); });
}

void TPictureJob::Wait() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return done_.load(); });
}

double TPictureJob::Progress() const {
    const int curves = curves_;
    return curves > 0 ? std::min(1.0, static_cast<double>(curvesBegun_) / curves) : 0.0;
}

QImage TPictureJob::DrawPicture() {
    // The job's canvas is set up as the window's: a solid brush of the background colour, on which
    // the labels stand.
    const int density = request_.density;
    TBitmap bitmap;
    bitmap.SetSize(request_.width * density, request_.height * density);
    TCanvas& canvas = bitmap.Canvas();
    canvas.SetFont(EnlargedFont(request_.font, density));
    canvas.SetBrushColor(request_.background);
    canvas.FillRect({0, 0, bitmap.Width(), bitmap.Height()});
    TVirtualRenderer renderer;
    TPictureSnapshot& snapshot = *request_.snapshot;
    renderer.engine = &snapshot.Engine();
    renderer.samplingThreads = request_.samplingThreads;
    BindRenderer(renderer, canvas);
    TRasterPen pen(bitmap.Raster(), canvas.ViewportOrigin().x(), canvas.ViewportOrigin().y());
    renderer.rasterPen = &pen;
    renderer.keptSamples = &snapshot.KeptSamples();
    snapshot.KeptSamples().BeginPicture();
    renderer.stop = &stop_;
    renderer.beforeCurve = [this] { ++curvesBegun_; };
    try {
        renderer.settings() = Enlarged(request_.settings, density);
        int curves = 0;
        for (const TPlottedEntry& entry : snapshot.Entries())
            curves += TVirtualRenderer::CurveCount(entry.term);
        curves_ = curves;
        DrawPlot(renderer, canvas, snapshot.Entries());
    } catch (const TDrawingStopped&) {
        // Nobody waits for this picture any more.
    } catch (...) {
        failure_ = std::current_exception();
    }
    // Shares the pixels, which are the picture's alone once the bitmap is gone: a stopped picture
    // costs no copy of millions of pixels.
    return bitmap.Image();
}

void TPictureJob::Draw() {
    picture_ = DrawPicture();
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    finished_.notify_all();
    if (whenDone_) whenDone_();
}
