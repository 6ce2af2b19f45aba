#pragma once

// The canvas of a printer page: draws through a QPainter on the printer while a job runs. At
// printer resolution a line's end pixel does not show, so lines are drawn by QPainter instead of
// pixel by pixel, with a pen as wide as one screen pixel.

#include <QPainter>

#include "canvas.h"

class TPainterCanvas : public TCanvas {
  public:
    /// The painter of the running job, or nullptr between jobs; while it is nullptr nothing is drawn.
    /// The painter must be active on its device.
    void SetPainter(QPainter* painter) { painter_ = painter; }

    void LineTo(int32_t x, int32_t y) override;
    void TextOut(int32_t x, int32_t y, const std::string& text) override;
    int32_t TextWidth(const std::string& text) override;
    int32_t TextHeight(const std::string& text) override;
    void FillRect(const TRect& rect) override;
    void Draw(int32_t x, int32_t y, const QImage& picture) override;

  private:
    /// The device's area in canvas coordinates, widened by a margin, beyond which nothing shows.
    QRectF ReachableArea() const;

    QPainter* painter_ = nullptr;
};
