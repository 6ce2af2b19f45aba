#pragma once

#include <QObject>
#include <QPointer>
#include <initializer_list>
#include <vector>

class QWidget;

/// Windows that go with the main window without belonging to it: each is a window of its own, which
/// the window manager brings to the front when it is clicked or activated, as it does the main
/// window, but only the main window has a taskbar entry; minimising the main window minimises
/// them too, and restoring it restores them.
class TCompanionWindows : public QObject {
  public:
    TCompanionWindows(QWidget* mainWindow, std::initializer_list<QWidget*> companions);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void MainWindowStateChanged(Qt::WindowStates before);

    QWidget* main_;
    std::vector<QPointer<QWidget>> companions_;
    std::vector<QPointer<QWidget>> minimisedWithMain_; ///< the companions to restore with the main window
};

/// Asks the window manager to leave the window, shown next, out of the taskbar (X11 only).
void SkipTaskbar(QWidget* window);
