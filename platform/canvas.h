#pragma once

// The drawing surface that the plot and the lists draw through:
// a pen position and colour, a brush that is solid or clear, a font with its colour, and a
// viewport origin that is added to every coordinate. Backends: TImageCanvas for pictures on the
// screen; a printer backend may draw through QPainter.

#include <QFont>
#include <QImage>
#include <QPoint>
#include <cstdint>
#include <string>

#include "fonts.h"

/// A pixel rectangle; right and bottom are the first column and row beyond it.
struct TRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

/// Text and pictures placed this far away cannot reach a picture or a page; leaving them out keeps
/// QPainter's int coordinates from overflowing.
inline constexpr int64_t kFarAway = 1 << 30;

enum class TBrushStyle { Solid, Clear };

class TCanvas {
  public:
    virtual ~TCanvas() = default;

    void MoveTo(int32_t x, int32_t y) { penPosition_ = QPoint(x, y); }
    /// Draws from the pen position up to but not including (x, y), then moves the pen there.
    virtual void LineTo(int32_t x, int32_t y) = 0;
    /// Draws text with its top-left corner at (x, y), on a box of the brush colour when the brush
    /// is solid.
    virtual void TextOut(int32_t x, int32_t y, const std::string& text) = 0;
    virtual int32_t TextWidth(const std::string& text) = 0;
    /// The height of a line of text in the current font (ascent plus descent).
    virtual int32_t TextHeight(const std::string& text) = 0;
    /// Fills rect with the brush colour.
    virtual void FillRect(const TRect& rect) = 0;
    /// Copies a picture with its top-left corner at (x, y).
    virtual void Draw(int32_t x, int32_t y, const QImage& picture) = 0;

    QPoint PenPosition() const { return penPosition_; }
    int32_t PenColor() const { return penColor_; }
    void SetPenColor(int32_t color) { penColor_ = color; }

    int32_t BrushColor() const { return brushColor_; }
    TBrushStyle BrushStyle() const { return brushStyle_; }
    /// Setting a colour makes a clear brush solid again.
    void SetBrushColor(int32_t color) {
        brushColor_ = color;
        brushStyle_ = TBrushStyle::Solid;
    }
    void SetBrushStyle(TBrushStyle style) { brushStyle_ = style; }

    const QFont& Font() const { return font_; }
    void SetFont(const QFont& font) { font_ = font; }
    int32_t FontColor() const { return fontColor_; }
    void SetFontColor(int32_t color) { fontColor_ = color; }

    QPoint ViewportOrigin() const { return viewportOrigin_; }
    /// Returns the previous origin.
    QPoint SetViewportOrigin(QPoint origin) {
        const QPoint previous = viewportOrigin_;
        viewportOrigin_ = origin;
        return previous;
    }

  protected:
    QPoint penPosition_;
    QPoint viewportOrigin_;

  private:
    int32_t penColor_ = 0;
    int32_t brushColor_ = 0xFFFFFF;
    TBrushStyle brushStyle_ = TBrushStyle::Solid;
    QFont font_ = DefaultFont();
    int32_t fontColor_ = 0;
};
