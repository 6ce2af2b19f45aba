#pragma once

// The canvas of a printer page: draws through a QPainter on the printer while a job runs. At
// printer resolution a line's end pixel does not show, so lines are drawn by QPainter instead of
// pixel by pixel, with a pen as wide as one screen pixel. Lines that go on from each other in one
// colour are gathered into one polyline, so that a curve reaches the page as one path: a page of
// thousands of curves stays small.

#include <QPainter>
#include <QPolygonF>
#include <QSize>
#include <cstddef>
#include <functional>
#include <utility>

#include "canvas.h"

class TPainterCanvas : public TCanvas {
  public:
    TPainterCanvas() = default;
    TPainterCanvas(const TPainterCanvas&) = delete;
    TPainterCanvas& operator=(const TPainterCanvas&) = delete;
    ~TPainterCanvas() override { FlushLines(); }

    /// The painter of the running job, or nullptr between jobs; while it is nullptr nothing is drawn.
    /// The painter must be active on its device. Lines still gathered go to the previous painter.
    void SetPainter(QPainter* painter);

    /// Calls breakLayer between two drawings each time about layerBytes of page description have been
    /// drawn since the last call (an estimate of what a PDF engine writes); an empty breakLayer never
    /// breaks. A print job starts a new layer of the page there.
    void SetLayerBreak(std::function<void()> breakLayer, std::size_t layerBytes) {
        breakLayer_ = std::move(breakLayer);
        layerBytes_ = layerBytes;
        drawnBytes_ = 0;
    }

    void LineTo(int32_t x, int32_t y) override;
    void TextOut(int32_t x, int32_t y, const std::string& text) override;
    int32_t TextWidth(const std::string& text) override;
    int32_t TextHeight(const std::string& text) override;
    void FillRect(const TRect& rect) override;
    void Draw(int32_t x, int32_t y, const QImage& picture) override;

  private:
    /// The device's area in canvas coordinates, widened by a margin, beyond which nothing shows.
    QRectF ReachableArea() const;
    /// Draws the gathered polyline, if any.
    void FlushLines();
    /// Counts bytes of page description just drawn and breaks the layer when it is full.
    void Drawn(std::size_t bytes);

    QPainter* painter_ = nullptr;
    // The device's size and resolution, read once: a PDF device works them out on every question.
    QSize deviceSize_;
    double lineWidth_ = 1.0; ///< one pixel of a screen at 96 dpi, at least one dot
    QPolygonF lines_;        ///< the polyline being gathered, in device coordinates
    int32_t linesColor_ = 0;
    std::function<void()> breakLayer_;
    std::size_t layerBytes_ = 0;
    std::size_t drawnBytes_ = 0;
};
