#pragma once

// A control that shows a bitmap, drawn on through the bitmap's canvas.

#include <QWidget>

#include "imageCanvas.h"

class TImage : public QWidget {
  public:
    explicit TImage(QWidget* parent);

    /// The picture shown, from the control's top-left corner.
    TBitmap Picture;
    TCanvas& Canvas() { return Picture.Canvas(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
};
