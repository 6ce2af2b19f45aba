/*
 * Paints two 16-pixel icons into transparent pixmaps with QPainter. Both use the sheet helper,
 * which outlines a white rectangle and rules grey lines across it on every second row.
 */
#include "buttonPictures.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kSize = 16;
const QColor kOutline(64, 64, 64);

QPixmap EmptyPicture() {
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    return picture;
}

/// A white sheet outlined in the rectangle, with a few grey lines of text.
void DrawSheet(QPainter& painter, const QRect& sheet, int firstLine) {
    painter.setPen(kOutline);
    painter.setBrush(Qt::white);
    painter.drawRect(sheet);
    painter.setPen(Qt::gray);
    // Lines start at firstLine and stop before the sheet's bottom edge, two pixels in from each
    // side.
    for (int y = firstLine; y < sheet.bottom(); y += 2)
        painter.drawLine(sheet.left() + 2, y, sheet.right() - 2, y);
}

} // namespace

QIcon PrinterPicture() {
    QPixmap picture = EmptyPicture();
    QPainter painter(&picture);
    DrawSheet(painter, QRect(4, 0, 8, 6), 2);
    painter.setPen(kOutline);
    painter.setBrush(QColor(192, 192, 192));
    // Drawn after the upper sheet, so the body's outline lies over that sheet's last row.
    painter.drawRect(QRect(0, 5, 15, 6));
    painter.fillRect(QRect(12, 7, 2, 1), QColor(0, 160, 0));
    DrawSheet(painter, QRect(3, 11, 10, 4), 13);
    return QIcon(picture);
}

QIcon SheetPicture() {
    QPixmap picture = EmptyPicture();
    QPainter painter(&picture);
    DrawSheet(painter, QRect(2, 0, 11, 15), 3);
    // The folded corner.
    painter.setPen(kOutline);
    painter.setBrush(QColor(224, 224, 224));
    // Drawn last, so the triangle lies over the sheet's outline and text lines at the top right.
    painter.drawPolygon(QPolygon({QPoint(9, 0), QPoint(13, 4), QPoint(9, 4)}));
    return QIcon(picture);
}
