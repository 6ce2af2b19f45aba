#include "renderPage.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QProgressDialog>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "arithmetic.h"
#include "fonts.h"
#include "pageProgress.h"
#include "pixelArithmetic.h"
#include "plotLegend.h"
#include "renderOutputForm.h"

namespace {

/// Puts the renderer's settings back when the page is done, also when drawing it failed, so that
/// the window keeps its own view.
class TSettingsRestorer {
  public:
    explicit TSettingsRestorer(TVirtualRenderer& renderer)
        : renderer_(renderer), saved_(renderer.settings()) {}
    TSettingsRestorer(const TSettingsRestorer&) = delete;
    TSettingsRestorer& operator=(const TSettingsRestorer&) = delete;
    ~TSettingsRestorer() { renderer_.settings() = saved_; }

  private:
    TVirtualRenderer& renderer_;
    const TRendererSettings saved_;
};

/// A scale kept in the window's world distance between grid positions, for the page's grid spacing.
double GridScale(double windowScale, int32_t windowGrid, int32_t pageGrid) {
    const long double scale = DivideOrRaise<long double>(windowScale, windowGrid) * pageGrid;
    if (std::fabs(scale) > std::numeric_limits<double>::max()) RaiseOverflow();
    return static_cast<double>(scale);
}

/// A font whose lines of text measure height pixels from top to bottom, the way a font's height in
/// pixels is meant; the characters themselves are smaller by the face's leading.
QFont LineHeightFont(const QString& family, int32_t height) {
    constexpr int kReferenceSize = 1000;
    const double lineHeightPerPixel =
        QFontMetricsF(PixelFont(family, kReferenceSize)).height() / kReferenceSize;
    int pixelSize = std::max(1, static_cast<int>(std::lround(height / lineHeightPerPixel)));
    while (pixelSize > 1 && QFontMetrics(PixelFont(family, pixelSize)).height() > height)
        --pixelSize;
    return PixelFont(family, pixelSize);
}

/// How long the waiting page looks away from the window's events at most, and so how soon
/// "Abbrechen" is seen.
constexpr std::chrono::milliseconds kEventInterval{5};

/// Draws the window's plot on canvas on a thread of its own, while this thread shows the page's
/// progress and keeps the progress dialog answering: "Abbrechen" stops the drawing wherever it is,
/// also inside a long curve or the locus, and throws TPageCancelled once it has stopped. Until the
/// dialog shows, no input is handled: the window's renderer is the drawing's.
void DrawPageWhileShowingProgress(TrenderOutputForm& window, TCanvas& canvas, QProgressDialog& progress) {
    TVirtualRenderer& renderer = *window.renderer;
    int curves = 0;
    const std::vector<TPlottedEntry> entries = window.PlottedEntries();
    for (const TPlottedEntry& entry : entries)
        curves += TVirtualRenderer::CurveCount(entry.term);
    progress.setMaximum(curves);

    TStopSignal stop;
    std::atomic<int> curvesBegun = 0;
    std::exception_ptr failure;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    struct TPageDone {
        TVirtualRenderer& renderer;
        ~TPageDone() {
            renderer.beforeCurve = nullptr;
            renderer.stop = nullptr;
        }
    } pageDone{renderer};
    renderer.beforeCurve = [&curvesBegun] { ++curvesBegun; };
    renderer.stop = &stop;
    if (window.StopPicture()) window.update();
    window.BindCanvas(canvas);
    {
        const std::jthread drawing([&] {
            try {
                DrawPlot(renderer, canvas, entries);
            } catch (const TDrawingStopped&) {
                // Cancelled: the page is dropped.
            } catch (...) {
                failure = std::current_exception();
            }
            const std::lock_guard lock(mutex);
            done = true;
            finished.notify_all();
        });
        std::unique_lock lock(mutex);
        while (!finished.wait_for(lock, kEventInterval, [&] { return done; })) {
            lock.unlock();
            progress.setValue(std::max(0, curvesBegun - 1));
            // The dialog shows by a timer; once it shows, it keeps the user's input from the others.
            QCoreApplication::processEvents(progress.isVisible() ? QEventLoop::AllEvents
                                                                 : QEventLoop::ExcludeUserInputEvents);
            if (progress.wasCanceled()) stop.Request();
            lock.lock();
        }
    }
    if (failure) std::rethrow_exception(failure);
    if (stop.Requested()) throw TPageCancelled();
}

} // namespace

