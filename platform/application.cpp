#include "application.h"

#include "backgroundDisposal.h"
#include "errorDisplay.h"

TKorvexApplication::TKorvexApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Only closing the formula window ends the program. Qt would otherwise quit when the last
    // window that it counts closes, and it does not count tool windows: closing a message box
    // or the print preview would end the program with all the user's formulas.
    setQuitOnLastWindowClosed(false);
}

TKorvexApplication::~TKorvexApplication() {
    WaitForDisposals();
}

bool TKorvexApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowErrorMessage(error);
        return false;
    }
}
