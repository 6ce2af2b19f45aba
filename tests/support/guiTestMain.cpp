// The main routine of every test program of the windows: the tests need the application object.

#include <gtest/gtest.h>

#include <QStandardPaths>

#include "application.h"
#include "errorDisplay.h"

int main(int argc, char** argv) {
    // The windows are tested headless unless a display is chosen on purpose, and under a German
    // locale, as for the users they are written for: the application object switches the C locale to
    // it, and every number must still be read and shown with a '.'.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "de_DE.UTF-8");
    // No page of a test reaches a printer of this machine, and no test sees its printers.
    qputenv("CUPS_SERVER", "/nonexistent/korvex-tests/cups.sock");
    testing::InitGoogleTest(&argc, argv);
    TKorvexApplication application(argc, argv);
    // Whatever a test keeps, such as a session, goes to a folder of the tests, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    SetApplicationTitle(QStringLiteral("Korvex 0.13 BETA"));
    return RUN_ALL_TESTS();
}
