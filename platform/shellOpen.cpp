/*
 * The default opener passes the address on and ignores the result.
 */
#include "shellOpen.h"

#include <QDesktopServices>

std::function<void(const QUrl& address)> shellOpen = [](const QUrl& address) {
    QDesktopServices::openUrl(address);
};
