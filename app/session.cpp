#include "session.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>

#include "dialogs.h"
#include "errorDisplay.h"
#include "inputForm.h"
#include "korvexError.h"
#include "plotDocument.h"
#include "renderOutputForm.h"
#include "savedFile.h"
#include "variableForm.h"

namespace {

TWindowPlace PlaceOf(const QWidget* window) {
    const QRect client = window->geometry();
    return {client.x(), client.y(), client.width(), client.height(), window->isVisible()};
}

/// Whether a window at place can be taken by its title: the screens may have changed since the
/// session was kept, and a window beyond them could not be moved back.
bool Reachable(const TWindowPlace& place) {
    const QRect titleStrip(place.x, place.y, std::min(place.width, 100), 30);
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(titleStrip)) return true;
    return false;
}

/// Puts the window where it was; one that would be out of reach keeps its size at its first place.
void Place(QWidget* window, const TWindowPlace& place) {
    if (Reachable(place))
        window->setGeometry(place.x, place.y, place.width, place.height);
    else
        window->resize(place.width, place.height);
    window->setVisible(place.shown);
}

/// Keeps the session when the window's close event comes, while every window is still shown.
class TSessionKeeper : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != inputForm || event->type() != QEvent::Close) return false;
        // The program ends right after this event: a message shown later would never come.
        try {
            KeepSession();
        } catch (const std::exception& error) {
            messageBox(ApplicationTitle(), QString::fromUtf8(error.what()));
        }
        return false;
    }
};

} // namespace

QString SessionFile() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/session.korvex");
}

void RestoreSession() {
    if (!QFileInfo::exists(SessionFile())) return;
    const TPlotFile plot = ReadPlotFileAt(SessionFile());
    plotDocument->ApplyPlot(plot);
    if (!plot.session) return;
    // The formula window is the main window and always shown.
    Place(inputForm, {plot.session->formulas.x, plot.session->formulas.y, plot.session->formulas.width,
                      plot.session->formulas.height, true});
    Place(renderOutputForm, plot.session->plot);
    Place(variableForm, plot.session->parameters);
    plotDocument->SetPath(QString::fromStdString(plot.session->file), plot.session->saved);
}

void KeepSession() {
    TPlotFile plot = plotDocument->CurrentPlot();
    plot.session = TPlotSession{PlaceOf(inputForm), PlaceOf(renderOutputForm), PlaceOf(variableForm),
                                plotDocument->Path().toStdString(), !plotDocument->Modified()};
    const QString path = SessionFile();
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!WriteWhole(file, WritePlotFile(plot)))
        throw EKorvexError(
            QStringLiteral("Die Sitzung kann nicht in \"%1\" gespeichert werden.").arg(path).toStdString());
}

void KeepSessionOnClose() {
    inputForm->installEventFilter(new TSessionKeeper(inputForm));
}
