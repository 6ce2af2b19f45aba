#include "imageCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "colors.h"

namespace {

using Int128 = __int128;

/// The smallest integer not less than n / d, for d > 0.
Int128 CeilDiv(Int128 n, Int128 d) {
    return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

/// Fonts are measured on a device with the resolution of every QImage, also while the picture is
/// still empty.
const QPaintDevice* MeasuringDevice(const QImage& image) {
    static const QImage measuringImage(1, 1, QImage::Format_RGB32);
    return image.isNull() ? &measuringImage : &image;
}

} // namespace

TImageCanvas::TImageCanvas(QImage& image) : image_(image) {}

void TImageCanvas::LineTo(int32_t x, int32_t y) {
    const QPoint from = penPosition_;
    penPosition_ = QPoint(x, y);
    DrawLine(int64_t{from.x()} + viewportOrigin_.x(), int64_t{from.y()} + viewportOrigin_.y(),
             int64_t{x} + viewportOrigin_.x(), int64_t{y} + viewportOrigin_.y());
}

// Pixel k of a line (0 <= k < major) lies at offset k along the major axis and at
// m(k) = floor((2·k·minor + major − 1) / (2·major)) along the minor axis: k·minor/major rounded
// to the nearest integer, halves towards the start point. The end pixel k = major is never drawn.
// Clipping finds the first and last k inside the image directly, so lines aimed at coordinates far
// outside cost no more than visible ones.
void TImageCanvas::DrawLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    const int64_t dx = x1 - x0;
    const int64_t dy = y1 - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
    const int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    if (major == 0 || image_.isNull()) return;

    const int64_t a0 = xMajor ? x0 : y0;
    const int64_t b0 = xMajor ? y0 : x0;
    const int64_t stepA = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int64_t stepB = (xMajor ? dy : dx) >= 0 ? 1 : -1;
    // Asked once: each question to the image is a call, and a curve is drawn in short lines.
    const int64_t width = image_.width();
    const int64_t height = image_.height();
    const int64_t extentA = xMajor ? width : height;
    const int64_t extentB = xMajor ? height : width;

    // A line with both ends inside the image, as nearly every piece of a curve is, has every step
    // inside and starts at its start point: it needs none of the clipping arithmetic.
    const bool inside = std::min(x0, x1) >= 0 && std::max(x0, x1) < width && std::min(y0, y1) >= 0 &&
                        std::max(y0, y1) < height;
    const int64_t twiceMajor = 2 * major;
    Int128 kLo = 0;
    Int128 kHi = major - 1;
    int64_t m = 0;
    int64_t remainder = major - 1;
    const auto clip = [&] {
        // The steps whose major coordinate lies inside the image.
        if (stepA > 0) {
            kLo = std::max<Int128>(kLo, -a0);
            kHi = std::min<Int128>(kHi, extentA - 1 - a0);
        } else {
            kLo = std::max<Int128>(kLo, a0 - (extentA - 1));
            kHi = std::min<Int128>(kHi, a0);
        }

        // The minor offsets that lie inside the image, then the steps that have them.
        const int64_t mLo = std::max<int64_t>(0, stepB > 0 ? -b0 : b0 - (extentB - 1));
        const int64_t mHi = stepB > 0 ? extentB - 1 - b0 : b0;
        if (mHi < mLo) return false;
        if (minor == 0) {
            if (mLo > 0) return false;
        } else {
            kLo = std::max(kLo, CeilDiv(Int128{2} * major * mLo - major + 1, Int128{2} * minor));
            kHi = std::min(kHi,
                           CeilDiv(Int128{2} * major * (Int128{mHi} + 1) - major + 1, Int128{2} * minor) - 1);
        }
        if (kLo > kHi) return false;

        const Int128 numerator = Int128{2} * kLo * minor + major - 1;
        m = static_cast<int64_t>(numerator / twiceMajor);
        remainder = static_cast<int64_t>(numerator % twiceMajor);
        return true;
    };
    if (!inside && !clip()) return;

    const int64_t startA = a0 + stepA * static_cast<int64_t>(kLo);
    const int64_t startB = b0 + stepB * m;
    const int64_t x = xMajor ? startA : startB;
    const int64_t y = xMajor ? startB : startA;

    const ptrdiff_t bytesPerLine = image_.bytesPerLine();
    const ptrdiff_t pixelBytes = sizeof(uint32_t);
    const ptrdiff_t majorStep = xMajor ? stepA * pixelBytes : stepA * bytesPerLine;
    const ptrdiff_t minorStep = xMajor ? stepB * bytesPerLine : stepB * pixelBytes;
    uchar* pixel = image_.bits() + y * bytesPerLine + x * pixelBytes;
    const uint32_t color = ColorToPixel(PenColor());

    for (int64_t count = static_cast<int64_t>(kHi - kLo); count >= 0; --count) {
        *reinterpret_cast<uint32_t*>(pixel) = color;
        pixel += majorStep;
        remainder += 2 * minor;
        if (remainder >= twiceMajor) {
            remainder -= twiceMajor;
            pixel += minorStep;
        }
    }
}

void TImageCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
    const int64_t left = int64_t{x} + viewportOrigin_.x();
    const int64_t top = int64_t{y} + viewportOrigin_.y();
    if (image_.isNull() || std::llabs(left) > kFarAway || std::llabs(top) > kFarAway) return;

    QPainter painter(&image_);
    painter.setFont(Font());
    painter.setPen(ColorToQColor(FontColor()));
    if (BrushStyle() == TBrushStyle::Solid) {
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(ColorToQColor(BrushColor()));
    }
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
    if (left >= right || top >= bottom) return;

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
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(static_cast<int>(left), static_cast<int>(top)), picture);
}

void TBitmap::SetSize(int width, int height) {
    if (width == image_.width() && height == image_.height()) return;
    image_ = QImage(width, height, QImage::Format_RGB32);
    image_.fill(ColorToPixel(clWhite));
}
