#pragma once

#include <QApplication>

/// The application object. An error that escapes an event handler goes to the default error
/// display instead of ending the program, and closing a window never ends it: the main window
/// quits the application itself when it closes.
class TKorvexApplication : public QApplication {
  public:
    TKorvexApplication(int& argc, char** argv);
    /// Waits for the tidying up still running beside, while the fonts it needs are there.
    ~TKorvexApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;
};
