#pragma once

// The default error display: an error that ends an event handler is shown in a message box under
// the application title, and the program goes on.

#include <QString>
#include <exception>

/// The title of the application, shown above every message box.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

/// Shows the error's message once the current event has been handled. While one message is on the
/// screen, further ones are dropped, so that a repeated failure cannot pile up boxes.
void ShowErrorMessage(const std::exception& error);

/// Runs one event handler. Qt's widget code is not built to let exceptions pass, so every handler
/// is run through this at the point where Qt calls into the program.
template <class Handler> void RunHandler(Handler&& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorMessage(error);
    }
}
