/*
 * Paints a black rectangle over the whole widget, then the brush colour inset by one pixel, which
 * leaves a one-pixel black outline. A released mouse button goes to onMouseUp through RunHandler.
 */
#include "shape.h"

#include <QMouseEvent>
#include <QPainter>

#include "colors.h"
#include "errorDisplay.h"

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::SetBrushColor(int32_t color) {
    brushColor_ = color;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), ColorToQColor(brushColor_));
}

void TShape::mouseReleaseEvent(QMouseEvent* event) {
    if (onMouseUp) RunHandler([&] { onMouseUp(event->button()); });
}
