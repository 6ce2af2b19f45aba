/*
 * Moves colour values to and from QColor channel by channel, leaving out alpha.
 */
#include "colors.h"

QColor ColorToQColor(int32_t color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

int32_t QColorToColor(const QColor& color) {
    return RGBColor(color.red(), color.green(), color.blue());
}
