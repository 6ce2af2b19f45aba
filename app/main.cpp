#include <QIcon>

#include "application.h"
#include "errorDisplay.h"
#include "startup.h"
#include "translations.h"

int main(int argc, char** argv) {
    TKorvexApplication application(argc, argv);
    TKorvexApplication::setWindowIcon(QIcon(QStringLiteral(":/org.korvex.Korvex.svg")));
    // Lets a window manager find the menu entry, with its name and icon, for the program's windows.
    TKorvexApplication::setDesktopFileName(QStringLiteral("org.korvex.Korvex"));
    InstallGermanTranslations();
    SetApplicationTitle(QStringLiteral("Korvex 0.13 BETA"));
    CreateWindows();
    const int result = TKorvexApplication::exec();
    DestroyWindows();
    return result;
}
