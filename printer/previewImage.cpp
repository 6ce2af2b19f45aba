#include "previewImage.h"

#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {
    // The control takes the size its container gives it, whatever the size of its picture.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.drawImage(0, 0, Picture.Image());
}
