/*
 * Paints the 100-pixel about picture. It draws a light background, a 12-pixel grid lined up with
 * the origin of two arrowed axes, and then five anti-aliased damped sine curves. Their amplitude
 * grows from 1.0 to 3.4 and their colour blends from blue to red.
 */
#include "aboutPicture.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int kOriginX = 14;
constexpr int kOriginY = 44;
constexpr double kPixelsPerUnit = 12.0;

QPainterPath Curve(double amplitude, double phase) {
    QPainterPath path;
    // Takes one sample per pixel column, from the origin to the right edge. The first sample
    // starts the path and each later one extends it.
    for (int x = kOriginX; x < kAboutPictureSize; ++x) {
        const double worldX = (x - kOriginX) / kPixelsPerUnit;
        // sin(0) is 0, so every curve starts at the origin. The exponential factor then shrinks
        // the swings to the right.
        const double worldY = amplitude * std::sin(worldX + phase) * std::exp(-worldX / 8.0);
        const QPointF point(x, kOriginY - worldY * kPixelsPerUnit);
        if (path.elementCount() == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

} // namespace

QPixmap DrawAboutPicture() {
    QPixmap picture(kAboutPictureSize, kAboutPictureSize);
    picture.fill(QColor(0xFB, 0xFB, 0xF4));
    QPainter painter(&picture);

    painter.setPen(QColor(0xDD, 0xE3, 0xEE));
    // The grid starts at 14 % 12 = 2 and runs 2, 14, 26 and so on, so one vertical line passes
    // through the origin; the rows start at 8 and meet y 44 the same way.
    for (int line = kOriginX % 12; line < kAboutPictureSize; line += 12)
        painter.drawLine(line, 0, line, kAboutPictureSize - 1);
    for (int line = kOriginY % 12; line < kAboutPictureSize; line += 12)
        painter.drawLine(0, line, kAboutPictureSize - 1, line);

    painter.setPen(QColor(0x40, 0x40, 0x48));
    painter.drawLine(kOriginX, 2, kOriginX, kAboutPictureSize - 3);
    painter.drawLine(2, kOriginY, kAboutPictureSize - 3, kOriginY);
    painter.drawLine(kOriginX - 2, 5, kOriginX, 2);
    painter.drawLine(kOriginX + 2, 5, kOriginX, 2);
    painter.drawLine(kAboutPictureSize - 6, kOriginY - 2, kAboutPictureSize - 3, kOriginY);
    painter.drawLine(kAboutPictureSize - 6, kOriginY + 2, kAboutPictureSize - 3, kOriginY);

    painter.setRenderHint(QPainter::Antialiasing);
    const QColor from(0x10, 0x30, 0xE0);
    const QColor to(0xE0, 0x20, 0x30);
    constexpr int kMembers = 5;
    for (int member = 0; member < kMembers; ++member) {
        // share runs 0, 0.25, 0.5, 0.75 and 1. Member 2 gets amplitude 2.2 and the halfway colour
        // (0x78, 0x28, 0x88).
        const double share = member / static_cast<double>(kMembers - 1);
        const QColor blended(std::lround(from.red() + share * (to.red() - from.red())),
                             std::lround(from.green() + share * (to.green() - from.green())),
                             std::lround(from.blue() + share * (to.blue() - from.blue())));
        painter.setPen(QPen(blended, 1.4));
        painter.drawPath(Curve(1.0 + 0.6 * member, 0.0));
    }
    return picture;
}
