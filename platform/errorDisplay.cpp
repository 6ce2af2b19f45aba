#include "errorDisplay.h"

#include <QCoreApplication>
#include <QTimer>

#include "dialogs.h"

namespace {

QString& Title() {
    static QString title;
    return title;
}

bool messageShowing = false;

} // namespace

QString ApplicationTitle() {
    return Title();
}

void SetApplicationTitle(const QString& title) {
    Title() = title;
}

void ShowErrorMessage(const std::exception& error) {
    // Shown from the event loop rather than here: the failing handler may be a paint event, and a
    // modal box must not open inside painting.
    QTimer::singleShot(0, QCoreApplication::instance(), [text = QString::fromUtf8(error.what())] {
        if (messageShowing) return;
        messageShowing = true;
        messageBox(ApplicationTitle(), text);
        messageShowing = false;
    });
}
