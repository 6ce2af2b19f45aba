#include <QIcon>
#include <cstdio>

#include "application.h"
#include "commandLine.h"
#include "errorDisplay.h"
#include "inputForm.h"
#include "plotDocument.h"
#include "session.h"
#include "startup.h"
#include "translations.h"

namespace {

/// The plot the program starts with: the kept session unless --neu, then the file, then the formulas.
void OpenStartingPlot(const TCommandLine& line) {
    if (!line.fresh) RunHandler([] { RestoreSession(); });
    if (!line.file.isEmpty()) RunHandler([&] { plotDocument->Open(line.file); });
    for (const QString& formula : line.formulas)
        RunHandler([&] {
            inputForm->AppendFormula(
                formula.toStdString(), inputForm->longVariables,
                TinputForm::kPalette[inputForm->formulaCount % TinputForm::kPalette.size()], Qt::Checked);
            ++inputForm->formulaCount;
        });
}

} // namespace

int main(int argc, char** argv) {
    TKorvexApplication application(argc, argv);
    TKorvexApplication::setWindowIcon(QIcon(QStringLiteral(":/org.korvex.Korvex.svg")));
    // Lets a window manager find the menu entry, with its name and icon, for the program's windows.
    TKorvexApplication::setDesktopFileName(QStringLiteral("org.korvex.Korvex"));
    InstallGermanTranslations();
    SetApplicationTitle(QStringLiteral("Korvex 0.13 BETA"));
    const TCommandLine line = ReadCommandLine(TKorvexApplication::arguments());
    if (line.exitCode) {
        std::fputs(line.output.toLocal8Bit().constData(), *line.exitCode == 0 ? stdout : stderr);
        return *line.exitCode;
    }
    CreateWindows();
    plotDocument = new TPlotDocument();
    OpenStartingPlot(line);
    KeepSessionOnClose();
    const int result = TKorvexApplication::exec();
    // The document goes with the formula window.
    plotDocument = nullptr;
    DestroyWindows();
    return result;
}
