#pragma once

#include <QUrl>

#include <functional>

/// Hands a mail or web address to the desktop's opener (mail program, browser). The result is not checked:
/// without a mail program or browser nothing happens. Tests replace it to record the address instead.
extern std::function<void(const QUrl& address)> shellOpen;
