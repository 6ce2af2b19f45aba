/*
 * WindowsTest routes the message box and the colour picker into recorders: messages and
 * lastMessageTitle collect what would have been shown, and colorAnswers feeds the picker in turn.
 * It then creates the windows and waits until the plot window is exposed. The helpers enter
 * formulas, resize the plot and read back its pixels, table rows and entries, processing pending
 * events so that each effect is complete when they return.
 */
#include "windowsFixture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "dialogs.h"
#include "inputForm.h"
#include "renderOutputForm.h"
#include "startup.h"

void WindowsTest::SetUp() {
    messageBox = [this](const QString& title, const QString& text) {
        lastMessageTitle = title;
        messages.push_back(text);
    };
    // Each opening records its initial colour. With no answer queued, the picker reports a failure
    // and returns no colour.
    pickColor = [this](QWidget*, int32_t initial) -> std::optional<int32_t> {
        colorPickerOpenedWith.push_back(initial);
        if (colorAnswers.empty()) {
            ADD_FAILURE() << "the colour picker opened unexpectedly";
            return std::nullopt;
        }
        const std::optional<int32_t> answer = colorAnswers.front();
        colorAnswers.pop_front();
        return answer;
    };
    CreateWindows();
    // Pixels are read right after a repaint: every picture is waited for.
    renderOutputForm->pictureWait = std::chrono::hours(1);
    // Waiting for exposure ensures that grab() returns real pixels.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(renderOutputForm));
}

void WindowsTest::TearDown() {
    DestroyWindows();
    // Events still queued after the windows are destroyed are run before the next test starts.
    ProcessEvents();
}

void WindowsTest::EnterFormula(const QString& text) {
    inputForm->formel->setText(text);
    // Return commits the text, as a user would.
    QTest::keyClick(inputForm->formel, Qt::Key_Return);
    ProcessEvents();
}

void WindowsTest::EnterSineFamily(int reach) {
    EnterFormula("sin(a x)/a");
    tvariable* a = inputForm->engine.FindVariable("a");
    // The sweep is set after the entry exists. A reach of 3 gives a from -3 to 3 by 1.
    a->sweepStart = -reach;
    a->sweepEnd = reach;
    a->sweepStep = 1;
}

void WindowsTest::ProcessEvents() {
    QCoreApplication::processEvents();
}

void WindowsTest::ResizePlot(int width, int height) {
    renderOutputForm->resize(width, height);
    ProcessEvents();
}

QImage WindowsTest::PlotImage() {
    return renderOutputForm->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int WindowsTest::FormulaRows() {
    return inputForm->ListView1->rowCount();
}

const TFormulaEntry& WindowsTest::Entry(int row) {
    const TFormulaEntry* entry = inputForm->EntryOfRow(row);
    // Throwing avoids returning a reference through a null pointer for a row that has no entry.
    if (!entry) throw std::runtime_error("row without entry");
    return *entry;
}
