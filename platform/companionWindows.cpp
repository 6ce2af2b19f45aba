#include "companionWindows.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindowStateChangeEvent>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

// A window that is not shown has its state in a property of its own, which Qt merges with the
// states it sets when it shows the window. The window manager drops the property when the window is
// hidden, so it is set again at every showing.
void SkipTaskbar(QWidget* window) {
    // The headless platform offers the X11 interface too, without a connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skip = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE) return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024),
                               nullptr),
        &std::free);
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        for (int index = 0; index < xcb_get_property_value_length(reply.get()) / 4; ++index)
            if (atoms[index] == skip) return;
    }
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_flush(connection);
}

TCompanionWindows::TCompanionWindows(QWidget* mainWindow, std::initializer_list<QWidget*> companions)
    : QObject(mainWindow), main_(mainWindow) {
    main_->installEventFilter(this);
    for (QWidget* companion : companions) {
        companions_.emplace_back(companion);
        companion->installEventFilter(this);
    }
}

bool TCompanionWindows::eventFilter(QObject* watched, QEvent* event) {
    if (watched == main_ && event->type() == QEvent::WindowStateChange)
        MainWindowStateChanged(static_cast<QWindowStateChangeEvent*>(event)->oldState());
    else if (watched != main_ && event->type() == QEvent::Show)
        SkipTaskbar(static_cast<QWidget*>(watched));
    return false;
}

void TCompanionWindows::MainWindowStateChanged(Qt::WindowStates before) {
    const bool minimised = main_->isMinimized();
    if (minimised && !before.testFlag(Qt::WindowMinimized)) {
        minimisedWithMain_.clear();
        for (const QPointer<QWidget>& companion : companions_)
            if (companion && companion->isVisible() && !companion->isMinimized()) {
                companion->setWindowState(companion->windowState() | Qt::WindowMinimized);
                minimisedWithMain_.push_back(companion);
            }
    } else if (!minimised && before.testFlag(Qt::WindowMinimized)) {
        for (const QPointer<QWidget>& companion : minimisedWithMain_)
            if (companion) companion->setWindowState(companion->windowState() & ~Qt::WindowMinimized);
        minimisedWithMain_.clear();
        // The main window in front of its companions, as when it was minimised.
        main_->raise();
    }
}
