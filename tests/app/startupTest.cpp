#include <QCoreApplication>
#include <QTimer>

#include "inputForm.h"
#include "optionsFrm.h"
#include "printPreviewFrm.h"
#include "renderOutputForm.h"
#include "translations.h"
#include "variableForm.h"
#include "windowsFixture.h"

using Startup = WindowsTest;

TEST_F(Startup, CreatesTheFiveWindowsAndShowsFormulasPlotAndParameters) {
    ASSERT_NE(inputForm, nullptr);
    ASSERT_NE(printPreviewFrm, nullptr);
    ASSERT_NE(renderOutputForm, nullptr);
    ASSERT_NE(variableForm, nullptr);
    ASSERT_NE(optionsFrm, nullptr);
    EXPECT_EQ(renderOutputForm->renderer->engine, &inputForm->engine) << "one engine for the whole program";
    EXPECT_TRUE(inputForm->isVisible());
    EXPECT_TRUE(renderOutputForm->isVisible());
    EXPECT_TRUE(variableForm->isVisible());
    EXPECT_FALSE(printPreviewFrm->isVisible());
    EXPECT_FALSE(optionsFrm->isVisible());
    EXPECT_EQ(renderOutputForm->windowTitle(), "Renderoutput");
    EXPECT_EQ(variableForm->windowTitle(), "Variablen");
    EXPECT_EQ(optionsFrm->windowTitle(), "Einstellungen");
}

TEST_F(Startup, ClosingAnotherWindowOnlyHidesIt) {
    renderOutputForm->close();
    variableForm->close();
    ProcessEvents();
    EXPECT_FALSE(renderOutputForm->isVisible());
    EXPECT_FALSE(variableForm->isVisible());
    renderOutputForm->show();
    EXPECT_TRUE(renderOutputForm->isVisible()) << "the window still exists";
}

TEST_F(Startup, ClosingTheFormulaWindowEndsTheProgram) {
    QTimer::singleShot(0, inputForm, [] { inputForm->close(); });
    QTimer::singleShot(5000, QCoreApplication::instance(), [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST(Translations, QtsOwnTextsAreGerman) {
    InstallGermanTranslations();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
}
