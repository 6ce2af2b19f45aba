// A picture is drawn from the formulas and parameters as they were when it started: the window
// changes, adds, removes and forgets formulas and parameters while pictures are drawn away from it,
// and neither side sees the other's changes.

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>
#include <chrono>
#include <random>
#include <string>

#include "inputForm.h"
#include "mainMenu.h"
#include "parameterList.h"
#include "renderOutputForm.h"
#include "variableForm.h"
#include "windowsFixture.h"

namespace {

class PictureSnapshot : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        ResizePlot(600, 400);
    }

    /// The plot's picture of what the windows hold now, drawn to the end.
    static QImage FreshPicture() {
        renderOutputForm->pictureWait = std::chrono::hours(1);
        renderOutputForm->repaint();
        return renderOutputForm->backBuffer->Image().copy();
    }

    /// Selects the parameter window's row of caption, types the sweep and applies it; nothing where
    /// there is no such row.
    static void ApplySweep(const QString& caption, const QString& start, const QString& end,
                           const QString& step) {
        TParameterList& list = *variableForm->ListView1;
        int row = 0;
        while (row < list.rowCount() && list.Caption(row) != caption)
            ++row;
        if (row == list.rowCount()) return;
        list.selectRow(row);
        variableForm->start->setText(start);
        variableForm->ende->setText(end);
        variableForm->step->setText(step);
        QTest::mouseClick(variableForm->replace, Qt::LeftButton);
    }
};

TEST_F(PictureSnapshot, APictureDrawsWhatWasThereWhenItStartedWhateverChangesMeanwhile) {
    EnterSineFamily(200);
    EnterFormula("b x^2");
    renderOutputForm->Ableitungzeigen1->trigger();
    const QImage before = FreshPicture();
    renderOutputForm->pictureWait = std::chrono::milliseconds(0);

    TPictureJob picture(renderOutputForm->PictureRequest(1));
    ASSERT_FALSE(picture.Done()) << "the changes are to come while the picture is drawn";
    inputForm->EditFormula(0, "cos(a x)");
    ApplySweep("b", "-3", "3", "0.5");
    inputForm->ListView1->selectRow(1);
    QTest::keyClick(inputForm->ListView1, Qt::Key_Delete);
    EnterFormula("c/x");
    // Forgetting the steps frees the derivatives made with the rows they replaced and removed.
    inputForm->undoStack->clear();
    picture.Wait();

    ASSERT_FALSE(picture.Failure());
    EXPECT_EQ(picture.Picture(), before);
    EXPECT_NE(FreshPicture(), before) << "the window draws what it holds now";
    EXPECT_TRUE(messages.empty());
}

// Random changes of every kind while the window's own pictures are drawn: once the window is at rest,
// its picture is the fresh picture of what it holds.
TEST_F(PictureSnapshot, TheWindowChangesFormulasAndParametersWhilePicturesAreDrawn) {
    const std::vector<QString> texts = {"sin(a x)/a", "a x^2 + b", "b/x",
                                        "x^3 - a",    "cos(b x)",  "sqrt(x - a)"};
    const std::vector<QString> sweeps = {"-8", "-2.5", "0", "1", "4", "10"};
    std::mt19937 random(19);
    renderOutputForm->pictureWait = std::chrono::milliseconds(0);
    int changesWhileDrawing = 0;
    for (int step = 0; step < 60; ++step) {
        if (renderOutputForm->PictureRunning()) ++changesWhileDrawing;
        const int rows = FormulaRows();
        const int row = rows ? static_cast<int>(random() % rows) : -1;
        const QString& text = texts[random() % texts.size()];
        switch (random() % 7) {
        case 0: EnterFormula(text); break;
        case 1:
            if (row < 0) continue;
            inputForm->EditFormula(row, text);
            break;
        case 2:
            if (row < 0) continue;
            inputForm->ListView1->selectRow(row);
            QTest::keyClick(inputForm->ListView1, Qt::Key_Delete);
            break;
        case 3:
            ApplySweep(random() % 2 ? "a" : "b", sweeps[random() % sweeps.size()],
                       sweeps[random() % sweeps.size()], random() % 2 ? "0.5" : "1");
            break;
        case 4: inputForm->menu->undo->trigger(); break;
        case 5: renderOutputForm->Ableitungzeigen1->trigger(); break;
        case 6:
            if (row < 0) continue;
            inputForm->ListView1->item(row, 0)->setCheckState(random() % 2 ? Qt::Checked : Qt::Unchecked);
            break;
        }
        if (random() % 4 == 0) ProcessEvents();
    }
    EXPECT_GT(changesWhileDrawing, 10);
    ASSERT_TRUE(QTest::qWaitFor([] { return !renderOutputForm->PictureRunning(); }, 120000));
    const QImage atRest = renderOutputForm->backBuffer->Image().copy();
    EXPECT_EQ(atRest, FreshPicture());
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
}

} // namespace
