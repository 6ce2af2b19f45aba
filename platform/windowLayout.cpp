/*
 * Positions widgets in logical pixels. Labels and edit fields are made at fixed places, and tool
 * windows are placed and measured by an outer rectangle that adds a fixed frame allowance to the
 * client size. TAnchorLayout records each control's geometry when it is added and later shifts or
 * stretches it by how far the client size differs from the designed one.
 */
#include "windowLayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>

namespace {

// The border of a sizeable tool window: 4 pixels on every side and a small caption of 16 pixels.
constexpr int kFrameWidth = 8;
// PlaceToolWindow subtracts these and OuterRect adds them back, so an outer size of 300 × 200
// gives a 292 × 176 client and measures 300 × 200 again.
constexpr int kFrameHeight = 24;

} // namespace

QLabel* NewLabel(QWidget* parent, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLineEdit* NewEdit(QWidget* parent, int left, int top, int width) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(left, top, width, 21);
    return edit;
}

void PlaceControl(QWidget* control, int left, int top, int width, int height) {
    // The width never drops below the size hint: a width of 50 with a hint of 72 places the
    // control 72 wide.
    control->setGeometry(left, top, std::max(width, control->sizeHint().width()), height);
}

void PlaceToolWindow(QWidget* window, int left, int top, int outerWidth, int outerHeight) {
    window->move(left, top);
    window->resize(outerWidth - kFrameWidth, outerHeight - kFrameHeight);
}

QRect OuterRect(const QWidget* window) {
    return {window->pos(), window->size() + QSize(kFrameWidth, kFrameHeight)};
}

void TAnchorLayout::Add(QWidget* control, unsigned anchors) {
    controls_.push_back({control, anchors, control->geometry()});
}

void TAnchorLayout::Apply(QSize client) const {
    const int dx = client.width() - designedClient_.width();
    const int dy = client.height() - designedClient_.height();
    for (const TAnchored& anchored : controls_) {
        QRect place = anchored.designed;
        const bool left = anchored.anchors & akLeft;
        const bool right = anchored.anchors & akRight;
        const bool top = anchored.anchors & akTop;
        const bool bottom = anchored.anchors & akBottom;
        // With a designed client 400 wide and a new one 480 wide, dx is 80. A control anchored
        // left and right grows 80 wider, one anchored only right moves 80 right, and one anchored
        // only left stays.
        if (right && left)
            place.setWidth(place.width() + dx);
        else if (right)
            place.translate(dx, 0);
        if (bottom && top)
            place.setHeight(place.height() + dy);
        else if (bottom)
            place.translate(0, dy);
        anchored.control->setGeometry(place);
    }
}
