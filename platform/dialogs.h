#pragma once

// The modal dialogs the windows open. Each goes through a replaceable function, so that tests can
// answer them without a person.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

/// The program's main window, the fallback owner of every dialog that has no window to belong to.
void SetMainWindow(QWidget* window);

/// The window a dialog opened now belongs to: the modal dialog in front, else the active window,
/// else the main window. A dialog with an owner stays above it and, unlike a window of its own,
/// gets no taskbar entry.
QWidget* DialogParent();

/// Shows text in a message box with the given title and an OK button; returns when it is closed.
extern std::function<void(const QString& title, const QString& text)> messageBox;

/// Lets the user pick a colour, starting from initial; nothing when the dialog is cancelled.
extern std::function<std::optional<int32_t>(QWidget* parent, int32_t initial)> pickColor;

/// A colour picker that remembers the colour last chosen in it.
class TColorDialog {
  public:
    explicit TColorDialog(int32_t initialColor = 0) : Color(initialColor) {}

    /// Opens the picker with Color; true and the new Color when the user confirms.
    bool Execute(QWidget* parent);

    int32_t Color;
};
