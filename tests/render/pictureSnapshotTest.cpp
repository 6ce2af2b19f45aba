// A picture is drawn from the formulas and parameters as they were when it started: the window
// changes, adds, removes and forgets formulas and parameters while pictures are drawn away from it,
// and neither side sees the other's changes. The window draws one picture after the other from the
// same snapshot while nothing in it changes, and every change shows in the next picture.

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <utility>

#include "inputForm.h"
#include "mainMenu.h"
#include "parameterList.h"
#include "pictureSnapshot.h"
#include "plotDocument.h"
#include "renderOutputForm.h"
#include "shape.h"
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

    /// A picture of what the windows hold now from a snapshot taken for it alone.
    static QImage PictureFromNewSnapshot() {
        TPictureRequest request = renderOutputForm->PictureRequest(1);
        request.snapshot = std::make_shared<TPictureSnapshot>(*renderOutputForm->renderer->engine,
                                                              renderOutputForm->PlottedEntries());
        TPictureJob picture(std::move(request));
        picture.Wait();
        EXPECT_FALSE(picture.Failure());
        return picture.Picture();
    }

    /// The snapshot the window's next picture would be drawn from.
    static const TPictureSnapshot* NextSnapshot() {
        return renderOutputForm->PictureRequest(1).snapshot.get();
    }

    /// Selects the parameter window's row of caption; false where there is no such row.
    static bool SelectParameter(const QString& caption) {
        TParameterList& list = *variableForm->ListView1;
        int row = 0;
        while (row < list.rowCount() && list.Caption(row) != caption)
            ++row;
        if (row == list.rowCount()) return false;
        list.selectRow(row);
        return true;
    }

    /// Selects the parameter window's row of caption, types the sweep and applies it; nothing where
    /// there is no such row.
    static void ApplySweep(const QString& caption, const QString& start, const QString& end,
                           const QString& step) {
        if (!SelectParameter(caption)) return;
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

// Each kind of change after a picture, one after the other, each of them visible: the window's next
// picture shows it, as a picture from a snapshot taken afresh does.
TEST_F(PictureSnapshot, EachKindOfChangeShowsInTheNextPicture) {
    plotDocument = new TPlotDocument();
    const TPlotFile empty = plotDocument->CurrentPlot();
    EnterFormula("sin(a x)/a");
    EnterFormula("x^2/4 - 1");
    EnterFormula("b x");
    ApplySweep("a", "1", "3", "1");
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a row's colour", [] { inputForm->SetRowColor(1, 0x408040); }},
        {"a parameter's range", [] { ApplySweep("a", "-2", "2", "1"); }},
        {"a parameter's step", [] { ApplySweep("a", "-2", "2", "0.5"); }},
        {"a parameter's colours",
         [] {
             SelectParameter("a");
             variableForm->colorShapeFrom->SetBrushColor(0x00c000);
             QTest::mouseClick(variableForm->replace, Qt::LeftButton);
         }},
        {"a parameter onto its slider",
         [] {
             SelectParameter("b");
             QTest::mouseClick(variableForm->sliderMode, Qt::LeftButton);
         }},
        {"the slider's value", [] { variableForm->slider->setValue(variableForm->slider->maximum()); }},
        {"a row unchecked", [] { inputForm->ListView1->item(1, 0)->setCheckState(Qt::Unchecked); }},
        {"the derivatives shown", [] { renderOutputForm->Ableitungzeigen1->trigger(); }},
        {"a formula edited", [] { inputForm->EditFormula(0, "cos(a x)"); }},
        {"a formula deleted",
         [] {
             inputForm->ListView1->selectRow(2);
             QTest::keyClick(inputForm->ListView1, Qt::Key_Delete);
         }},
        {"an empty plot opened", [&empty] { plotDocument->ApplyPlot(empty); }},
    };
    QImage before = FreshPicture();
    for (const auto& [name, change] : changes) {
        change();
        const QImage shown = FreshPicture();
        EXPECT_NE(shown, before) << name << " shows";
        EXPECT_EQ(shown, PictureFromNewSnapshot()) << name;
        before = shown;
    }
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
}

