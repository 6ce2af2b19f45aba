#include "application.h"
#include "errorDisplay.h"
#include "startup.h"
#include "translations.h"

int main(int argc, char** argv) {
    TKorvexApplication application(argc, argv);
    InstallGermanTranslations();
    SetApplicationTitle(QStringLiteral("Korvex 0.13 BETA"));
    CreateWindows();
    const int result = TKorvexApplication::exec();
    DestroyWindows();
    return result;
}
