#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

/// A filled rectangle with a one-pixel black outline.
class TShape : public QWidget {
  public:
    explicit TShape(QWidget* parent);

    int32_t BrushColor() const { return brushColor_; }
    void SetBrushColor(int32_t color);

    /// Called when a mouse button is released over the shape.
    std::function<void(Qt::MouseButton button)> onMouseUp;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int32_t brushColor_ = 0xFFFFFF;
};