// Every kind of change after a picture, at random: the window's next picture, drawn from the snapshot
// it keeps or a new one, is the picture of a snapshot taken afresh. Opening a plot kept earlier
// forgets every record and variable, whose successors may stand at the same addresses. While only the
// view or the parameters change, one snapshot serves all pictures.
TEST_F(PictureSnapshot, AfterEveryChangeTheNextPictureShowsTheNewState) {
    // The document goes with the formula window.
    plotDocument = new TPlotDocument();
    const std::vector<QString> texts = {"sin(a x)/a", "a x^2 + b",    "b/x",
                                        "x^3 - a",    "cos(b x) + c", "sqrt(x - c)"};
    const std::vector<QString> sweeps = {"-3", "-1.5", "0", "1", "2.5", "4"};
    const QString parameters[] = {"a", "b", "c"};
    std::mt19937 random(23);
    const auto pick = [&random](std::size_t count) { return static_cast<int>(random() % count); };
    std::vector<TPlotFile> kept = {plotDocument->CurrentPlot()};
    EnterFormula("sin(a x)/a");
    int reused = 0;
    for (int step = 0; step < 40; ++step) {
        const int rows = FormulaRows();
        const int row = rows ? pick(rows) : -1;
        const TPictureSnapshot* before = NextSnapshot();
        // A few rows at least, so that most changes show.
        const int kind = rows < 3 ? 0 : pick(13);
        bool sameRecords = false;
        switch (kind) {
        case 0: EnterFormula(texts[pick(texts.size())]); break;
        case 1:
            if (row >= 0) inputForm->EditFormula(row, texts[pick(texts.size())]);
            break;
        case 2:
            if (row < 0) break;
            inputForm->ListView1->selectRow(row);
            QTest::keyClick(inputForm->ListView1, Qt::Key_Delete);
            break;
        case 3:
            ApplySweep(parameters[pick(3)], sweeps[pick(sweeps.size())], sweeps[pick(sweeps.size())],
                       pick(2) ? "0.5" : "1");
            sameRecords = true;
            break;
        case 4: inputForm->menu->undo->trigger(); break;
        case 5: renderOutputForm->Ableitungzeigen1->trigger(); break;
        case 6:
            if (row >= 0)
                inputForm->ListView1->item(row, 0)->setCheckState(pick(2) ? Qt::Checked : Qt::Unchecked);
            break;
        case 7:
            // The row colour of a single curve, the first at or after row.
            for (int at = 0; at < rows; ++at) {
                const int plain = (row + at) % rows;
                if (Entry(plain).formula->parameters.size() > 1) continue;
                inputForm->SetRowColor(plain, Entry(plain).color == 0x408040 ? 0x2020c0 : 0x408040);
                break;
            }
            break;
        case 8:
            if (SelectParameter(parameters[pick(3)]))
                QTest::mouseClick(pick(2) ? variableForm->sliderMode : variableForm->rangeMode,
                                  Qt::LeftButton);
            sameRecords = true;
            break;
        case 9:
            if (SelectParameter(parameters[pick(3)]) && variableForm->slider->isEnabled())
                variableForm->slider->setValue(
                    pick(static_cast<std::size_t>(variableForm->slider->maximum()) + 1));
            sameRecords = true;
            break;
        case 10: plotDocument->ApplyPlot(kept[static_cast<std::size_t>(pick(kept.size()))]); break;
        case 11:
            renderOutputForm->FormMouseDown(Qt::LeftButton, Qt::NoModifier, 300, 200);
            renderOutputForm->FormMouseMove(Qt::LeftButton, 300 + pick(80) - 40, 200 + pick(60) - 30);
            renderOutputForm->FormMouseUp(Qt::LeftButton);
            sameRecords = true;
            break;
        case 12: sameRecords = true; break;
        }
        if (pick(4) == 0) kept.push_back(plotDocument->CurrentPlot());
        const QImage shown = FreshPicture();
        EXPECT_EQ(shown, PictureFromNewSnapshot()) << "change " << kind << " at step " << step;
        if (sameRecords) {
            EXPECT_EQ(NextSnapshot(), before) << "step " << step;
            ++reused;
        }
    }
    EXPECT_GT(reused, 8);
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
}

} // namespace
