/*
 * Implements the canvas on a QImage held by reference. Every coordinate is shifted by the viewport
 * origin in 64-bit arithmetic, so adding the origin cannot overflow. Lines go to DrawRasterLine on
 * a raster view of the pixels, while text, fills and pictures go through a QPainter opened for
 * each call. TBitmap owns a QImage and a canvas bound to it, so resizing replaces the pixels the
 * canvas draws on.
 */
#include "imageCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "colors.h"
#include "rasterLine.h"

namespace {

/// Fonts are measured on a device with the resolution of every QImage, also while the picture is
/// still empty.
const QPaintDevice* MeasuringDevice(const QImage& image) {
    // A null image is measured on this fixed 1x1 image of the same format instead.
    static const QImage measuringImage(1, 1, QImage::Format_RGB32);
    return image.isNull() ? &measuringImage : &image;
}

} // namespace

TImageCanvas::TImageCanvas(QImage& image) : image_(image) {}

void TImageCanvas::LineTo(int32_t x, int32_t y) {
    const QPoint from = penPosition_;
    // The pen moves to the end point, so successive LineTo calls chain, each starting where the
    // last one ended.
    penPosition_ = QPoint(x, y);
    DrawLine(int64_t{from.x()} + viewportOrigin_.x(), int64_t{from.y()} + viewportOrigin_.y(),
             int64_t{x} + viewportOrigin_.x(), int64_t{y} + viewportOrigin_.y());
}

namespace {

TRaster RasterOf(QImage& image) {
    if (image.isNull()) return {};
    // The stride is counted in pixels: bytesPerLine divided by four bytes per RGB32 pixel, so 2560
    // bytes give 640.
    return {reinterpret_cast<uint32_t*>(image.bits()),
            image.bytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(uint32_t)), image.width(),
            image.height()};
}

} // namespace

void TImageCanvas::DrawLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    DrawRasterLine(RasterOf(image_), x0, y0, x1, y1, ColorToPixel(PenColor()));
}

void TImageCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
    const int64_t left = int64_t{x} + viewportOrigin_.x();
    const int64_t top = int64_t{y} + viewportOrigin_.y();
    // Text placed beyond kFarAway in either direction is skipped before the casts to int below.
    if (image_.isNull() || std::llabs(left) > kFarAway || std::llabs(top) > kFarAway) return;

    QPainter painter(&image_);
    painter.setFont(Font());
    painter.setPen(ColorToQColor(FontColor()));
    if (BrushStyle() == TBrushStyle::Solid) {
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(ColorToQColor(BrushColor()));
    }
    // drawText places the baseline at y, so the ascent is added to make y the top of the text.
    painter.drawText(static_cast<int>(left), static_cast<int>(top) + painter.fontMetrics().ascent(),
                     QString::fromStdString(text));
}

int32_t TImageCanvas::TextWidth(const std::string& text) {
    return QFontMetrics(Font(), MeasuringDevice(image_)).horizontalAdvance(QString::fromStdString(text));
}

int32_t TImageCanvas::TextHeight(const std::string&) {
    return QFontMetrics(Font(), MeasuringDevice(image_)).height();
}

void TImageCanvas::FillRect(const TRect& rect) {
    if (BrushStyle() == TBrushStyle::Clear || image_.isNull()) return;
    const int64_t left = std::max<int64_t>(0, int64_t{rect.left} + viewportOrigin_.x());
    const int64_t top = std::max<int64_t>(0, int64_t{rect.top} + viewportOrigin_.y());
    const int64_t right = std::min<int64_t>(image_.width(), int64_t{rect.right} + viewportOrigin_.x());
    const int64_t bottom = std::min<int64_t>(image_.height(), int64_t{rect.bottom} + viewportOrigin_.y());
    // After clipping to the image, a rectangle that is empty or lies wholly outside ends here.
    if (left >= right || top >= bottom) return;

    // A rectangle covering the whole image is filled directly, without opening a painter.
    if (left == 0 && top == 0 && right == image_.width() && bottom == image_.height()) {
        image_.fill(ColorToPixel(BrushColor()));
        return;
    }
    QPainter painter(&image_);
    painter.fillRect(QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                           static_cast<int>(bottom - top)),
                     ColorToQColor(BrushColor()));
}

void TImageCanvas::Draw(int32_t x, int32_t y, const QImage& picture) {
    const int64_t left = int64_t{x} + viewportOrigin_.x();
    const int64_t top = int64_t{y} + viewportOrigin_.y();
    if (image_.isNull() || std::llabs(left) > kFarAway || std::llabs(top) > kFarAway) return;
    QPainter painter(&image_);
    // Source composition copies the picture's pixels as they are instead of blending them onto the
    // target.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(static_cast<int>(left), static_cast<int>(top)), picture);
}

TRaster TBitmap::Raster() {
    return RasterOf(image_);
}

void TBitmap::SetSize(int width, int height) {
    // The same size keeps the pixels; any other size allocates a new picture filled white.
    if (width == image_.width() && height == image_.height()) return;
    image_ = QImage(width, height, QImage::Format_RGB32);
    image_.fill(ColorToPixel(clWhite));
}
