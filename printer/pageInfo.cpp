/*
 * Fills a TPageInfo from one QPrinter. The printable sizes come from the printer's width and
 * height, and the paper size and offsets come from its page layout at the printer's resolution.
 */
#include "pageInfo.h"

#include <QPageLayout>
#include <QPrinter>

#include "korvexError.h"

TPageInfo ReadPageInfo(const QPrinter& printer) {
    // Rejecting a height of zero here keeps aspectRatio below from dividing by zero.
    if (!printer.isValid() || printer.height() <= 0)
        throw EKorvexError("Zur Zeit ist kein Standard-Drucker gewählt");

    const int resolution = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    const QRect paper = layout.fullRectPixels(resolution);
    const QRect printable = layout.paintRectPixels(resolution);

    TPageInfo page;
    page.horzSizeMm = printer.widthMM();
    page.vertSizeMm = printer.heightMM();
    page.horzRes = printer.width();
    page.vertRes = printer.height();
    page.physicalWidth = paper.width();
    page.physicalHeight = paper.height();
    page.physicalOffsetX = printable.left();
    page.physicalOffsetY = printable.top();
    // Dots per inch over 25.4 millimetres an inch: 600 dpi gives about 23.62 pixels per
    // millimetre.
    page.pixelsPerMmX = printer.logicalDpiX() / 25.4L;
    page.pixelsPerMmY = printer.logicalDpiY() / 25.4L;
    page.aspectRatio = static_cast<long double>(page.horzRes) / page.vertRes;
    return page;
}
