#include "aboutPicture.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int originX = 14;
constexpr int originY = 44;
constexpr double pixelsPerUnit = 12.0;

QPainterPath curve(double amplitude, double phase) {
    QPainterPath path;
    for (int x = originX; x < aboutPictureSize; ++x) {
        const double worldX = (x - originX) / pixelsPerUnit;
        const double worldY = amplitude * std::sin(worldX + phase) * std::exp(-worldX / 8.0);
        const QPointF point(x, originY - worldY * pixelsPerUnit);
        if (path.elementCount() == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

} // namespace

QPixmap drawAboutPicture() {
    QPixmap picture(aboutPictureSize, aboutPictureSize);
    picture.fill(QColor(0xFB, 0xFB, 0xF4));
    QPainter painter(&picture);

    painter.setPen(QColor(0xDD, 0xE3, 0xEE));
    for (int line = originX % 12; line < aboutPictureSize; line += 12)
        painter.drawLine(line, 0, line, aboutPictureSize - 1);
    for (int line = originY % 12; line < aboutPictureSize; line += 12)
        painter.drawLine(0, line, aboutPictureSize - 1, line);

    painter.setPen(QColor(0x40, 0x40, 0x48));
    painter.drawLine(originX, 2, originX, aboutPictureSize - 3);
    painter.drawLine(2, originY, aboutPictureSize - 3, originY);
    painter.drawLine(originX - 2, 5, originX, 2);
    painter.drawLine(originX + 2, 5, originX, 2);
    painter.drawLine(aboutPictureSize - 6, originY - 2, aboutPictureSize - 3, originY);
    painter.drawLine(aboutPictureSize - 6, originY + 2, aboutPictureSize - 3, originY);

    painter.setRenderHint(QPainter::Antialiasing);
    const QColor from(0x10, 0x30, 0xE0);
    const QColor to(0xE0, 0x20, 0x30);
    constexpr int members = 5;
    for (int member = 0; member < members; ++member) {
        const double share = member / static_cast<double>(members - 1);
        const QColor blended(std::lround(from.red() + share * (to.red() - from.red())),
                             std::lround(from.green() + share * (to.green() - from.green())),
                             std::lround(from.blue() + share * (to.blue() - from.blue())));
        painter.setPen(QPen(blended, 1.4));
        painter.drawPath(curve(1.0 + 0.6 * member, 0.0));
    }
    return picture;
}
