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

/// Conversion messages name the text that failed, and a pasted text may run to thousands of
/// characters without a blank. The box cannot wrap such a run and would cut off the end of the
/// message, which says what went wrong; so a long run keeps only its beginning and its end.
QString Readable(const QString& message) {
    constexpr qsizetype kLongestRun = 60;
    QStringList words = message.split(QLatin1Char(' '));
    for (QString& word : words)
        if (word.size() > kLongestRun)
            word = word.left(kLongestRun / 2) + QStringLiteral("…") + word.right(kLongestRun / 2);
    return words.join(QLatin1Char(' '));
}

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
    QTimer::singleShot(0, QCoreApplication::instance(), [text = Readable(QString::fromUtf8(error.what()))] {
        if (messageShowing) return;
        messageShowing = true;
        messageBox(ApplicationTitle(), text);
        messageShowing = false;
    });
}
