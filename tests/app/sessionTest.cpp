/*
 * Checks that KeepSession stores the formulas, the plot's file and its unsaved state, and the
 * windows' places and visibility, and that RestoreSession brings them back after Restart has built
 * the windows anew. The fixture deletes the session file before and after each test, so no test
 * reads another's session. A missing session leaves the start state as it is. A broken one gives
 * exactly one message and changes nothing.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>

#include "errorDisplay.h"
#include "inputForm.h"
#include "plotDocument.h"
#include "renderOutputForm.h"
#include "session.h"
#include "startup.h"
#include "variableForm.h"
#include "windowsFixture.h"

namespace {

/// The session is kept in the tests' own data folder, which the test main routine chooses.
class Session : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        plotDocument = new TPlotDocument();
        // Starts every test without a kept session.
        QFile::remove(SessionFile());
    }

    void TearDown() override {
        plotDocument = nullptr;
        QFile::remove(SessionFile());
        WindowsTest::TearDown();
    }

    /// The program as the next start makes it, before the session is opened.
    static void Restart() {
        // Builds the program state of a fresh start: the windows are destroyed and created again,
        // and a new document is made, all before RestoreSession is called.
        plotDocument = nullptr;
        DestroyWindows();
        ProcessEvents();
        CreateWindows();
        renderOutputForm->pictureWait = std::chrono::hours(1);
        plotDocument = new TPlotDocument();
    }

    // Reads column 0 of every row of the formula list, in order.
    static QStringList FormulaTexts() {
        QStringList texts;
        for (int row = 0; row < inputForm->ListView1->rowCount(); ++row)
            texts << inputForm->ListView1->item(row, 0)->text();
        return texts;
    }
};

} // namespace

TEST_F(Session, ComesBackWithThePlotItsFileAndTheWindowsPlaces) {
    // Ensures the session path is not under the user's home .local folder, where the test would
    // overwrite the user's own session.
    ASSERT_FALSE(SessionFile().startsWith(QDir::homePath() + "/.local"))
        << "a test would keep the user's session";
    QTemporaryDir folder;
    EnterFormula("a x^2");
    // Saved with only the first formula. Adding "x" afterwards leaves a change not in the file,
    // which the restored title with [*] and the modified flag must show.
    RunHandler([&] { plotDocument->Save(folder.filePath("parabel.korvex")); });
    EnterFormula("x");
    inputForm->setGeometry(120, 90, 450, 220);
    renderOutputForm->setGeometry(600, 300, 500, 350);
    variableForm->hide();
    ProcessEvents();
    const QStringList formulas = FormulaTexts();
    const QImage picture = PlotImage();
    KeepSession();
    ASSERT_TRUE(QFileInfo::exists(SessionFile()));

    Restart();
    RestoreSession();
    ProcessEvents();
    EXPECT_EQ(FormulaTexts(), formulas);
    EXPECT_EQ(PlotImage(), picture);
    EXPECT_EQ(inputForm->geometry(), QRect(120, 90, 450, 220));
    EXPECT_EQ(renderOutputForm->geometry(), QRect(600, 300, 500, 350));
    EXPECT_TRUE(renderOutputForm->isVisible());
    EXPECT_FALSE(variableForm->isVisible());
    // The plot's file, and the change that was not saved to it.
    EXPECT_EQ(plotDocument->Path(), folder.filePath("parabel.korvex"));
    EXPECT_EQ(inputForm->windowTitle(), "parabel.korvex[*] – Korvex 0.13 BETA");
    EXPECT_TRUE(inputForm->isWindowModified());
}

TEST_F(Session, AWindowKeptBeyondTheScreensNowPresentComesBackWithinReach) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    renderOutputForm->setGeometry(screen.right() + 400, screen.top() + 50, 500, 350);
    variableForm->setGeometry(screen.left() + 10, screen.bottom() - 10, 300, 200);
    KeepSession();

    Restart();
    // The position that Restart gave the plot window; a kept place 400 pixels beyond the screen's
    // right edge must not replace it, but the kept size must still come back.
    const QPoint plotPlace = renderOutputForm->pos();
    RestoreSession();
    ProcessEvents();
    EXPECT_EQ(renderOutputForm->pos(), plotPlace);
    EXPECT_EQ(renderOutputForm->size(), QSize(500, 350));
    // A title still on the screen keeps its place.
    EXPECT_EQ(variableForm->geometry(), QRect(screen.left() + 10, screen.bottom() - 10, 300, 200));
}

TEST_F(Session, NoneStartsAsTheProgramDoesAndABrokenOneSaysSoAndChangesNothing) {
    RestoreSession();
    EXPECT_EQ(FormulaTexts(), QStringList());
    EXPECT_EQ(inputForm->windowTitle(), "Korvex 0.13 BETA");

    QDir().mkpath(QFileInfo(SessionFile()).path());
    QFile file(SessionFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"korvex\": 1,\n \"formulas\": [ {\"text\": ");
    file.close();
    const QImage picture = PlotImage();
    RunHandler([] { RestoreSession(); });
    ProcessEvents();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith(
        QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: Zeile 2, ").arg(SessionFile())))
        << messages[0].toStdString();
    EXPECT_EQ(FormulaTexts(), QStringList());
    EXPECT_EQ(PlotImage(), picture);
}
