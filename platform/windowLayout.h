#pragma once

// Helpers for laying out windows at their places and sizes in logical pixels: window places by
// their outer size, and controls anchored to window edges.

#include <QRect>
#include <QSize>
#include <vector>

class QLabel;
class QLineEdit;
class QString;
class QWidget;

/// A label with its top-left corner at (left, top), as wide and high as its text.
QLabel* NewLabel(QWidget* parent, const QString& text, int left, int top);

/// An edit field of the designed width and the common height of 21 pixels.
QLineEdit* NewEdit(QWidget* parent, int left, int top, int width);

/// Places a control, widened where its text would not fit.
void PlaceControl(QWidget* control, int left, int top, int width, int height);

/// Places a window with a sizeable tool-window border by its outer rectangle.
void PlaceToolWindow(QWidget* window, int left, int top, int outerWidth, int outerHeight);

/// The outer rectangle of a window placed by PlaceToolWindow, its border included.
QRect OuterRect(const QWidget* window);

enum TAnchor : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

/// Keeps controls at a fixed distance from the window edges they are anchored to, as the window is
/// resized. Controls anchored to two opposite edges stretch.
class TAnchorLayout {
  public:
    /// designedClient is the client size for which the controls' current places were laid out.
    explicit TAnchorLayout(QSize designedClient) : designedClient_(designedClient) {}

    void Add(QWidget* control, unsigned anchors);
    void Apply(QSize client) const;

  private:
    struct TAnchored {
        QWidget* control;
        unsigned anchors;
        QRect designed;
    };
    QSize designedClient_;
    std::vector<TAnchored> controls_;
};
