#pragma once

// The screen canvas: draws into a 32-bit QImage. Lines are written pixel by pixel with the raster's
// half-open Bresenham (QPainter cannot leave out a line's end pixel in every direction), text and
// fills go through QPainter.

#include <QImage>

#include "canvas.h"
#include "rasterLine.h"

class TImageCanvas : public TCanvas {
  public:
    /// image must outlive the canvas and stay in Format_RGB32; it may be resized or replaced.
    explicit TImageCanvas(QImage& image);

    void LineTo(int32_t x, int32_t y) override;
    void TextOut(int32_t x, int32_t y, const std::string& text) override;
    int32_t TextWidth(const std::string& text) override;
    int32_t TextHeight(const std::string& text) override;
    void FillRect(const TRect& rect) override;
    void Draw(int32_t x, int32_t y, const QImage& picture) override;

  private:
    void DrawLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1);

    QImage& image_;
};

/// An off-screen picture with its canvas.
class TBitmap {
  public:
    TBitmap() = default;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    /// A new size clears the picture.
    void SetSize(int width, int height);
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    const QImage& Image() const { return image_; }
    /// The picture's pixels, valid until its size changes.
    TRaster Raster();
    TCanvas& Canvas() { return canvas_; }

  private:
    QImage image_{0, 0, QImage::Format_RGB32};
    TImageCanvas canvas_{image_};
};
