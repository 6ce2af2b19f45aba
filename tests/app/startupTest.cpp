/*
 * Checks the program's start: which of the five windows exist and are shown, the engine shared by
 * the formula and plot windows, closing behaviour, German texts and command line parsing. Each
 * test that ends the program runs the real event loop. A timer of 5000 ms exits it with code 1, so
 * a program that fails to end gives a wrong exit code instead of hanging. The expected 0 comes
 * only from closing the formula window.
 */
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <initializer_list>
#include <optional>

#include "colors.h"
#include "commandLine.h"
#include "dialogs.h"
#include "inputForm.h"
#include "optionsFrm.h"
#include "printPreviewFrm.h"
#include "renderOutputForm.h"
#include "shape.h"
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
    // Compares pointers: the renderer must use the input form's engine, not a copy.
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
    // show() after close() working confirms that close() on this window did not delete it.
    EXPECT_TRUE(renderOutputForm->isVisible()) << "the window still exists";
}

TEST_F(Startup, ClosingTheFormulaWindowEndsTheProgram) {
    // A zero timer fires only once exec() runs, so the close happens inside the event loop.
    QTimer::singleShot(0, inputForm, [] { inputForm->close(); });
    QTimer::singleShot(5000, QCoreApplication::instance(), [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST(Translations, QtsOwnTextsAreGerman) {
    InstallGermanTranslations();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
}

TEST_F(Startup, ClosingTheFormulaWindowWhileTheZoomDialogIsOpenEndsTheProgram) {
    // Triggering the action opens optionsFrm modally, and the check 50 ms later expects it to be
    // the active modal widget when the formula window closes.
    QTimer::singleShot(0, renderOutputForm, [] { renderOutputForm->AlleEinstellungen1->trigger(); });
    QTimer::singleShot(50, inputForm, [] {
        EXPECT_EQ(QApplication::activeModalWidget(), optionsFrm);
        inputForm->close();
    });
    QTimer::singleShot(5000, QCoreApplication::instance(), [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // The windows are released after the dialog, as at the end of the program.
}

TEST_F(Startup, ClosingTheFormulaWindowWhileAColourDialogIsOpenEndsTheProgram) {
    EnterFormula("x");
    // Replaces pickColor with a non-native QColorDialog, so the dialog is a Qt widget that
    // activeModalWidget can return. A cancelled dialog gives an invalid colour, which becomes
    // nullopt.
    pickColor = [](QWidget* parent, int32_t initial) -> std::optional<int32_t> {
        const QColor chosen = QColorDialog::getColor(ColorToQColor(initial), parent, QString(),
                                                     QColorDialog::DontUseNativeDialog);
        return chosen.isValid() ? std::optional<int32_t>(QColorToColor(chosen)) : std::nullopt;
    };
    // Runs the event loop once per opener. inputForm is shown again first because the previous
    // round closed it.
    for (QWidget* opener : std::initializer_list<QWidget*>{inputForm, variableForm}) {
        inputForm->show();
        QTimer::singleShot(0, opener, [opener] {
            if (opener == inputForm) {
                QTableWidget* list = inputForm->ListView1;
                // The centre of row 0's swatch cell; the list opens the colour dialog on the mouse
                // release there.
                const QPoint swatch =
                    list->visualRect(list->model()->index(0, TinputForm::kSwatchColumn)).center();
                QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, swatch);
            } else {
                QTest::mouseClick(variableForm->colorShapeFrom, Qt::LeftButton);
            }
        });
        QTimer::singleShot(50, inputForm, [] {
            EXPECT_TRUE(qobject_cast<QColorDialog*>(QApplication::activeModalWidget()));
            inputForm->close();
        });
        QTimer::singleShot(5000, QCoreApplication::instance(), [] { QCoreApplication::exit(1); });
        EXPECT_EQ(QCoreApplication::exec(), 0);
    }
}

TEST(CommandLine, ReadsAFileFormulasAndNeuAndAnswersHelpAndVersionInGerman) {
    struct TCase {
        const char* name;
        QStringList arguments;
        QString file;
        QStringList formulas;
        bool fresh;
        // An empty exitCode means the program goes on starting; 0 and 2 mean it ends with that
        // code after printing output.
        std::optional<int> exitCode;
        QString output; ///< what the output starts with
    };
    const TCase cases[] = {
        {"nothing", {"korvex"}, {}, {}, false, {}, {}},
        {"a file", {"korvex", "plot.korvex"}, "plot.korvex", {}, false, {}, {}},
        {"formulas in order",
         {"korvex", "-e", "sin(a x)", "-e", "x^2", "--neu"},
         {},
         {"sin(a x)", "x^2"},
         true,
         {},
         {}},
        {"a file after formulas", {"korvex", "-e", "x", "a b.korvex"}, "a b.korvex", {"x"}, false, {}, {}},
        {"help", {"korvex", "--help"}, {}, {}, false, 0, "Aufruf: "},
        {"version", {"korvex", "--version"}, {}, {}, false, 0, "Korvex 0.13 BETA\n"},
        {"two files",
         {"korvex", "a.korvex", "b.korvex"},
         {},
         {},
         false,
         2,
         "Es kann nur eine Datei geöffnet werden."},
        {"unknown option", {"korvex", "--alt"}, {}, {}, false, 2, "Unbekannte Option 'alt'."},
        {"-e without a formula", {"korvex", "-e"}, {}, {}, false, 2, "Nach '-e' fehlt der Wert."},
    };
    InstallGermanTranslations();
    for (const TCase& c : cases) {
        const TCommandLine line = ReadCommandLine(c.arguments);
        EXPECT_EQ(line.exitCode, c.exitCode) << c.name;
        EXPECT_TRUE(line.output.startsWith(c.output)) << c.name << ": " << line.output.toStdString();
        // When the command line ends the program, the file, formulas and fresh flag are not
        // checked.
        if (c.exitCode) continue;
        EXPECT_EQ(line.file, c.file) << c.name;
        EXPECT_EQ(line.formulas, c.formulas) << c.name;
        EXPECT_EQ(line.fresh, c.fresh) << c.name;
    }
    // Every option is explained in German.
    const QString help = ReadCommandLine({"korvex", "--help"}).output;
    // Each fragment must appear somewhere in the German help text.
    for (const char* text :
         {"[Optionen] [DATEI]", "--neu", "-e <FORMEL>", "--version", "Zeigt diese Hilfe", "Plotdatei"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(text))) << text << " in\n" << help.toStdString();
}
