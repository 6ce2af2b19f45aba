#include "printerCanvas.h"

#include <QFontMetrics>
#include <QLineF>
#include <QPaintDevice>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "colors.h"

namespace {

/// How far beyond the device's edges lines are kept, so that their clipped ends never show.
constexpr double kMargin = 16.0;

/// What a PDF engine writes, about: a pen change with each drawing and a dozen bytes a point.
constexpr std::size_t kBytesPerDrawing = 80;
constexpr std::size_t kBytesPerPoint = 12;

bool FarAway(int64_t x, int64_t y) {
    return std::llabs(x) > kFarAway || std::llabs(y) > kFarAway;
}

/// Cuts the line from a to b down to the part inside area (Liang-Barsky); false when none is left.
bool ClipLine(QPointF& a, QPointF& b, const QRectF& area) {
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double enter = 0.0;
    double leave = 1.0;
    const std::pair<double, double> edges[] = {{-dx, a.x() - area.left()},
                                               {dx, area.right() - a.x()},
                                               {-dy, a.y() - area.top()},
                                               {dy, area.bottom() - a.y()}};
    for (const auto& [towards, distance] : edges) {
        if (towards == 0.0) {
            if (distance < 0.0) return false;
            continue;
        }
        const double t = distance / towards;
        if (towards < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    if (enter > leave) return false;
    b = QPointF(a.x() + leave * dx, a.y() + leave * dy);
    a = QPointF(a.x() + enter * dx, a.y() + enter * dy);
    return true;
}

} // namespace

void TPainterCanvas::SetPainter(QPainter* painter) {
    FlushLines();
    painter_ = painter;
    if (!painter_) return;
    const QPaintDevice* device = painter_->device();
    deviceSize_ = QSize(device->width(), device->height());
    // One pixel of a screen at 96 dpi, about 0.26 mm: a one-dot line on a printer is too faint to see.
    lineWidth_ = std::max(1.0, device->logicalDpiX() / 96.0);
}

QRectF TPainterCanvas::ReachableArea() const {
    return QRectF(-viewportOrigin_.x() - kMargin, -viewportOrigin_.y() - kMargin,
                  deviceSize_.width() + 2 * kMargin, deviceSize_.height() + 2 * kMargin);
}

void TPainterCanvas::LineTo(int32_t x, int32_t y) {
    const QPoint from = penPosition_;
    penPosition_ = QPoint(x, y);
    // A line of no length draws nothing.
    if (!painter_ || from == penPosition_) return;
    QPointF a(from);
    QPointF b(penPosition_);
    if (!ClipLine(a, b, ReachableArea())) return;
    a += viewportOrigin_;
    b += viewportOrigin_;

    // Lines of one dot keep flat ends and are drawn one by one; wider lines have round ends, and a
    // polyline with round joins covers exactly what its segments with round ends cover.
    if (lineWidth_ > 1.0 && !lines_.isEmpty() && lines_.back() == a && linesColor_ == PenColor()) {
        // A segment that goes on in the same direction only lengthens the last one.
        const QPointF before = lines_.size() >= 2 ? lines_[lines_.size() - 2] : a;
        const QPointF last = b - a;
        const QPointF previous = a - before;
        const bool straightOn = lines_.size() >= 2 && previous.x() * last.y() == previous.y() * last.x() &&
                                QPointF::dotProduct(previous, last) > 0;
        if (straightOn)
            lines_.back() = b;
        else
            lines_.append(b);
        return;
    }
    FlushLines();
    linesColor_ = PenColor();
    lines_ = {a, b};
    if (lineWidth_ > 1.0) return;
    QPen pen(ColorToQColor(PenColor()), lineWidth_);
    pen.setCapStyle(Qt::FlatCap);
    painter_->setPen(pen);
    painter_->drawLine(QLineF(a, b));
    lines_.clear();
    Drawn(kBytesPerDrawing + 2 * kBytesPerPoint);
}

void TPainterCanvas::Drawn(std::size_t bytes) {
    drawnBytes_ += bytes;
    if (!breakLayer_ || drawnBytes_ < layerBytes_) return;
    drawnBytes_ = 0;
    breakLayer_();
}

void TPainterCanvas::FlushLines() {
    if (lines_.isEmpty()) return;
    if (painter_) {
        QPen pen(ColorToQColor(linesColor_), lineWidth_);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter_->setPen(pen);
        painter_->drawPolyline(lines_);
    }
    const std::size_t points = static_cast<std::size_t>(lines_.size());
    lines_.clear();
    if (painter_) Drawn(kBytesPerDrawing + points * kBytesPerPoint);
}

void TPainterCanvas::TextOut(int32_t x, int32_t y, const std::string& text) {
    const int64_t left = int64_t{x} + viewportOrigin_.x();
    const int64_t top = int64_t{y} + viewportOrigin_.y();
    if (!painter_ || FarAway(left, top)) return;
    FlushLines();
    painter_->save();
    painter_->setFont(Font());
    painter_->setPen(ColorToQColor(FontColor()));
    if (BrushStyle() == TBrushStyle::Solid) {
        painter_->setBackgroundMode(Qt::OpaqueMode);
        painter_->setBackground(ColorToQColor(BrushColor()));
    }
    painter_->drawText(static_cast<int>(left), static_cast<int>(top) + painter_->fontMetrics().ascent(),
                       QString::fromStdString(text));
    painter_->restore();
    Drawn(kBytesPerDrawing + text.size() * kBytesPerPoint);
}

int32_t TPainterCanvas::TextWidth(const std::string& text) {
    const QFontMetrics metrics = painter_ ? QFontMetrics(Font(), painter_->device()) : QFontMetrics(Font());
    return metrics.horizontalAdvance(QString::fromStdString(text));
}

int32_t TPainterCanvas::TextHeight(const std::string&) {
    const QFontMetrics metrics = painter_ ? QFontMetrics(Font(), painter_->device()) : QFontMetrics(Font());
    return metrics.height();
}

void TPainterCanvas::FillRect(const TRect& rect) {
    if (!painter_ || BrushStyle() == TBrushStyle::Clear) return;
    const QRectF area =
        QRectF(QPointF(rect.left, rect.top), QPointF(rect.right, rect.bottom)) & ReachableArea();
    if (area.isEmpty()) return;
    FlushLines();
    painter_->fillRect(area.translated(viewportOrigin_), ColorToQColor(BrushColor()));
    Drawn(kBytesPerDrawing);
}

void TPainterCanvas::Draw(int32_t x, int32_t y, const QImage& picture) {
    const int64_t left = int64_t{x} + viewportOrigin_.x();
    const int64_t top = int64_t{y} + viewportOrigin_.y();
    if (!painter_ || FarAway(left, top)) return;
    FlushLines();
    painter_->drawImage(QPoint(static_cast<int>(left), static_cast<int>(top)), picture);
    Drawn(kBytesPerDrawing);
}
