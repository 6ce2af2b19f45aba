#pragma once

// Runs a test with the program's five windows, as start-up creates them, with recorders in place
// of the message box and the colour picker.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

#include "formulaEntry.h"
#include "qtPrinters.h"

class WindowsTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Types text into the formula field and releases Enter, as the user does.
    void EnterFormula(const QString& text);
    /// Enters the family sin(a x)/a with a from -reach to reach in steps of 1: 2 reach + 1 curves.
    void EnterSineFamily(int reach);
    /// Lets queued work, such as the error display, run.
    static void ProcessEvents();
    /// Gives the plot a client area of the given size.
    static void ResizePlot(int width, int height);
    /// The plot as the window shows it.
    static QImage PlotImage();
    static int FormulaRows();
    static const TFormulaEntry& Entry(int row);

    std::vector<QString> messages;                   ///< texts of the message boxes shown, in order
    QString lastMessageTitle;                        ///< the title of the last message box
    std::deque<std::optional<int32_t>> colorAnswers; ///< what the colour picker answers, in turn
    std::vector<int32_t> colorPickerOpenedWith;      ///< the colour each picker opened with
};
