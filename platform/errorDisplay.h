#pragma once

// The default error display: an error that ends an event handler is shown in a message box under
// the application title, and the program goes on.

#include <QObject>
#include <QString>
#include <exception>
#include <functional>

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

/// Connects a signal to a handler method of `receiver`, run through RunHandler; the connection ends
/// with the receiver. The signal's arguments are not passed on.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection ConnectHandler(const Sender* sender, Signal signal, Receiver* receiver,
                                       Handler handler) {
    return QObject::connect(sender, signal, receiver,
                            [receiver, handler] { RunHandler([&] { std::invoke(handler, receiver); }); });
}