TPageGeometry PageGeometry(const TRendererSettings& window, const TPageInfo& page, long double scale) {
    TPageGeometry geometry;
    TRendererSettings& settings = geometry.settings;
    settings = window;
    const int32_t width = PixelSubtract(window.clipRect.right, window.clipRect.left);
    const int32_t height = PixelSubtract(window.clipRect.bottom, window.clipRect.top);
    if (width <= 0 || height <= 0)
        throw EKorvexError("Die Zeichenfläche ist leer: es gibt nichts zu drucken.");

    // The enlargement that fits the plot area into the printable area less 10 mm across and 15 mm
    // down, keeping its proportions.
    const long double fx = DivideOrRaise<long double>(scale * (page.horzRes - 10 * page.pixelsPerMmX), width);
    const long double fy =
        DivideOrRaise<long double>(scale * (page.vertRes - 15 * page.pixelsPerMmY), height);
    const long double k = fx > fy ? fy : fx;

    // Centred on the printable area.
    TPixelRect& clip = settings.clipRect;
    clip.right = RoundToPixel(width * k);
    clip.bottom = RoundToPixel(height * k);
    clip.left = RoundToPixel((page.horzRes * scale - clip.right) / 2);
    clip.top = RoundToPixel((page.vertRes * scale - clip.bottom) / 2);
    clip.right = PixelAdd(clip.right, clip.left);
    clip.bottom = PixelAdd(clip.bottom, clip.top);

    // The grid spacing is rounded to pixels; the scales follow it, so that the labels stay.
    settings.gridX = RoundToPixel(window.gridX * k);
    settings.gridY = RoundToPixel(window.gridY * k);
    settings.scaleX = GridScale(window.scaleX, window.gridX, settings.gridX);
    settings.scaleY = GridScale(window.scaleY, window.gridY, settings.gridY);

    // The origin keeps its place relative to the plot area.
    settings.originX =
        TruncateToPixel((static_cast<long double>(window.originX) - window.clipRect.left) * k + clip.left);
    settings.originY =
        TruncateToPixel((static_cast<long double>(window.originY) - window.clipRect.top) * k + clip.top);

    settings.tickLength = RoundToPixel(4 * page.pixelsPerMmY * scale);
    settings.showFrame = true;
    geometry.headerFontHeight = TruncateToPixel(7 * page.pixelsPerMmY * scale);
    geometry.labelFontHeight = TruncateToPixel(5 * page.pixelsPerMmY * scale);
    geometry.headerEnd = page.horzRes * scale - 8 * page.pixelsPerMmX * scale;
    return geometry;
}

void TrenderOutputForm::RenderPage(TCanvas& canvas, TPageInfo& info, long double scale, int32_t) {
    // The page is drawn with the window's renderer, which the window's paints leave alone meanwhile.
    const TPictureHold hold(*this);
    const TSettingsRestorer restorer(*renderer);
    const TPageGeometry page = PageGeometry(renderer->settings(), info, scale);
    renderer->settings() = page.settings;

    const QString family = QStringLiteral("Arial");
    canvas.SetFont(LineHeightFont(family, page.headerFontHeight));
    const int32_t headerWidth = canvas.TextWidth(kPageHeader);
    canvas.TextOut(RoundToPixel(page.headerEnd - headerWidth), 0, kPageHeader);

    canvas.SetFont(LineHeightFont(family, page.labelFontHeight));
    QProgressDialog* progress = TPageProgress::Current();
    if (progress)
        DrawPageWhileShowingProgress(*this, canvas, *progress);
    else
        RenderPicture(canvas);
    // The legend stands in the corner of the page's plot area that the window shows it in at first.
    if (Legende1->isChecked())
        DrawLegend(canvas,
                   {page.settings.clipRect.left, page.settings.clipRect.top, page.settings.clipRect.right,
                    page.settings.clipRect.bottom},
                   LegendRows(), TLegendCorner::TopRight);
}
