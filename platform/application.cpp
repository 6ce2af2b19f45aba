#include "application.h"

#include "errorDisplay.h"

TKorvexApplication::TKorvexApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TKorvexApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowErrorMessage(error);
        return false;
    }
}
